#pragma once
// A ribbon behind a moving thing: its user feeds one pair of edge points per update; the pairs
// form one triangle strip whose visible length grows with each accepted pair and shrinks over
// time, whose brightness ramps down towards both ends and whose colours decay. The strip is
// drawn straight from the trail's arrays, which keep their capacity from user to user. Trails
// live in the trail manager's slots.
#include "engine/core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GeometryBuffer;
class RenderItem;
class TrailDef;

// An edge point; callers pass w = 0, and distances use all four components.
struct TrailPoint {
    TrailPoint() = default;
    TrailPoint(float px, float py, float pz, float pw = 0.0f) : x(px), y(py), z(pz), w(pw) {}
    TrailPoint(const Vec3& v) : x(v.x), y(v.y), z(v.z) {} // NOLINT: Vec3 positions convert
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

class Trail {
public:
    static constexpr int32_t MaxPoints = 160; // 80 pairs
    static constexpr int32_t SmoothSteps = 30;
    // Pairs whose midpoint moved less than this from the previous pair's are dropped.
    static constexpr float MinPairDistance = 0.2f;

    Trail();
    ~Trail();
    Trail(const Trail&) = delete;
    Trail& operator=(const Trail&) = delete;

    // No pairs, no definition, not released; the manager calls it when it hands the slot out.
    void Reset();
    // Binds the definition (null changes nothing) and starts empty.
    void Init(const TrailDef* definition);
    // Empties the arrays, keeping their capacity.
    void Clear();
    // Appends the pair unless the trail is full, has no definition, or the pair moved less than
    // MinPairDistance or crosses the previous one.
    void AddPointPair(const TrailPoint& first, const TrailPoint& second);
    // Reaches the pair through SmoothSteps interpolated pairs: the second edge moves straight,
    // the first keeps the new pair's width along the interpolated direction.
    void AddPointPairSmoothed(const TrailPoint& first, const TrailPoint& second);
    // Once per logic step: shortens, decays the colours and recomputes the vertex colours and u.
    void Update(int32_t dtMs);
    // Draws the strip at once, on its own (the manager set the identity transform).
    void Render();
    bool IsFinished() const { return finished; }

    const TrailDef* GetDef() const { return def; }
    float GetLength() const { return length; }
    int32_t GetPointCount() const { return pointCount; }
    // Point i's vertex colour, bytes R, G, B, A in memory.
    uint32_t GetColor(int32_t i) const { return colors[size_t(i)]; }
    // Point i's colour before the distance ramps, 0x00RRGGBB.
    uint32_t GetBaseColor(int32_t i) const { return baseColors[size_t(i)]; }
    const float* GetTexCoord(int32_t i) const { return &texCoords[size_t(i) * 2]; }
    const float* GetPoint(int32_t i) const { return &points[size_t(i) * 4]; }
    float GetPairLength(int32_t pair) const { return pairLengths[size_t(pair)]; }

    bool inUse = false;          // written by the manager only
    bool releasePending = false; // set by the manager's first release

private:
    bool MakeDrawObjects();
    void ReleaseDrawObjects();
    void AppendPoint(int32_t index, const TrailPoint& p, float u, float v, uint32_t colour);

    bool finished = true;
    float length = 0.0f;
    const TrailDef* def = nullptr;
    int32_t pointCount = 0;
    std::vector<float> pairLengths;
    std::vector<uint16_t> indices;
    std::vector<float> points;    // x, y, z, w per point
    std::vector<float> texCoords; // u, v per point
    std::vector<uint32_t> colors;
    std::vector<uint32_t> baseColors;
    GeometryBuffer* geometry = nullptr;
    RenderItem* renderItem = nullptr;
};
