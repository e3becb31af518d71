#pragma once
// A place a character can take cover at (type "cover"): an invisible box whose four sides carry
// cover positions along their edges and a chain of way points around them. Every cover is in the
// process-wide cover list from construction until it goes; the World owns the covers, the list
// only points at them.
#include "engine/core/Vec3.h"
#include "game/objects/CollisionFlags.h"
#include "game/objects/CoverEdges.h"
#include "game/objects/CoverSegment.h"
#include "game/objects/CoverWayPoint.h"
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <array>
#include <memory>
#include <vector>

class CollisionBody;
class CollisionObject;
class Cover;
// The process-wide list of the level's covers, in construction order. It does not own them.
using CoverList = ClassWideList<Cover>;

class Cover : public WorldObject {
public:
    static constexpr int SideCount = CoverEdges::SideCount;
    // The collision flags of the cover's body.
    static constexpr uint32_t CoverCategory = CollisionFlags::CoverCategory;
    static constexpr uint32_t BlocksMovement = CollisionFlags::Solid;
    static constexpr uint32_t NoClimbing = CollisionFlags::NotClimbable;
    // Way points lie this far outside the sides.
    static constexpr float WayPointOffset = 0.7f;

    explicit Cover(const LevelTypeDesc* typeRecord = nullptr);
    ~Cover() override;

    void LoadProperties() override;
    void FinishInit() override;
    void Update(uint32_t) override {}
    // Also enables or disables the body; the update and draw lists are not the cover's.
    void SetEnabled(bool enable) override;

    // The outward normal of side 0..3 (unchecked).
    const Vec3* GetSideNormal(int side) const { return &normals[side]; }
    bool HasEdge(unsigned side) const { return edges.HasEdge(side); }
    uint8_t GetEdgeByte(unsigned side) const { return edges.GetEdgeByte(side); }
    const CoverEdges& GetEdges() const { return edges; }
    std::vector<CoverSegment>& GetSegments(int side) { return segments[side]; }
    const std::vector<CoverSegment>& GetSegments(int side) const { return segments[side]; }
    std::vector<CoverWayPoint>& GetWayPoints() { return wayPoints; }
    const std::vector<CoverWayPoint>& GetWayPoints() const { return wayPoints; }
    const CollisionBody* GetBody() const { return body.get(); }

    // The side whose outward normal v points along beyond tolerance, the x axis tested first;
    // 0 when neither axis is.
    int ClassifySide(const Vec3& v, float tolerance) const;
    // The n-th free position of the side, or null.
    CoverSegment* GetActiveSegment(int side, int n);
    uint8_t CountActiveSegments(int side) const;
    // Rates every position: exposed, covered, or a covered firing position.
    void UpdateEdgesForThreat(const Vec3& threat);

    // The nearest enabled cover within maxDistance at about position's height; outSegment, when
    // given and the cover has positions, gets its position nearest to position.
    static Cover* FindNearest(const Vec3& position, float maxDistance, CoverSegment** outSegment);
    // The cover of the nearest free position whose status has every statusMask bit, among the
    // covers nearer to (closer) or farther from the threat than exclude, or position when no
    // cover is excluded.
    static Cover* FindForThreat(const Vec3& position, const Vec3& threat, float maxDistance,
                                int statusMask, bool closer, const Cover* exclude,
                                CoverSegment** outSegment);

    // The listed cover whose body is object; null for any other object.
    static Cover* FindByBody(const CollisionObject* object);
    // The listed cover at that address, or null: a kept pointer is checked before use, since
    // covers go with their level (the pointer is compared, never followed).
    static Cover* FindListed(const Entity* object);
    // Empties the cover list before a level loads.
    static void ClearAll() { coverList.ClearAll(); }
    // Links the way points of neighbouring covers, each pair of covers once.
    static void ConnectAdjacentCovers();

    static inline CoverList coverList;

private:
    void BuildNormals();
    void BuildSegments();
    void BuildSegmentsOfSide(int side, float spacing);
    void BuildWayPoints();
    // The cover's own position and rotation, identity when it has no transform.
    Vec3 Position() const;
    Quat Rotation() const;

    std::unique_ptr<CollisionBody> body;
    CoverEdges edges;
    std::array<Vec3, SideCount> normals{};
    std::array<bool, SideCount> wayPointSides{};
    std::array<std::vector<CoverSegment>, SideCount> segments;
    std::vector<CoverWayPoint> wayPoints;
};
