// The music director's combat check in the demo level, driven by Game frames: a hostile
// character within the level definition's minimap reach of the player brings the action music,
// one exactly at the reach, a hidden, a dead or a peaceful one does not, a rider counts where his
// horse is, and a level that is not playable never fights.
#include "tests/app/game/DemoGameplayTest.h"

#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/RelationTable.h"
#include "game/characters/Vehicle.h"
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

// The level's rider, hostile once he has seen the player, is where his horse is: his own position
// is his seat's, local to the horse. Taken away beyond the reach, the horse takes him out of it.
TEST_F(GameMusicCombatTest, AHostileRiderIsWhereHisHorseIs) {
    auto* rider = dynamic_cast<Npc*>(Named("BanditRider"));
    auto* horse = dynamic_cast<Vehicle*>(Named("RiderHorse"));
    ASSERT_TRUE(rider && horse);
    ASSERT_EQ(rider->ridden, horse);
    const Vec3 inHisSight{20.0f, 10.0f, 0.0f};
    player->SetTransform(inHisSight, *player->GetRotation(), player->GetScale());
    player->ResetMotion();
    player->health = player->maxHealth = 1000.0f; // his rounds do not end the test
    for (int frames = 0; frames < 600 && !rider->IsHostile(); ++frames) Frame();
    ASSERT_TRUE(rider->IsHostile());
    EXPECT_EQ(StateAfterAFrame(), MusicManager::Action);
    const Quat heading = *horse->GetRotation();
    struct Case {
        const char* name;
        float distance; // west of the player
        int32_t state;
    } cases[] = {{"beyond the reach", reach + 5.0f, MusicManager::Exploration},
                 {"back within it", reach - 0.5f, MusicManager::Action}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        horse->SetTransform(Vec3{inHisSight.x - c.distance, inHisSight.y, 0.0f}, heading,
                            horse->GetScale());
        EXPECT_TRUE(rider->IsHostile());
        EXPECT_EQ(rider->ridden, horse);
        EXPECT_EQ(StateAfterAFrame(), c.state);
    }
}
