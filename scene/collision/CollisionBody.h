#pragma once
// An oriented box: eight corners and twelve outward-facing triangles in its own frame, sized by
// the object's scale (full edge lengths).
#include "scene/collision/CollisionObject.h"
#include "scene/collision/PreparedTriangle.h"

#include <array>
#include <memory>

class CollisionBody : public CollisionObject {
public:
    static constexpr int32_t KindBox = 0;
    static constexpr int CornerCount = 8;
    static constexpr int TriangleCount = 12;
    using Corners = std::array<Vec3, CornerCount>;
    using Triangles = std::array<CollisionTriangle, TriangleCount>;

    CollisionBody(int32_t kind, uint32_t flags);
    // Constructed, placed, sized and refreshed.
    CollisionBody(int32_t kind, uint32_t flags, const Vec3& position, const Quat& rotation,
                  const Vec3& size);

    void Refresh() override;
    void UpdateIfDirty() override;
    // Loads the box's placement (rotation and position, no scale) as the renderer's current
    // transform while it is enabled; the lines come from the debug helpers.
    void DebugDraw() override;
    void SetScale(const Vec3& s) override;
    void Update() override;
    bool RayTest(const CollisionQuery& query, Vec3& point, CollisionHit& hit,
                 uint32_t flagFilter) override;
    bool Overlap(CollisionQuery* query, CollisionObject& other, const CollisionTriangle** contact,
                 uint32_t flagFilter) override;
    int32_t GetTouchValue(uint32_t flags) const override {
        return (flags & collisionFlags) != 0 ? touchValue : 0;
    }
    void ClearTouchValue() override { touchValue = 0; }

    int32_t kind;
    int32_t touchValue = 0;
    Vec3 halfExtents;
    std::unique_ptr<Corners> corners;     // made by the first Refresh
    std::unique_ptr<Triangles> triangles; // made by the first Refresh
    // The faces' normals and edges, worked out whenever the corners change.
    std::unique_ptr<std::array<PreparedTriangle, TriangleCount>> faces;

private:
    void UpdateShape();
};
