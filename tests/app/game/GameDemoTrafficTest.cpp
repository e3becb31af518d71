// The road's traffic in the built countryside, driven by Game frames on the GL bed: the places
// the riders travel between send them on their timers, the groups travel the road network and
// come into the world near the player, and the riders who arrive in view get off and stand at
// their place, which counts them until the World takes them away out of sight.
#include "game/ai/Npc.h"
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "tests/app/game/DemoTravelTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Far along the road east (data/levels/a03.json), where nothing the west end holds is drawn.
constexpr Vec3 RanchRoad{60, -6, 0};
// Every place waits 10 to 18 seconds between two sends.
constexpr int32_t ShortestDelayMs = 10000, LongestDelayMs = 18000;
constexpr int LongestDelayFrames = LongestDelayMs / Game::NominalStepMs;
// A rider's getting off takes its animation.
constexpr int DismountFrames = 100;
// Long enough for the slowest group to ride the whole road.
constexpr int RideFrames = 3000;

struct Place {
    const char* stand;
    const char* stop;
};
const Place Places[] = {{"RanchStand", "RanchStop"},
                        {"MineStand", "MineStop"},
                        {"CampStand", "CampStop"},
                        {"WestEndStand", "WestEndStop"}};

class GameDemoTrafficTest : public DemoTravelTest {
protected:
    void SetUp() override {
        DemoTravelTest::SetUp();
        if (HasFatalFailure()) return;
        // The player stays where the road comes in, looking north across it at the stop.
        RideOut();
        if (HasFatalFailure()) return;
        groups = World::GetInstance()->GetGroupManager();
        ASSERT_NE(groups, nullptr);
        ASSERT_EQ(ProcTaxiDestination::registry.size(), std::size(Places));
    }
    static ProcTaxiDestination* Stand(const char* name) {
        return dynamic_cast<ProcTaxiDestination*>(Named(name));
    }
    bool Holds(const ConvoyGroup* group) const {
        for (size_t i = 0; i < groups->GroupCount(); ++i)
            if (groups->GetGroup(i) == group) return true;
        return false;
    }
    static float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    GroupManager* groups = nullptr;
};

} // namespace

TEST_F(GameDemoTrafficTest, AGroupLeavesOnItsPlacesTimerAndRidesTheRoadsToAnother) {
    // Each place is tied to its stop and draws its riders from the townsman on the horse.
    const auto* traveller = dynamic_cast<const NPCDef*>(Named("TravellerDef"));
    const auto* horse = dynamic_cast<const VehicleDef*>(Named("TravellerHorseDef"));
    ASSERT_TRUE(traveller && horse);
    ProcTaxiDestination* first = nullptr;
    for (const Place& place : Places) {
        SCOPED_TRACE(place.stand);
        ProcTaxiDestination* stand = Stand(place.stand);
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(stand->GetNextPoint(stand), Named(place.stop));
        ASSERT_EQ(stand->groupRecords.size(), 1u);
        const ProcTaxiDestination::GroupRecord& record = stand->groupRecords.front();
        EXPECT_EQ(record.minimumSize, 1);
        EXPECT_EQ(record.maximumSize, 2);
        ASSERT_EQ(record.pairs.size(), 1u);
        EXPECT_EQ(record.pairs.front().driver, traveller);
        EXPECT_EQ(record.pairs.front().vehicle, horse);
        EXPECT_EQ(stand->userCount, 0);
        EXPECT_GE(stand->delayMs, ShortestDelayMs);
        EXPECT_LT(stand->delayMs, LongestDelayMs);
        if (!first || stand->delayMs - stand->elapsedMs < first->delayMs - first->elapsedMs)
            first = stand;
    }
    ASSERT_NE(first, nullptr);

    // Nothing leaves before the first place's delay has run out; then its group sets off.
    const int wait = (first->delayMs - first->elapsedMs) / Game::NominalStepMs;
    Frames(wait - 2);
    EXPECT_EQ(groups->GroupCount(), 0u);
    Frames(4);
    ASSERT_EQ(groups->GroupCount(), 1u);
    EXPECT_LT(first->elapsedMs, 4 * Game::NominalStepMs) << "the timer starts again";
    ConvoyGroup* group = groups->GetGroup(0);
    ASSERT_FALSE(group->members.empty());
    ASSERT_LE(group->members.size(), 2u);
    ProcTaxiDestination* target = group->members.front()->spawnSource;
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, first);
    for (const auto& member : group->members) {
        EXPECT_EQ(member->spawnSource, target);
        EXPECT_EQ(member->idleKind, target->parkingIdleAi);
        EXPECT_EQ(member->riderDef, traveller);
        EXPECT_EQ(member->vehicleDef, horse);
    }
    // The route runs from the sender's stop to the target's over the roads.
    const size_t count = group->points.size();
    ASSERT_GE(count, 4u);
    EXPECT_LT(Flat(group->points[1], PositionOf(*first->GetNextPoint(first))), 0.01f);
    EXPECT_LT(Flat(group->points[count - 2], PositionOf(*target->GetNextPoint(target))), 0.01f);

    // It rides on, comes into the world near the player with its riders in the saddle, each
    // steered by its member, and arrives: the group is gone.
    float travelled = group->members.front()->distance;
    uint32_t index = group->members.front()->index;
    bool spawned = false;
    int frames = 0;
    for (; frames < RideFrames && Holds(group); ++frames) {
        const ConvoyMember& lead = *group->members.front();
        EXPECT_GE(lead.distance, travelled);
        EXPECT_GE(lead.index, index);
        travelled = lead.distance;
        index = lead.index;
        if (group->spawned && !spawned) {
            spawned = true;
            for (const auto& member : group->members) {
                ASSERT_TRUE(member->rider && member->vehicle);
                EXPECT_TRUE(member->rider->IsRiding());
                EXPECT_EQ(member->rider->ridden, member->vehicle);
                EXPECT_EQ(member->rider->convoyWaypoint, member.get());
            }
        }
        Frame();
    }
    EXPECT_LT(frames, RideFrames) << "the group arrived";
    EXPECT_TRUE(spawned) << "the road passes within the player's range";
    EXPECT_GT(index, 1u);
}

TEST_F(GameDemoTrafficTest, RidersArrivingInViewParkAndCountForTheirPlaceUntilTheWorldTakesThem) {
    // The first riders who arrive where the player sees them get off and stand, each rider and
    // each horse counted by the place they came to.
    Npc* parked = nullptr;
    ProcTaxiDestination* place = nullptr;
    int frames = 0;
    for (; frames < LongestDelayFrames + RideFrames && !parked; ++frames) {
        Frame();
        for (Entity* character : World::GetInstance()->characters) {
            auto* npc = dynamic_cast<Npc*>(character);
            if (!npc || !npc->spawnSource) continue;
            parked = npc;
            place = npc->spawnSource;
        }
    }
    ASSERT_NE(parked, nullptr) << "nobody parked in " << frames << " frames";
    // He gets off to the side of his horse.
    const auto& characters = World::GetInstance()->characters;
    for (int i = 0; i < DismountFrames && parked->IsRiding(); ++i) {
        Frame();
        ASSERT_NE(std::find(characters.begin(), characters.end(), parked), characters.end());
    }
    EXPECT_FALSE(parked->IsRiding()) << "the rider got off";
    EXPECT_EQ(parked->convoyWaypoint, nullptr);
    EXPECT_EQ(parked->idleKind, place->parkingIdleAi);
    EXPECT_FALSE(groups->IsMember(parked));
    EXPECT_EQ(place->userCount % 2, 0) << "riders and horses";
    EXPECT_GE(place->userCount, 2);
    int32_t horses = 0;
    for (Entity* vehicle : World::GetInstance()->vehicles)
        if (const auto* v = dynamic_cast<const Vehicle*>(vehicle); v && v->spawnSource == place)
            ++horses;
    EXPECT_EQ(2 * horses, place->userCount);
    const auto& queue = World::GetInstance()->destroyQueue;
    EXPECT_NE(std::find(queue.begin(), queue.end(), parked), queue.end())
        << "the World takes the parked rider away once out of sight";

    // Far from the place the World removes them, and the place counts nobody any more.
    PlaceAt(RanchRoad);
    for (frames = 0; frames < RideFrames && place->userCount > 0; ++frames) Frame();
    EXPECT_EQ(place->userCount, 0) << "after " << frames << " frames";
}
