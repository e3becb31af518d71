// The miners' shift on the countryside's road, driven by Game frames on the built game data after
// the ride out of town: walking onto its stretch starts it; two miners come one after the other
// within the stretch, each on his own route, which he walks to its end; the shift's scripts put
// the miners and then the stretch on the map; the last miner comes once the first two are gone,
// and when he is gone too the shift is over and leaves the map.
#include "app/game/GS_GamePlay.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/script/EntityScriptHooks.h"
#include "tests/app/game/DemoTravelTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// On the road where it comes in, short of the stretch, and on it.
constexpr Vec3 ShortOfTheShift{-100, 0, 0}, OnTheShift{-90, 0, 0};
// A miner comes every 1500 ms (37.5 steps); the first at once.
constexpr int SpawnFrames = 40;
// The player's body follows him in the next step, the area sees it in the one after, and starts
// in the third.
constexpr int TouchFrames = 4;
// A route of three waypoints six units apart, walked from within the stretch.
constexpr int RouteFrames = 500;
// 2000 ms between batches and 1500 ms to the next batch's first miner: 88 steps.
constexpr int BatchGapFrames = 120;

class GameDemoMinersShiftTest : public DemoTravelTest {
protected:
    void SetUp() override {
        DemoTravelTest::SetUp();
        if (HasFatalFailure()) return;
        RideOut();
        if (HasFatalFailure()) return;
        shift = dynamic_cast<NPCSpawnArea*>(Named("MinersShift"));
        ASSERT_NE(shift, nullptr);
        ASSERT_NE(shift->GetHooks(), nullptr);
    }

    std::vector<int32_t> Fired() const {
        std::vector<int32_t> events;
        for (const auto& fired : shift->GetHooks()->GetFired()) events.push_back(fired.event);
        return events;
    }
    static bool OnTheMap(const Entity* entity) {
        auto* play = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
        if (play == nullptr) return false;
        const auto& markers = play->GetMarkers();
        return std::any_of(markers.begin(), markers.end(),
                           [entity](const GS_GamePlay::Marker& m) { return m.entity == entity; });
    }
    bool InTheBox(const Vec3& p) const {
        const Vec3 c = PositionOf(*shift);
        return std::fabs(p.x - c.x) <= shift->size.x / 2 &&
               std::fabs(p.y - c.y) <= shift->size.y / 2;
    }
    void Kill(const std::vector<Npc*>& miners) {
        for (Npc* miner : miners) miner->Die(1);
    }

    NPCSpawnArea* shift = nullptr;
};

} // namespace

TEST_F(GameDemoMinersShiftTest, TheShiftsMinersComeInBatchesAndWalkTheirRoutes) {
    // Short of the stretch nothing starts.
    PlaceAt(ShortOfTheShift);
    Frames(20);
    EXPECT_FALSE(shift->active);
    EXPECT_TRUE(Fired().empty());

    // On the stretch: the shift starts with its first miner at once.
    PlaceAt(OnTheShift);
    Frames(TouchFrames);
    ASSERT_TRUE(shift->active) << "the player touched the stretch";
    EXPECT_EQ(Fired(), std::vector<int32_t>{NPCSpawnArea::OnActivateEvent});
    EXPECT_EQ(shift->markerKind, NPCSpawnArea::MarkerIconOf("position")) << "the start script";
    ASSERT_EQ(shift->GetTracked().size(), 1u) << "the first miner at once";
    PlaceAt(ShortOfTheShift);
    // Each appears within the stretch.
    std::vector<Npc*> seen;
    for (int i = 0; i <= SpawnFrames; ++i) {
        for (Npc* miner : shift->GetTracked()) {
            if (std::find(seen.begin(), seen.end(), miner) != seen.end()) continue;
            seen.push_back(miner);
            EXPECT_TRUE(InTheBox(*miner->GetPosition()));
        }
        Frame();
    }
    const std::vector<Npc*> first = shift->GetTracked();
    EXPECT_EQ(first, seen);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(Fired().back(), NPCSpawnArea::OnBatchEvent);
    EXPECT_TRUE(OnTheMap(Named("MinersShiftPlace"))) << "the batch script";

    // Each on the map, on his own route.
    std::vector<const AIWaypoint*> ends;
    for (Npc* miner : first) {
        EXPECT_TRUE(OnTheMap(miner));
        EXPECT_EQ(miner->ai.state, NpcAiController::StateRoute);
        ASSERT_NE(miner->ai.routeStart, nullptr);
        ends.push_back(miner->ai.routeStart);
    }
    EXPECT_NE(ends[0], ends[1]) << "two routes for two miners";
    EXPECT_EQ(shift->takenCount, 2);

    // Both walk their routes to the end, where they stand and hand their waypoints back.
    Frames(RouteFrames);
    for (Npc* miner : first) {
        const Vec3& at = *miner->GetPosition();
        const bool atAnEnd = std::hypot(at.x - -70.0f, at.y - 2.0f) < 2.0f ||
                             std::hypot(at.x - -70.0f, at.y - -18.0f) < 2.0f;
        EXPECT_TRUE(atAnEnd) << at.x << ", " << at.y;
        EXPECT_EQ(miner->ai.state, NpcAiController::StateIdle) << "the route is over";
    }
    EXPECT_EQ(shift->takenCount, 0);

    // The batch waits while its miners live; once they are gone the last one comes.
    EXPECT_EQ(shift->GetTracked(), first);
    Kill(first);
    Frames(BatchGapFrames);
    const std::vector<Npc*> last = shift->GetTracked();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(shift->batchIndex, 1);
    EXPECT_EQ(last[0]->ai.state, NpcAiController::StateRoute);

    // Gone too: the shift is over and its scripts take it off the map.
    Kill(last);
    Frames(BatchGapFrames);
    EXPECT_EQ(Fired().back(), NPCSpawnArea::OnEmptiedEvent);
    EXPECT_FALSE(shift->active);
    EXPECT_FALSE(OnTheMap(Named("MinersShiftPlace")));
    EXPECT_EQ(shift->markerKind, NPCSpawnArea::NoMarker);
}
