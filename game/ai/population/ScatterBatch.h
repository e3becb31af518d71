#pragma once
// The props of one scatter area: placed once per area from a seeded random sequence into the
// cells of a ScatterGrid, then, while the area is in view, rebuilt every frame into one vertex
// and index array from the cells nearest the camera (within a vertex budget, with distance
// levels, a fade and camera-facing billboards far away) and drawn as one render item, far props
// first.
#include "engine/core/Vec3.h"
#include "game/ai/population/ScatterGrid.h"
#include "scene/graph/Renderable.h"

#include <cstdint>
#include <vector>

class CameraNode;
class GeometryBuffer;
class Material;
class ProcItem;
class RenderItem;

class ScatterBatch : public Renderable {
public:
    // Items past this many cannot be named by a record's 8-bit index and are not added.
    static constexpr size_t MaxItems = 128;
    static constexpr float StartViewDistance = 10.0f;
    // Beyond this view distance every rendered frame rebuilds.
    static constexpr float FarViewDistance = 65.0f;
    // cos 10 degrees: a smaller turn of the camera keeps the last rebuild.
    static constexpr float TurnCosine = 0.9848077f;
    // Placement tries per unit of density and candidate cell.
    static constexpr float PointsPerCell = 50.0f;
    // The ground flag that accepts props.
    static constexpr uint32_t ScatterSurfaceFlag = 2;
    // A point of a crossing cell outside the outline is drawn again this many times.
    static constexpr int32_t MaxRedraws = 2;
    static constexpr float MinFade = 0.1f;
    // Placements a batch makes at most, whatever the density: a hostile density neither hangs
    // the level's loading nor fills the memory.
    static constexpr int32_t MaxInstances = 1 << 17;
    // The largest budget whose vertices 16-bit indices can still address.
    static constexpr int32_t MaxVertexBudget = 65536;

    // Every batch's vertex budget: a rebuild writes fewer vertices than this and fewer indices
    // than three times this. Scatter areas set it.
    static inline int32_t vertexBudget = 1;

    ScatterBatch();
    // Takes the instances' bodies out of the collision world and deletes them, and gives back
    // the draw resources.
    ~ScatterBatch() override;
    ScatterBatch(const ScatterBatch&) = delete;
    ScatterBatch& operator=(const ScatterBatch&) = delete;

    // The batch always wants to be drawn.
    bool Update() override { return true; }
    // Prepare, then the draw.
    void Render() override;
    void PostRender() override {}

    // Appends the item with its chance fraction (0 when its level 1 has no vertex); past
    // MaxItems nothing is added.
    void AddItem(ProcItem* item);
    // Stored, and handed to the render item when there is one.
    void SetMaterial(Material* newMaterial);
    // The geometry buffer and render item; marks the batch dirty.
    void CreateRenderResources();
    // Remembers the outline (which must outlive the batch), places every instance in its box
    // and sets the culling sphere. An empty outline leaves the batch empty.
    void Generate(const std::vector<Vec3>* outlinePoints);
    // The min and max over every point; false for no point.
    static bool ComputeOutlineBounds(const std::vector<Vec3>& points, Vec3& minimum, Vec3& maximum);
    // Seeds the random sequence and places the instances of every item.
    void Populate(const Vec3& minimum, const Vec3& maximum);
    // Rebuilds the arrays when the batch is dirty or the camera moved or turned enough.
    void Prepare();
    // The arrays from the camera at eye with these frustum planes.
    void Rebuild(const Vec3& eye, const CameraNode& camera);
    // Hands the arrays to the geometry buffer and submits the render item.
    void Draw();

    int32_t seed;
    float density = 0.0f;
    float viewDistance = StartViewDistance;
    float moveLimit = -0.5f;
    uint8_t dirty = 1;
    Vec3 lastCameraPosition{-99999.9f, -99999.9f, -99999.9f};
    Vec3 lastCameraForward;

    const std::vector<ProcItem*>& GetItems() const { return items; }
    const std::vector<float>& GetChances() const { return chances; }
    const ScatterGrid& GetGrid() const { return grid; }
    const std::vector<float>& GetPositions() const { return positions; }
    const std::vector<float>& GetTexCoords() const { return texCoords; }
    // The drawn index range: from the next free index to the end.
    const uint16_t* DrawnIndices() const { return indices.data() + nextFreeIndex; }
    uint32_t DrawnIndexCount() const { return uint32_t(indices.size()) - nextFreeIndex; }
    RenderItem* GetRenderItem() const { return renderItem; }
    Material* GetMaterial() const { return material; }
    // Rebuilds so far (each one clears the dirty mark).
    uint32_t rebuildCount = 0;

private:
    void PlaceInstance(int32_t itemIndex, const ProcItem& item, const Vec3& point,
                       const Vec3& normal);

    // One cell of the placement: its column, row and class.
    struct Candidate {
        int32_t column, row;
        ScatterGrid::CellClass cellClass;
    };

    std::vector<ProcItem*> items;
    std::vector<float> chances;
    ScatterGrid grid;
    std::vector<ScatterCell*> cellList;
    const std::vector<Vec3>* outline = nullptr;
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<uint16_t> indices;
    uint32_t nextFreeIndex = 0;
    std::vector<CollisionBody*> bodies;
    RenderItem* renderItem = nullptr;
    GeometryBuffer* geometry = nullptr;
    Material* material = nullptr;
};
