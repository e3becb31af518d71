// The townsfolk of the field west of the bridge over the built first level, driven by Game frames
// on the GL bed: while the player stands in the field they appear at its corners out of his
// view, never more than two; away from the field nobody comes. Each spawn tick picks a corner at
// random and spawns only when that corner is out of view: the player's view leaves two of the four
// corners out of it, so a tick spawns with even odds and the test waits for many ticks.
#include "game/ai/Npc.h"
#include "game/ai/population/ProcNPC.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/LuaManager.h"
#include "tests/app/game/DemoDrawnTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const Vec3 InTheField{-50.0f, 10.0f, 0.0f};
const Vec3 AtTheSaloon{8.0f, 0.0f, 0.0f};
const Vec3 Corners[] = {{-42, 2, 0}, {-42, 18, 0}, {-58, 18, 0}, {-58, 2, 0}};
// The area draws once every 4000 ms: a hundred steps.
constexpr int TickFrames = 100;
// How far before a townsman the player stands to see him.
constexpr float SeeingDistance = 8.0f;
// Ticks in the field at most: with even odds at each, a field that stays empty for this long is
// a fault, whatever the random sequence.
constexpr int FieldTicks = 30;
// Ticks watched once two have come, in which no third may come.
constexpr int FullTicks = 4;

class GameDemoFieldFolkTest : public DemoDrawnTest {
protected:
    void SetUp() override {
        DemoDrawnTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StartDrawnPlay());
        PassTheStartScene();
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        folk = dynamic_cast<ProcNPC*>(Named("FieldFolk"));
        ASSERT_TRUE(player && folk);
        player->health = player->maxHealth = 1000.0f;
    }
    void Place(const Vec3& at) {
        player->SetTransform(at, *player->GetRotation(), player->GetScale());
        player->ResetMotion();
    }
    static bool AtACorner(const Vec3& p) {
        for (const Vec3& c : Corners)
            if (std::hypot(p.x - c.x, p.y - c.y) < 1.0f) return true;
        return false;
    }

    Player* player = nullptr;
    ProcNPC* folk = nullptr;
};

} // namespace

TEST_F(GameDemoFieldFolkTest, TownsfolkComeToTheFieldWhileThePlayerIsThere) {
    // Half a minute on, the start script's lock puzzle would hold play: it is not this test's.
    World::GetInstance()->GetLuaHost()->StopAllThreads();
    ASSERT_NE(folk->network, nullptr) << "the field's own walk";
    ASSERT_EQ(folk->entries.size(), 1u);
    const auto* townsfolk = dynamic_cast<const NPCDef*>(Named("TownsfolkDef"));
    // Away from the field, nobody comes.
    Place(AtTheSaloon);
    for (int i = 0; i < 3 * TickFrames; ++i) Frame();
    EXPECT_TRUE(folk->live.empty());

    Place(InTheField);
    size_t most = 0;
    bool spawnedAtACorner = false;
    std::vector<Npc*> seen;
    int fullFrames = 0;
    for (int i = 0; i < FieldTicks * TickFrames && fullFrames < FullTicks * TickFrames; ++i) {
        Frame();
        if (most >= 2) ++fullFrames;
        most = std::max(most, folk->live.size());
        for (const ProcNPC::Live& entry : folk->live) {
            if (std::find(seen.begin(), seen.end(), entry.npc) != seen.end()) continue;
            seen.push_back(entry.npc);
            spawnedAtACorner |= AtACorner(*entry.npc->GetPosition());
            EXPECT_EQ(entry.npc->GetDefinition(), townsfolk);
        }
    }
    EXPECT_FALSE(seen.empty()) << "townsfolk came";
    EXPECT_LE(most, 2u);
    EXPECT_TRUE(spawnedAtACorner);
}

// Spawned at a corner on a walk of the field's network, a townsman takes it: once the player
// turns to see him (out of view he keeps his place), he leaves his corner for the next one.
TEST_F(GameDemoFieldFolkTest, SpawnedTownsfolkWalkTheFieldsNetwork) {
    Place(InTheField);
    Npc* walker = nullptr;
    Vec3 spawnedAt;
    // Each tick spawns at even odds; the start script runs on (it brings the follow camera
    // back, by whose view he walks), so the ticks before its lock puzzle holds play.
    for (int i = 0; i < FieldTicks * TickFrames && walker == nullptr; ++i) {
        Frame();
        if (!folk->live.empty()) {
            walker = folk->live.front().npc;
            spawnedAt = *walker->GetPosition();
        }
    }
    ASSERT_NE(walker, nullptr) << "a townsman came";
    ASSERT_TRUE(AtACorner(spawnedAt));
    EXPECT_EQ(walker->pathNetwork, folk->network);
    ASSERT_GE(walker->nodePath.size(), 2u) << "a walk from his corner to another";
    const auto* townsfolk = dynamic_cast<const NPCDef*>(walker->GetDefinition());
    ASSERT_NE(townsfolk, nullptr);
    EXPECT_EQ(walker->idleKind, townsfolk->idleAi) << "his definition's walk of the network";
    // The player steps before him with the view on him: out of view a townsman keeps his place.
    const float yaw = PlayerController::GetInstance()->cameraManager->angleZ;
    Place({spawnedAt.x - SeeingDistance * std::sin(yaw),
           spawnedAt.y + SeeingDistance * std::cos(yaw), 0.0f});

    float farthest = 0.0f;
    for (int i = 0; i < TickFrames; ++i) {
        Frame();
        const bool stillHere =
            std::any_of(folk->live.begin(), folk->live.end(),
                        [walker](const ProcNPC::Live& entry) { return entry.npc == walker; });
        if (!stillHere) break;
        const Vec3& at = *walker->GetPosition();
        farthest = std::max(farthest, std::hypot(at.x - spawnedAt.x, at.y - spawnedAt.y));
    }
    EXPECT_GT(farthest, 2.0f) << "he walks off his corner";
}
