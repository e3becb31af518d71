// The music director's combat check in the demo level, driven by Game frames: a hostile
// character within the level definition's minimap reach of the player brings the action music,
// one exactly at the reach, a hidden, a dead or a peaceful one does not, and a level that is not
// playable never fights.
#include "tests/app/game/DemoGameplayTest.h"

#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/RelationTable.h"
#include "game/objects/LevelDef.h"
#include "sound/MusicManager.h"

namespace {

// A character of a definition of the test's own that preys on the player's kind, or not; an
// aim target of its own, standing where the test puts it.
class Stranger : public Npc {
public:
    Stranger(const Player& player, bool preys) {
        def.relations.Reset(player.GetDefinition()->GetDefinitionIndex() + 1);
        if (preys)
            def.relations.Mark(player.GetDefinition()->GetDefinitionIndex(), RelationTable::Preys);
        definition = &def;
        SetupAimTarget(this);
    }
    void Place(const Vec3& at) { SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f}); }
    void Hide(bool on) { flags = on ? flags | FlagHidden : flags & ~FlagHidden; }

    NPCDef def;
};

class GameMusicCombatTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        music = MusicManager::GetInstance();
        ASSERT_NE(music, nullptr);
        level = LevelDef::GetCurrent();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsPlayable());
        reach = level->GetMiniMapMaxArea();
        ASSERT_GT(reach, 0.0f);
        // The director's start delay after loading.
        for (int i = 0; i < MusicManager::StartDelaySteps + 1; ++i) Frame();
        ASSERT_EQ(music->GetStartDelay(), 0);
        ASSERT_EQ(music->GetState(), MusicManager::Exploration);
        home = *player->GetPosition();
    }
    // A point at distance east of the player.
    Vec3 East(float distance) const { return Vec3{home.x + distance, home.y, home.z}; }
    int32_t StateAfterAFrame() {
        Frame();
        return music->GetState();
    }

    MusicManager* music = nullptr;
    LevelDef* level = nullptr;
    float reach = 0.0f;
    Vec3 home;
};

} // namespace

TEST_F(GameMusicCombatTest, AHostileWithinTheMinimapsReachBringsTheActionMusic) {
    Stranger bandit(*player, true);
    ASSERT_TRUE(bandit.IsHostile());
    bandit.Place(East(reach));
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration) << "exactly at the reach";
    bandit.Place(East(reach - 0.5f));
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Action);
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Action) << "it stays while he is near";
    bandit.Place(East(reach + 5.0f));
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration) << "he is gone: exploring again";
}

TEST_F(GameMusicCombatTest, OnlyALivingVisibleHostileCounts) {
    Stranger townsman(*player, false);
    townsman.Place(East(3.0f));
    EXPECT_FALSE(townsman.IsHostile());
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration) << "a peaceful one";

    Stranger bandit(*player, true);
    bandit.Place(East(4.0f));
    bandit.Hide(true);
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration) << "a hidden one";
    bandit.Hide(false);
    bandit.dead = true;
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration) << "a dead one";
    bandit.dead = false;
    bandit.dying = true;
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration) << "a dying one";
    bandit.dying = false;
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Action);
}

TEST_F(GameMusicCombatTest, ALevelThatIsNotPlayableNeverFights) {
    Stranger bandit(*player, true);
    bandit.Place(East(2.0f));
    level->playable = false;
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Exploration);
    level->playable = true;
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Action);
}
