#pragma once
// The demo game drawn on the GL bed and played past the first level's start scene, with the
// moves of the trips between the demo's two levels: the player placed as a script's move does,
// the frames until play runs on a level, the ride out of town into the countryside by the road's
// trip trigger.
#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "tests/app/game/DemoDrawnTest.h"

#include <cmath>
#include <string>

class DemoTravelTest : public DemoDrawnTest {
protected:
    // The town's trip trigger on the road (data/levels/a04.json).
    static constexpr Vec3 TownTrip{60, 10, 0};
    static constexpr int TravelFrames = 400;

    void SetUp() override {
        DemoGameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StartDrawnPlay());
        PassTheStartScene();
        Frames(20);
    }
    void TearDown() override {
        LostRoomRegistry::PendingArrivalDoorId = LostRoomRegistry::NoDoorId;
        Trigger::PendingArrivalId = Trigger::NoArrivalId;
        DemoGameTest::TearDown();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    static Player* ThePlayer() { return dynamic_cast<Player*>(World::GetInstance()->GetPlayer()); }
    static std::string LevelName() { return World::GetInstance()->GetLevelName().c_str(); }
    // The player put at the place as a script's move does: the crossing tests start there.
    static void PlaceAt(const Vec3& at) {
        Player* player = ThePlayer();
        player->SetTransform(at, *player->GetRotation(), player->GetScale());
        player->ResetMotion();
        Trigger::MarkReferencePoint(*player);
    }
    static float DistanceTo(const Vec3& at) {
        const Vec3& p = *ThePlayer()->GetPosition();
        return std::hypot(p.x - at.x, p.y - at.y);
    }
    // Frames until play runs on the level named, and a few more for its arrival; false when it
    // never comes.
    bool PlayOn(const char* level) {
        for (int i = 0; i < TravelFrames; ++i) {
            Frame();
            if (dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()) && LevelName() == level) {
                Frames(10);
                return true;
            }
        }
        return false;
    }
    // Out of town by the road's trip trigger, into the countryside.
    void RideOut() {
        ASSERT_EQ(LevelName(), "a04");
        PlaceAt({TownTrip.x - 8, TownTrip.y, 0});
        Frame();
        PlaceAt(TownTrip);
        ASSERT_TRUE(PlayOn("a03"));
        PassTheTutorials();
    }
    // As on saves past the tutorials: the prompt a new game shows on arrival (which holds play)
    // is gone and comes no more.
    void PassTheTutorials() {
        auto* play = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
        ASSERT_NE(play, nullptr);
        play->tutorialsShown = ~0u;
        play->tutorialMode = 0;
        play->CleanTutorials();
        Frames(2);
        ASSERT_FALSE(play->IsTutorialHoldingPlay()) << play->tutorialPage;
    }
};
