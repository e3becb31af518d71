// The fight behind the sheriff's office continued from the saves its loot wrote, driven by Game
// frames as the demo continues it: the fallen bandit stays down, and the other stands where the
// save found him, calm, his fight forgotten. He sees what is before him again: a player who
// steps in front of him is his target and is hit, while one at his back goes unseen.
#include "game/ai/Npc.h"
#include "game/characters/PlayerController.h"
#include "game/combat/Damage.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <cmath>

namespace {

// Where the player stands to face the bandits: east of their crates, within their sight.
const Vec3 FacingTheBandits{-33.0f, 57.0f, 0.0f};
constexpr int NoticeFrames = 600;
// How far before or behind the restored bandit the player stands: well within his sight range.
constexpr float StandOff = 6.0f;

class GameDemoFightResumedTest : public DemoGameplayTest {
protected:
    static Npc* Character(const char* name) { return dynamic_cast<Npc*>(Named(name)); }
    // Beside the character, whose interaction the frames elect, the use button.
    void UseBeside(Npc& character) {
        const Vec3 at = character.GetNodePosition();
        Place(Vec3{at.x, at.y - 1.5f, at.z});
        Frames(5);
        ASSERT_EQ(InteractionComponent::GetCurrent(),
                  dynamic_cast<InteractionComponent*>(&character));
        PlayerController::hooks.useObject(&character, false);
        Frames(5);
    }
    // The fight as the demo plays it: the job, both bandits in cover, the north one felled and
    // looted, which saves the progress; then a new start on those saves.
    void FightThenResume() {
        Npc* sheriff = Character("Sheriff");
        Npc* north = Character("BanditNorth");
        Npc* south = Character("BanditSouth");
        ASSERT_TRUE(sheriff && north && south);
        UseBeside(*sheriff);
        if (HasFatalFailure()) return;
        Place(FacingTheBandits);
        for (int f = 0; f < NoticeFrames && !(north->ai.coverObject && south->ai.coverObject); ++f)
            Frame();
        ASSERT_TRUE(south->IsHostile());
        Damage shot;
        shot.Kinetic = 100.0f;
        north->OnDamage(player, shot, nullptr);
        Frames(60);
        UseBeside(*north);
        if (HasFatalFailure()) return;
        auto* key = dynamic_cast<ItemDef*>(Named("StrongboxKey"));
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(Inventory::GetInstance()->GetItemCount(key), 1) << "the loot saved the progress";
        Frames(10);

        Restart();
        ASSERT_GT(RunToPlay(), 0);
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        gameplay = GS_GamePlay::GetInstance();
        ASSERT_NE(player, nullptr);
        bandit = Character("BanditSouth");
        ASSERT_NE(bandit, nullptr);
    }
    // The bandit's facing as the save left it: the image of (0, -1, 0) under his rotation.
    Vec3 Facing() const {
        const Quat& q = *bandit->GetRotation();
        return {-2.0f * (q.x * q.y + q.z * q.w), 2.0f * (q.x * q.x + q.z * q.z) - 1.0f, 0.0f};
    }
    // The player this far along the bandit's facing, at rest.
    void PlaceAlong(const Vec3& facing, float along) {
        const Vec3 at = bandit->GetNodePosition();
        const float length = std::hypot(facing.x, facing.y);
        Place(Vec3{at.x + along * facing.x / length, at.y + along * facing.y / length, at.z});
    }
    // Healed each frame, the player stays in the fight: whether the bandit made him his target
    // and hit him within the frames.
    bool SeenAndHit(int frames) {
        bool hit = false;
        for (int f = 0; f < frames && !hit; ++f) {
            player->health = player->maxHealth;
            Frame();
            hit = bandit->target == player && player->health < player->maxHealth;
        }
        return hit;
    }

    Npc* bandit = nullptr;
};

TEST_F(GameDemoFightResumedTest, TheRestoredBanditFightsAPlayerBeforeHimNotOneAtHisBack) {
    FightThenResume();
    if (HasFatalFailure()) return;
    const Npc* north = Character("BanditNorth");
    ASSERT_NE(north, nullptr);
    EXPECT_TRUE(north->IsDying() || north->IsDead()) << "the fallen bandit stays down";
    EXPECT_FALSE(north->IsHostile());
    ASSERT_FALSE(bandit->IsDying() || bandit->IsDead());
    EXPECT_EQ(bandit->target, nullptr) << "the save keeps no fight";
    EXPECT_FALSE(bandit->IsHostile());

    // At his back through the start scene and after it, the player goes unseen; in front of
    // him he is fought.
    const Vec3 facing = Facing();
    PlaceAlong(facing, -StandOff);
    PassTheStartScene();
    EXPECT_FALSE(SeenAndHit(NoticeFrames / 2)) << "at his back";
    EXPECT_NE(bandit->target, player);
    PlaceAlong(facing, StandOff);
    EXPECT_TRUE(SeenAndHit(NoticeFrames)) << "before him";
    EXPECT_TRUE(bandit->IsHostile());
}

} // namespace
