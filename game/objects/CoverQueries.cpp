// The questions the firefight code asks of the covers: sides, free positions, the nearest cover
// and the cover against a threat.
#include "game/objects/Cover.h"

#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"

using namespace collision;

namespace {

// Also a ceiling: a square at or above this, about 3162 units away, is not picked.
constexpr float FarSquaredDistance = 9999999.0f;
// A position is covered when the threat lies this far behind its side.
constexpr float CoveredThreshold = -0.1f;
// Covers count at a position's height within this much.
constexpr float HeightTolerance = 1.0f;

bool AtHeight(const Vec3& position, const Cover& cover) {
    float z = cover.GetPosition() ? cover.GetPosition()->z : 0.0f;
    return position.z >= z - HeightTolerance && position.z <= z + HeightTolerance;
}

const Vec3& PositionOf(const Cover& cover) {
    static const Vec3 origin;
    return cover.GetPosition() ? *cover.GetPosition() : origin;
}

} // namespace

// Tests v against two normals only and reads a negative product as the opposite side: 0 against 2
// first, then 3 against 1. With tolerance 0.1, products 0.05 and -0.5 give side 1; when both stay
// within tolerance the answer is 0.
int Cover::ClassifySide(const Vec3& v, float tolerance) const {
    float d = Dot(v, normals[0]);
    if (d > tolerance) return 0;
    if (d < -tolerance) return 2;
    float e = Dot(v, normals[3]);
    if (e > tolerance) return 3;
    if (e < -tolerance) return 1;
    return 0;
}

Cover* Cover::FindByBody(const CollisionObject* object) {
    // Without this test a cover whose body is null would match a null object.
    if (object == nullptr) return nullptr;
    for (Cover* cover : coverList.Items())
        if (static_cast<const CollisionObject*>(cover->GetBody()) == object) return cover;
    return nullptr;
}

// Compares addresses only and does not read through object, so it can tell whether an arbitrary
// entity is a listed cover.
Cover* Cover::FindListed(const Entity* object) {
    if (object == nullptr) return nullptr;
    for (Cover* cover : coverList.Items())
        if (static_cast<const Entity*>(cover) == object) return cover;
    return nullptr;
}

CoverSegment* Cover::GetActiveSegment(int side, int n) {
    // n counts down on free positions only, because the short circuit leaves it alone on taken
    // ones: with active 1, 0, 1 and n = 1 the third is returned.
    for (CoverSegment& segment : segments[side])
        if (segment.active != 0 && n-- == 0) return &segment;
    return nullptr;
}

uint8_t Cover::CountActiveSegments(int side) const {
    uint8_t count = 0;
    for (const CoverSegment& segment : segments[side])
        if (segment.active != 0) ++count;
    return count;
}

// Rates every position, taken or not, and overwrites the earlier rating, so a status holds only
// for the latest threat passed in.
void Cover::UpdateEdgesForThreat(const Vec3& threat) {
    const Vec3& centre = PositionOf(*this);
    Vec3 dir{threat.x - centre.x, threat.y - centre.y, 0.0f};
    Vec3Normalize(dir);
    for (int s = 0; s < SideCount; ++s) {
        const Vec3& n = normals[s];
        Vec3 t{-n.y, n.x, 0.0f};
        Vec3Normalize(t);
        // For a normal (1, 0) and a threat towards (-0.6, 0.8), across is -0.6, so the side
        // shields, and along is 0.8, so the start corner is the one to lean out from.
        const float across = dir.x * n.x + dir.y * n.y;
        const float along = dir.x * t.x + dir.y * t.y;
        // The lean-out end on the threat's side: a zero product counts as the start.
        const uint8_t threatEnd = along < 0.0f ? CoverEdges::EndCorner : CoverEdges::StartCorner;
        for (CoverSegment& segment : segments[s]) {
            if (across >= CoveredThreshold)
                segment.threatStatus = CoverSegment::Exposed;
            else if (segment.flags & (CoverEdges::LowCover | threatEnd))
                segment.threatStatus = CoverSegment::FiringPosition;
            else
                segment.threatStatus = CoverSegment::Covered;
        }
    }
}

// Picks the cover by its centre and only then the closest position on it, free or taken.
// outSegment is left untouched when no cover is found.
Cover* Cover::FindNearest(const Vec3& position, float maxDistance, CoverSegment** outSegment) {
    float best = FarSquaredDistance;
    Cover* result = nullptr;
    for (Cover* cover : coverList.Items()) {
        if (!cover->IsEnabled() || !AtHeight(position, *cover)) continue;
        float d = DistanceSquared(position, PositionOf(*cover));
        if (d <= maxDistance * maxDistance && d < best) {
            best = d;
            result = cover;
        }
    }
    if (result == nullptr || outSegment == nullptr) return result;
    float nearest = FarSquaredDistance;
    for (std::vector<CoverSegment>& side : result->segments)
        for (CoverSegment& segment : side) {
            float d = DistanceSquared(position, segment.position);
            if (d < nearest) {
                nearest = d;
                *outSegment = &segment;
            }
        }
    return result;
}

Cover* Cover::FindForThreat(const Vec3& position, const Vec3& threat, float maxDistance,
                            int statusMask, bool closer, const Cover* exclude,
                            CoverSegment** outSegment) {
    const Vec3& reference = exclude ? PositionOf(*exclude) : position;
    const float referenceDistance = DistanceSquared(reference, threat);
    float best = FarSquaredDistance;
    Cover* result = nullptr;
    for (Cover* cover : coverList.Items()) {
        if (cover == exclude || !AtHeight(position, *cover) || !cover->IsEnabled()) continue;
        const float toThreat = DistanceSquared(PositionOf(*cover), threat);
        // Strict both ways: a cover exactly as far from the threat as the reference is skipped.
        if (closer ? !(toThreat < referenceDistance) : !(toThreat > referenceDistance)) continue;
        if (DistanceSquared(PositionOf(*cover), position) > maxDistance * maxDistance) continue;
        // Has to run before the status test below, which would otherwise see the rating for
        // another threat.
        cover->UpdateEdgesForThreat(threat);
        for (std::vector<CoverSegment>& side : cover->segments)
            for (CoverSegment& segment : side) {
                // All bits of the mask must be present: 2 accepts Covered (2) and FiringPosition
                // (3), 3 accepts only FiringPosition, 0 accepts any rating.
                if (segment.active == 0 || (segment.threatStatus & statusMask) != statusMask)
                    continue;
                float d = DistanceSquared(segment.position, position);
                // best runs across all covers, so the cover and its position are replaced together
                // and belong to each other.
                if (d >= best) continue;
                best = d;
                result = cover;
                if (outSegment) *outSegment = &segment;
            }
    }
    return result;
}
