/*
 * Keeps an oriented box for collision tests: corners, triangles and prepared faces lie in the
 * box's own frame and are rebuilt from the scale, while position and rotation enter when a test
 * runs or the world bounds are worked out. SetScale leaves the corners to a later Update; Refresh
 * makes the arrays and has to run before a ray can hit. RayTest and Overlap first reject by
 * bounding sphere, then test the faces or another box, or hand the pair to a mesh.
 */
#include "scene/collision/CollisionBody.h"

#include "engine/core/Matrix4.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionTests.h"

using namespace collision;

namespace {

// Corner signs: bit 0 of the pattern picks +x, and so on (corners 0..3 below, 4..7 above).
constexpr float CornerSigns[CollisionBody::CornerCount][3] = {
    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};

// Corner indices of the faces, two triangles each: -z, -y, +x, +y, -x, +z; normals outward.
constexpr int FaceCorners[CollisionBody::TriangleCount][3] = {
    {0, 2, 1}, {0, 3, 2}, {0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 6, 5},
    {2, 3, 6}, {3, 7, 6}, {3, 0, 7}, {0, 4, 7}, {4, 5, 6}, {6, 7, 4}};

} // namespace

CollisionBody::CollisionBody(int32_t kind, uint32_t flags) : kind(kind) {
    typeBits = TypeBox;
    collisionFlags = flags;
}

CollisionBody::CollisionBody(int32_t kind, uint32_t flags, const Vec3& position,
                             const Quat& rotation, const Vec3& size)
    : CollisionBody(kind, flags) {
    SetPosition(position);
    SetRotation(rotation);
    SetScale(size);
    Refresh();
}

void CollisionBody::Refresh() {
    // The arrays are made once and then rewritten in place by UpdateShape, which keeps the vertex
    // pointers set below valid when the box is resized.
    if (!corners && kind == KindBox) {
        corners = std::make_unique<Corners>();
        triangles = std::make_unique<Triangles>();
        faces = std::make_unique<std::array<PreparedTriangle, TriangleCount>>();
    }
    dirty = DirtyAll;
    Update();
    if (!triangles) return;
    for (int i = 0; i < TriangleCount; ++i) {
        CollisionTriangle& t = (*triangles)[size_t(i)];
        t.vertexA = &(*corners)[size_t(FaceCorners[i][0])];
        t.vertexB = &(*corners)[size_t(FaceCorners[i][1])];
        t.vertexC = &(*corners)[size_t(FaceCorners[i][2])];
        t.flags = collisionFlags;
    }
}

void CollisionBody::UpdateIfDirty() {
    if (dirty != 0) Update();
}

void CollisionBody::SetScale(const Vec3& s) {
    CollisionObject::SetScale(s);
    halfExtents = Scale(scale, 0.5f);
}

void CollisionBody::Update() {
    if (dirty == 0) return;
    // Before the first Refresh there are no corners; the marks are then cleared with nothing
    // built, which loses nothing because Refresh sets them all again.
    if (kind == KindBox && corners) UpdateShape();
    dirty = 0;
}

void CollisionBody::UpdateShape() {
    // Moving or turning the box leaves its own-frame corners and faces as they are, so only a
    // scale change rebuilds them.
    const bool scaled = (dirty & DirtyScale) != 0;
    if (scaled) {
        for (int i = 0; i < CornerCount; ++i) {
            const Vec3 c{scale.x * CornerSigns[i][0], scale.y * CornerSigns[i][1],
                         scale.z * CornerSigns[i][2]};
            (*corners)[size_t(i)] = c;
            localMin = i == 0 ? c : Min(localMin, c);
            localMax = i == 0 ? c : Max(localMax, c);
        }
        // For a scale of (2, 4, 4) halfExtents is (1, 2, 2), giving radiusSquared 9 and radius 3;
        // SetScale has to have set halfExtents first.
        radiusSquared = LengthSquared(halfExtents);
        radius = std::sqrt(radiusSquared);
        const Corners& c = *corners;
        for (int i = 0; i < TriangleCount; ++i)
            (*faces)[size_t(i)] =
                PreparedTriangle::From(c[size_t(FaceCorners[i][0])], c[size_t(FaceCorners[i][1])],
                                       c[size_t(FaceCorners[i][2])]);
    }
    UpdateWorldBounds();
}

bool CollisionBody::RayTest(const CollisionQuery& query, Vec3& point, CollisionHit& hit, uint32_t) {
    if (!triangles) return false;
    if (radiusSquared <
        SegmentCentreDistanceSquared(query.origin, query.direction, query.length, worldCentre))
        return false;
    // The segment is brought into the box's frame once, instead of twelve faces into the world;
    // with no scale in the transform, lengths stay the same.
    const LocalSegment segment{ToLocal(query.origin, position, rotation),
                               RotateInverse(rotation, query.direction), query.length,
                               query.BothSides()};
    const Vec3 end = segment.End();
    const float full = DistanceSquared(end, segment.origin);
    float nearest = CollisionQuery::NoLength;
    bool found = false;
    for (size_t i = 0; i < size_t(TriangleCount); ++i) {
        Vec3 p;
        if (!SegmentPreparedTriangle(segment, end, full, (*faces)[i], nearest, p)) continue;
        hit.hitObject = this;
        hit.sourceTriangle = &(*triangles)[i];
        hit.Fill();
        point = ToWorld(p, position, rotation);
        found = true;
    }
    return found;
}

bool CollisionBody::Overlap(CollisionQuery* query, CollisionObject& other,
                            const CollisionTriangle** contact, uint32_t flagFilter) {
    const float reach = radius + other.radius;
    // Spheres that just touch do not overlap: radii 3 and 2 with centres 5 apart give 25 < 25,
    // which fails. The negated form also rejects a NaN distance.
    if (!(DistanceSquared(worldCentre, other.worldCentre) < reach * reach)) return false;
    if (other.typeBits == TypeMesh) {
        // The mesh skips triangles whose stamp equals this box's visitStamp, so each walk needs a
        // new number; with the old one, triangles tested last time would be passed over.
        visitStamp = CollisionQuery::NextStamp();
        return other.Overlap(query, *this, contact, flagFilter);
    }
    if (other.typeBits != TypeBox) return false;
    auto& box = static_cast<CollisionBody&>(other);
    if (kind != KindBox || box.kind != KindBox) return false;
    const bool overlaps = BoxBoxOverlap(box, *this);
    if (overlaps && contact) *contact = NearestFace(box, *this);
    return overlaps;
}

namespace {
constexpr int WorldMatrixKind = 0; // the renderer's current object transform
} // namespace

void CollisionBody::DebugDraw() {
    if (!enabled) return;
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (!renderer) return;
    // The scale stays out because the corners already contain it.
    Matrix4 placement;
    QuaternionToMatrix(placement, rotation);
    placement.m[12] = position.x, placement.m[13] = position.y, placement.m[14] = position.z;
    renderer->SetMatrix(WorldMatrixKind, &placement);
}
