#pragma once
// A scatter area (type "procArea"): an outline (collision mesh or poly-line chain) filled with
// small props by a scatter batch, reproducibly from the area's seed.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "game/ai/paths/PolyLine.h"

#include <memory>
#include <vector>

class ProcDensityDef;
class ScatterBatch;

class ProcArea : public PolyLine {
public:
    // The batch's view distance when an area sets it up.
    static constexpr float ViewDistance = 200.0f;
    // With scattering on the device, the density's share and the vertex budget of every batch.
    static constexpr float DeviceDensityShare = 0.1f;
    static constexpr int32_t DeviceVertexBudget = 256;
    // Off: areas are set up but place and draw nothing. The application installs the
    // device's setting.
    static inline bool scatterEnabled = false;

    explicit ProcArea(const LevelTypeDesc* typeRecord = nullptr);
    // Takes the batch out of the render scene before it goes.
    ~ProcArea() override;
    ProcArea(const ProcArea&) = delete;
    ProcArea& operator=(const ProcArea&) = delete;

    // The poly-line's settings, then "Seed", "Density" and the "ProcDens" entries.
    void LoadProperties() override;
    // The outline (grounded) and, with density entries, the batch, added to the render scene.
    void FinishInit() override;
    const PooledString* GetTypeName() const override;

    ScatterBatch* GetBatch() const { return batch.get(); }
    const std::vector<Vec3>& GetOutline() const { return outline; }

    float seed = 0.0f;
    float density = 0.0f;
    PooledString meshModel;
    std::vector<ProcDensityDef*> entries;

private:
    std::vector<Vec3> outline;
    std::unique_ptr<ScatterBatch> batch;
};
