// The player's current interaction over a scripted walk through a level of interactibles and
// interaction triggers: the election by distance, quest-giving objects used once per entry,
// damage and destruction, the shown trigger's text, the save record, and objects that go while
// the player's interactions point at them.
#include "engine/core/MemoryStream.h"
#include "engine/core/StreamValues.h"
#include "engine/core/TextTable.h"
#include "fx/effects/EffectManager.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "game/characters/Player.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/Interactible.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/InteractionTrigger.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/script/LuaManager.h"
#include "gui/TextRenderer.h"
#include "gui/menus/Popup.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/InstalledGameScreens.h"
#include "tests/support/TempDir.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using definition_level::DefinitionLevel;
using definition_level::Find;
using definition_level::Keys;
using definition_level::Number;

// The first argument of level.Add. The fixture's constructor pairs 11 to 15 with class names, so a
// new type needs both a number here and an AddType there; DecoType is borrowed from
// definition_level and needs no pairing in this file.
constexpr int DecoType = definition_level::ObjectType;
constexpr int InteractibleType = 11;
constexpr int TriggerType = 12;
constexpr int QuestType = 13;
constexpr int LinkerType = 14;
constexpr int StepType = 15;

// An object at x on the x axis, enabled and shown, with the keys given on top.
std::string At(float x, float y = 0.0f) {
    return ", \"position\": [" + Number(x) + ", " + Number(y) + ", 0]";
}
// The base for most objects here. Each call returns a fresh Keys, so a test can chain further keys
// onto it without changing another object's.
Keys Placed() {
    Keys keys;
    return keys.Int("DefaultEnabled", 1).Int("DefaultVisible", 1);
}
// Takes the keys by value and returns the extended copy, so it can wrap Placed() and still be
// chained. The three numbers sit in an outer list of one element, as the handler texts in the last
// test do.
Keys Vector(Keys keys, const std::string& name, float x, float y, float z) {
    return keys.Raw(name, "vector", "[[" + Number(x) + ", " + Number(y) + ", " + Number(z) + "]]");
}

// Each test adds its objects to level, calls Load once, then looks the objects up in world by id
// and moves the player with StepAt. Load takes the level's bytes when it is called, so anything
// added to level afterwards does not reach the world.
class InteractionTest : public ::testing::Test {
protected:
    // The types are named before a test body adds its first object. Failures are reported with
    // EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    InteractionTest() {
        level.AddType(InteractibleType, "interactible");
        level.AddType(TriggerType, "InteractionTrigger");
        level.AddType(QuestType, "Quest");
        level.AddType(LinkerType, "QuestLinker");
        level.AddType(StepType, "QuestStep");
        EXPECT_TRUE(TextPackWriter::Sample().Save(dir.File("texts")));
        texts.SetPackName(dir.File("texts").c_str());
        EXPECT_TRUE(texts.Load(0));
        player.SetTransform(Vec3(), Quat(), Vec3{1, 1, 1});
    }
    // The quest and interaction hooks and the running quest are static and would carry over into
    // the next test. The running quest would then point into a world that is gone. The body runs
    // before the members are destroyed, so the world lets go of the player while both still exist.
    ~InteractionTest() override {
        world.SetPlayer(nullptr);
        Quest::runningMainQuest = nullptr;
        Quest::gameHooks = {};
        InteractionComponent::gameHooks = {};
    }

    // Reads the level, sets it up and runs both loading passes, as the loading state does.
    void Load() {
        // Both registrations come before the stream is read, so the object classes and the
        // particle template reader are in place when world.Load meets the level's objects.
        RegisterBuiltinObjectClasses();
        InstallParticleTemplateReader();
        const std::vector<uint8_t> bytes = level.Bytes();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/w.bquarn"));
        // A failed ASSERT leaves Load but not the test that called it. This is one reason for the
        // tests to check the objects they look up before using them.
        ASSERT_TRUE(world.Load(stream));
        world.Init();
        world.SetPlayer(&player);
        // A loading step returns false while there is more to do, so the empty body simply repeats
        // it. The second pass starts when the first has reported its end, and the player is
        // already set for both.
        while (!world.InitLevelStep()) {
        }
        while (!world.FinishLevelStep()) {
        }
    }
    // The player stands at (x, y) for one logic step.
    void StepAt(float x, float y = 0.0f) {
        // The player is put at the place directly, with no path in between, so each call gives one
        // election for exactly this position.
        player.SetTransform(Vec3{x, y, 0.0f}, Quat(), Vec3{1, 1, 1});
        world.Update(true);
    }
    // Without a template argument this looks for an Interactible; a trigger has to be asked for as
    // Object<InteractionTrigger>(50).
    template <class T = Interactible>
    T* Object(int32_t id) {
        return Find<T>(world, id);
    }
    // The list holds every event fired so far and is not emptied between calls, so tests compare
    // the whole history: {18} after one use, {18, 18} after two. A component without hooks gives
    // an empty list.
    static std::vector<int32_t> Fired(const InteractionComponent& component) {
        std::vector<int32_t> events;
        if (const EntityScriptHooks* hooks = component.GetHooks())
            for (const auto& fired : hooks->GetFired()) events.push_back(fired.event);
        return events;
    }
    // A kinetic hit, over time when durationMs is above 0.
    static void Strike(Interactible& target, float kinetic, int32_t durationMs = 0) {
        Damage d;
        d.hitId = -1;
        d.Kinetic = kinetic;
        d.durationMs = durationMs;
        target.OnDamage(nullptr, d, nullptr);
    }

    // Members are destroyed in reverse order, so world, declared last, goes first, while the
    // player, popup, screens and texts are still there. The directory is declared first and
    // outlasts the text table loaded from it. Keep this order when adding members.
    TempDir dir;
    TextTable texts;
    TextRenderer textRenderer;
    test_support::InstalledGameScreens screens;
    Popup popup;
    Player player;
    DefinitionLevel level;
    World world;
};

// The election takes the nearest object whose radius reaches the player, and a later one must be
// strictly nearer to replace an earlier one. At (2, 0) all three are in range: A and B are 2 away
// and C is 3 away, exactly on its radius, so A wins the tie with B.
TEST_F(InteractionTest, TheNearestInRangeIsCurrentATieKeepsTheFirstAndTheRadiusIsIn) {
    // A at x = 0 and B at x = 4, radius 2 each (the default) and 3 for C at (2, 3).
    level.Add(InteractibleType, 20, "A", Placed(), At(0.0f));
    level.Add(InteractibleType, 21, "B", Placed(), At(4.0f));
    level.Add(InteractibleType, 22, "C", Placed().Float("InteractRadius", 3.0f), At(2.0f, 3.0f));
    Load();
    Interactible* a = Object(20);
    Interactible* b = Object(21);
    Interactible* c = Object(22);
    ASSERT_TRUE(a && b && c);
    // The radius is kept squared as well, 3 * 3 = 9, which allows a comparison with a squared
    // distance without taking a root.
    EXPECT_FLOAT_EQ(c->radiusSq, 9.0f);
    const struct {
        float x, y;
        const InteractionComponent* current;
    } walk[] = {
        {-3.0f, 0.0f, nullptr}, // beyond every radius
        {-2.0f, 0.0f, a},       // exactly at A's radius
        {1.0f, 0.0f, a},        // nearer A than B, and C is 3.16 away
        {2.0f, 0.0f, a},        // 2 from A and 2 from B: the first updated stays
        {2.5f, 0.0f, b},        // B is nearer now
        {6.0f, 0.0f, b},        // still within B's radius
        {6.5f, 0.0f, nullptr},  // the current of the step before is out of range
        {2.0f, 3.0f, c},        // only C reaches
        {2.0f, 6.0f, c},        // at C's own radius of 3
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(testing::Message() << "at " << step.x << ", " << step.y);
        // Read before the step, because the step overwrites it. At (6.5, 0), for example, B is 2.5
        // away and out of reach: the current interaction becomes null and B becomes the previous
        // one.
        const InteractionComponent* before = player.currentInteraction;
        StepAt(step.x, step.y);
        EXPECT_EQ(player.currentInteraction, step.current);
        EXPECT_EQ(player.previousInteraction, before);
    }
}

TEST_F(InteractionTest, AQuestGiverIsUsedOncePerEntryAndItsQuestStepStartsAtItsPlace) {
    Keys quest;
    // The link names the board by its id, 30, although the board is added after the quest. The
    // proximity type is what makes the board be used on entry, without a button.
    quest.Int("DefaultEnabled", 1).Link("location", 30).Int("type", Quest::TypeByProximity);
    level.Add(QuestType, 40, "Bounty", quest);
    level.Add(InteractibleType, 30, "Board", Placed(), At(0.0f));
    Load();
    Interactible* board = Object(30);
    Quest* bounty = Find<Quest>(world, 40);
    ASSERT_TRUE(board && bounty);
    AnimatedModelInstance model(nullptr);
    board->SetModel(&model);
    bounty->Enable();
    ASSERT_EQ(board->quest, bounty);
    EXPECT_TRUE(board->usableFromSaddle);
    // The list is static and shared by all worlds, so comparing it whole also shows that no
    // earlier test left an entry behind.
    EXPECT_EQ(Interactible::questGivers, std::vector<Interactible*>{board});
    ASSERT_TRUE(board->IsUsable());

    // In range for three steps, out, back in: OnInteract on each entry only.
    const float walk[] = {1.0f, 0.5f, 0.0f, 5.0f, 1.0f, 1.5f};
    // With the default radius of 2, the first position enters (one use) and the next two stay
    // inside. 5.0 leaves without a use, and 1.0 enters again, which makes the second. A use on
    // each step in range would give 1, 2, 3 instead.
    const size_t usesAfter[] = {1, 1, 1, 1, 2, 2};
    for (size_t i = 0; i < std::size(walk); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        StepAt(walk[i]);
        EXPECT_EQ(Fired(*board).size(), usesAfter[i]);
        EXPECT_EQ(player.currentInteraction != nullptr, walk[i] <= 2.0f);
    }
    EXPECT_EQ(Fired(*board), (std::vector<int32_t>{18, 18}));

    EXPECT_TRUE(model.visible);
    // A running quest hides it and takes it out of the election, as does a quest that cannot
    // start.
    Quest::runningMainQuest = bounty;
    // The player stands on the board, so distance cannot be the reason that nothing is elected.
    StepAt(0.0f);
    EXPECT_EQ(player.currentInteraction, nullptr);
    EXPECT_FALSE(model.visible);
    // Clearing the running quest is enough to bring the model back one step later: its visibility
    // is worked out again from the quest's state in the step, not set once.
    Quest::runningMainQuest = nullptr;
    StepAt(0.0f);
    EXPECT_TRUE(model.visible);
    bounty->state = Quest::StateFinished;
    StepAt(0.0f);
    EXPECT_FALSE(model.visible);
    EXPECT_EQ(player.currentInteraction, nullptr);
    // The model is a local of this test and dies before the fixture's world does, so the board has
    // to drop its pointer first.
    board->SetModel(nullptr);
}

TEST_F(InteractionTest, ReachingTheCurrentStepsLocationStartsTheStepAndElectsNothing) {
    Keys quest;
    quest.Int("DefaultEnabled", 1).Link("location", 30).Int("type", Quest::TypeStepByProximity);
    level.Add(QuestType, 40, "Bounty", quest);
    level.Add(StepType, 41, "FindTheBoard", Keys());
    level.Add(LinkerType, 60, "BountyLinker", Keys());
    level.Add(InteractibleType, 30, "Board", Placed(), At(0.0f));
    Load();
    auto* step = Find<QuestStep>(world, 41);
    Quest* bounty = Find<Quest>(world, 40);
    auto* linker = Find<QuestLinker>(world, 60);
    ASSERT_TRUE(step && bounty && linker);
    // The level data gives the step and the linker no keys, so their ties to the quest are made by
    // hand, here and further down.
    step->quest = bounty;
    // The board gives the quest; once it runs its giver is no longer usable, so the board here
    // stands only for the step's place.
    auto* board = Find<Interactible>(world, 30);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->quest, bounty);
    board->quest = nullptr;
    // Static, so the hook lambdas can use them without capturing anything. They are assigned again
    // below because a static keeps its value if the test runs twice in one process.
    static QuestStep* currentStep;
    static QuestLinker* linked;
    static int cleared, unlinked;
    currentStep = step;
    linked = nullptr;
    cleared = unlinked = 0;
    Quest::gameHooks.currentGameStep = [] { return currentStep; };
    Quest::gameHooks.linkedLinker = [] { return linked; };
    // The hook must really clear the step, not just count. Otherwise the second StepAt would find
    // the same step current again instead of electing the board.
    InteractionComponent::gameHooks.clearCurrentStep = [] {
        ++cleared;
        currentStep = nullptr;
    };
    InteractionComponent::gameHooks.clearLinkedQuest = [] {
        ++unlinked;
        linked = nullptr;
    };
    // The player is 1 away from the board and its radius is 2, so this one step starts the quest
    // step, sets the quest running and uses up the election.
    StepAt(1.0f);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(step->state, QuestStep::StateActive);
    EXPECT_EQ(bounty->state, Quest::StateRunning);
    EXPECT_EQ(player.currentInteraction, nullptr) << "the step started instead";
    StepAt(1.0f);
    EXPECT_EQ(player.currentInteraction, Object(30));

    // The linked quest's place: the link is let go and nothing is elected in that step.
    linker->quest = bounty;
    linked = linker;
    StepAt(1.0f);
    EXPECT_EQ(unlinked, 1);
    EXPECT_EQ(player.currentInteraction, nullptr);
    StepAt(1.0f);
    EXPECT_EQ(player.currentInteraction, Object(30));
    // Still 1: letting go of the linked quest does not clear the current step a second time.
    EXPECT_EQ(cleared, 1);
    linker->quest = nullptr;
}

TEST_F(InteractionTest, LevelFilterAdmitsFromTheShownLevelOn) {
    // The player's level counts from 0 and the filter from 1, so an object is usable when
    // playerLevel + 1 >= filter. With filter 3, level 1 gives 2 and is refused, while level 2
    // gives 3 and is admitted. Filter 0 admits everyone, as filter 1 does.
    const struct {
        int32_t filter;
        int32_t playerLevel;
        bool usable;
    } cases[] = {{0, 0, true}, {1, 0, true}, {3, 1, false}, {3, 2, true}, {3, 5, true}};
    int32_t id = 20;
    for (const auto& c : cases) {
        level.Add(InteractibleType, id, "Gate" + std::to_string(id),
                  Placed().Int("LevelFilter", c.filter));
        ++id;
    }
    Load();
    // The ids start over at 20 and rise in table order, as in the loop that added the objects, so
    // each case meets its own gate. The player's level is set after loading, so IsUsable has to
    // read it at the time of the call.
    id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "LevelFilter " << c.filter << " level " << c.playerLevel);
        player.level = c.playerLevel;
        EXPECT_EQ(Object(id++)->IsUsable(), c.usable);
    }
}

TEST_F(InteractionTest, DamageHitsThenDestroysAndResurrectionKeepsTheCollisionOff) {
    level.Add(definition_level::EffectType, 92, "Blast", Keys());
    level.Add(InteractibleType, 20, "Barrel",
              Placed().Float("HitPoints", 10.0f).Int("HasCollision", 1).Link("ExplosionEffect", 92),
              At(0.0f));
    level.Add(InteractibleType, 21, "Crate", Placed());
    Load();
    Interactible* barrel = Object(20);
    ASSERT_NE(barrel, nullptr);
    CollisionBody* box = barrel->GetCollisionBody();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->owner, static_cast<Entity*>(barrel));
    EXPECT_TRUE(box->enabled);
    EXPECT_FALSE(barrel->IsAimTargetRegistered()) << "never an aim target";
    EXPECT_FLOAT_EQ(barrel->GetHealthRatio(), 1.0f);
    EXPECT_FLOAT_EQ(Object(21)->GetHealthRatio(), 1.0f) << "no maximum health";

    // Damage over time and hits on a disabled object change nothing.
    Strike(*barrel, 50.0f, 3000);
    barrel->SetEnabled(false);
    Strike(*barrel, 50.0f);
    barrel->SetEnabled(true);
    EXPECT_FLOAT_EQ(barrel->health, 10.0f);
    EXPECT_TRUE(Fired(*barrel).empty());
    EXPECT_EQ(EffectManager::GetInstance()->GetLastSpawned(), nullptr);

    // 10 - 4 leaves 6, a ratio of 0.6, and the collision stays on while any health is left.
    Strike(*barrel, 4.0f);
    EXPECT_FLOAT_EQ(barrel->GetHealthRatio(), 0.6f);
    EXPECT_TRUE(box->enabled);
    // 20 against the remaining 6 ends at 0, not at -14. The fatal hit fires OnHit first and then
    // OnDestroy, so the history holds two 8s, one for each hit that counted, before the 20.
    Strike(*barrel, 20.0f);
    EXPECT_EQ(Fired(*barrel), (std::vector<int32_t>{8, 8, 20})) << "OnHit, OnHit, OnDestroy";
    ASSERT_NE(barrel->GetExplosionEffect(), nullptr);
    ASSERT_NE(EffectManager::GetInstance(), nullptr);
    EXPECT_NE(EffectManager::GetInstance()->GetLastSpawned(), nullptr) << "the explosion plays";
    EXPECT_FLOAT_EQ(barrel->health, 0.0f);
    EXPECT_FALSE(box->enabled);
    EXPECT_EQ(world.entities.FindById(20), barrel) << "it stays in the world";

    // Restore refills the health but leaves the body off. It takes a change of the hidden or
    // enabled state to switch it on, so the barrel is hidden and shown again below.
    barrel->Restore();
    EXPECT_FLOAT_EQ(barrel->health, 10.0f);
    EXPECT_FALSE(box->enabled) << "the collision comes back when next shown or enabled";
    barrel->SetHidden(true);
    EXPECT_FALSE(box->enabled);
    barrel->SetHidden(false);
    EXPECT_TRUE(box->enabled);
}

TEST_F(InteractionTest, ItsLoopingEffectFollowsItsStateAndGoesBackToItsPool) {
    level.AddParticle(90, "smoke");
    // The chimney's explosion link finds this object, but it is of the wrong type, so the chimney
    // ends up with no explosion effect.
    level.Add(DecoType, 91, "NotAnEffect", Keys());
    level.Add(InteractibleType, 20, "Chimney",
              Placed().Link("Template", 90).Link("ExplosionEffect", 91), At(3.0f));
    // Nothing in this level has id 99. The object still loads and just has no effect.
    level.Add(InteractibleType, 21, "Lost", Placed().Link("Template", 99));
    Load();
    Interactible* chimney = Object(20);
    ASSERT_NE(chimney, nullptr);
    EXPECT_EQ(chimney->GetExplosionEffect(), nullptr) << "a deco is no effect definition";
    EXPECT_EQ(Object(21)->GetParticleEffect(), nullptr) << "no template of that id";
    ParticleEffectPool* pool = world.particleTemplates.FindById(90);
    ASSERT_NE(pool, nullptr);
    // A plain pointer that does not keep the effect alive. After the chimney is destroyed it is
    // used to compare addresses and is not followed.
    const ParticleEffect* effect = chimney->GetParticleEffect().get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->autoRelease, 0) << "it loops for the object";
    EXPECT_EQ(effect->active, 1);
    EXPECT_FLOAT_EQ(effect->GetPosition().x, 3.0f);
    // The player is 17 away from the chimney: the effect depends on the object being shown and
    // enabled, not on who is near.
    StepAt(20.0f);
    EXPECT_EQ(effect->active, 1);
    chimney->SetHidden(true);
    EXPECT_EQ(effect->active, 0);
    chimney->SetHidden(false);
    EXPECT_EQ(effect->active, 1);
    chimney->SetEnabled(false);
    EXPECT_EQ(effect->active, 0);
    chimney->SetEnabled(true);
    EXPECT_EQ(effect->active, 1);
    // Destruction takes two calls: the first queues the object and the second carries it out. The
    // effect then has to be among the pool's recycled ones and no longer among the live ones.
    world.QueueDestroy(chimney);
    world.DestroyAllQueued();
    ASSERT_EQ(pool->GetRecycledEffects().size(), 1u);
    EXPECT_EQ(pool->GetRecycledEffects()[0].get(), effect);
    for (const auto& live : pool->GetLiveEffects()) EXPECT_NE(live.get(), effect);
}

TEST_F(InteractionTest, UseFiresOnInteractUnlessTheQuestsWeaponsAreMissing) {
    Keys quest;
    quest.Int("DefaultEnabled", 1).Link("location", 30).Int("type", Quest::TypeByProximity);
    level.Add(QuestType, 40, "Bounty", quest);
    level.Add(InteractibleType, 30, "Board", Placed());
    Load();
    Interactible* board = Object(30);
    Quest* bounty = Find<Quest>(world, 40);
    bounty->Enable();
    // Use is called directly, without a step, so the player's distance plays no part here.
    board->Use();
    EXPECT_EQ(Fired(*board), std::vector<int32_t>{18});
    EXPECT_FALSE(popup.IsVisible());
    // A required weapon the player does not own: the popup explains instead.
    WeaponDef rifle;
    bounty->requiredWeapons = {&rifle};
    board->Use();
    // Still the single 18 of the first use: with a weapon missing, the popup takes the place of
    // the event and does not come on top of it.
    EXPECT_EQ(Fired(*board), std::vector<int32_t>{18});
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindObject);
    EXPECT_EQ(popup.GetShownObject(), bounty);
    popup.Close();
    // The quest holds a pointer to rifle, a local that dies before the world does, so the list is
    // emptied first.
    bounty->requiredWeapons.clear();
}

TEST_F(InteractionTest, TheEnergyTestResetsAnIterationOutOfRange) {
    Keys quest;
    quest.Int("DefaultEnabled", 1).Link("location", 30).Int("type", Quest::TypeByProximity);
    level.Add(QuestType, 40, "Bounty", quest);
    level.Add(LinkerType, 60, "BountyLinker", Keys());
    level.Add(InteractibleType, 30, "Board", Placed());
    Load();
    Interactible* board = Object(30);
    Quest* bounty = Find<Quest>(world, 40);
    auto* linker = Find<QuestLinker>(world, 60);
    ASSERT_TRUE(board && bounty && linker);
    bounty->linker = linker;
    bounty->Enable();
    // Indices 0 and 1 are valid. The player's energy of 3 is too little for the 5 of iteration 0
    // and enough for the 1 of iteration 1. Resetting to 0 therefore shows up twice, in the index
    // and in the refusal.
    linker->iterations.resize(2);
    linker->iterations[0].energy = 5;
    linker->iterations[1].energy = 1;
    player.energy = 3;
    // One below the range, the first past its end and one far beyond. Each must be brought back to
    // 0 before the iterations are read with it.
    for (const int32_t index : {-1, 2, 7}) {
        linker->currentIteration = index;
        EXPECT_FALSE(board->PassesEnergyTest()) << index;
        EXPECT_EQ(linker->currentIteration, 0) << index;
    }
    linker->currentIteration = 1;
    EXPECT_TRUE(board->PassesEnergyTest());
    EXPECT_EQ(linker->currentIteration, 1);
    bounty->linker = nullptr;
}

TEST_F(InteractionTest, TheSaveRecordKeepsHealthAndRefusesHealthThatIsNone) {
    level.Add(InteractibleType, 20, "Barrel", Placed().Float("HitPoints", 10.0f));
    Load();
    Interactible* barrel = Object(20);
    Strike(*barrel, 4.0f);
    StreamWriter saved;
    {
        MemoryStream out{PooledString("save")};
        barrel->Save(out);
        saved.Bytes(out.GetBuffer().Data(), out.GetBuffer().Size());
    }
    // Puts the health back to 10, so the 6 found after loading can only come from the record.
    barrel->Restore();
    {
        MemoryStream in(saved.Data().data(), uint32_t(saved.Size()), PooledString("save"));
        ASSERT_TRUE(barrel->Load(in));
    }
    EXPECT_FLOAT_EQ(barrel->health, 6.0f);
    EXPECT_FLOAT_EQ(barrel->maxHealth, 10.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A maximum or health that is not a number, an infinite maximum, and a negative value in
    // either place. Each row is refused as a whole, so the barrel keeps 6 of 10 from the load
    // before, even where one of the two numbers is good.
    const struct {
        float maximum, health;
    } refused[] = {{nan, 1.0f}, {10.0f, nan}, {inf, 1.0f}, {10.0f, -1.0f}, {-5.0f, 0.0f}};
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message() << r.maximum << " " << r.health);
        StreamWriter record;
        // The record is an integer, then the maximum health, then the health. These writes must
        // keep the order and widths that Load reads.
        record.S32(1234);
        record.F32(r.maximum);
        record.F32(r.health);
        MemoryStream in(record.Data().data(), uint32_t(record.Size()), PooledString("save"));
        EXPECT_FALSE(barrel->Load(in));
        EXPECT_FLOAT_EQ(barrel->health, 6.0f);
        EXPECT_FLOAT_EQ(barrel->maxHealth, 10.0f);
    }
    // Health above the maximum is held to it; a record cut short is refused.
    StreamWriter over;
    over.S32(1234);
    over.F32(10.0f);
    over.F32(25.0f);
    MemoryStream overIn(over.Data().data(), uint32_t(over.Size()), PooledString("save"));
    // The barrel had 6 before this, so the 10 comes from the record's 25 being cut to its maximum.
    barrel->Load(overIn);
    EXPECT_FLOAT_EQ(barrel->health, 10.0f);
    // Three bytes do not even fill the record's leading four-byte integer.
    const uint8_t cut[3] = {1, 2, 3};
    MemoryStream cutIn(cut, sizeof cut, PooledString("save"));
    EXPECT_FALSE(barrel->Load(cutIn));
}

TEST_F(InteractionTest, TriggerRadiiEncloseTheScaledBox) {
    level.Add(TriggerType, 50, "Cube", Vector(Placed(), "Size", 2, 2, 2));
    level.Add(TriggerType, 51, "Bar", Vector(Placed(), "Size", 4, 0, 0), ", \"scale\": [2, 1, 1]");
    level.Add(TriggerType, 52, "Point", Placed());
    Load();
    // The radius is the length of the box's half size after scaling. The cube has halves (1, 1,
    // 1), giving the root of 3. The bar has half of 4, doubled by its scale, giving 4 and 16
    // squared. Without a Size both values are 0.
    const struct {
        int32_t id;
        float radius, radiusSq;
    } cases[] = {{50, std::sqrt(3.0f), 3.0f}, {51, 4.0f, 16.0f}, {52, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        auto* trigger = Object<InteractionTrigger>(c.id);
        ASSERT_NE(trigger, nullptr);
        EXPECT_NEAR(trigger->radius, c.radius, 1e-5f) << c.id;
        EXPECT_NEAR(trigger->radiusSq, c.radiusSq, 1e-5f) << c.id;
        EXPECT_TRUE(trigger->usableFromSaddle);
        EXPECT_FALSE(trigger->interactionEnabled);
    }
    // Size 0: current only when the player stands exactly on it.
    StepAt(0.0f, 0.001f);
    // Compared with the point alone and not with null, because the other two triggers have a real
    // reach and may be elected instead.
    EXPECT_NE(player.currentInteraction, Object<InteractionTrigger>(52));
}

TEST_F(InteractionTest, ATriggersTextIsDrawnOnlyWhileItIsCurrent) {
    level.Add(TriggerType, 50, "Door",
              Vector(Placed(), "Size", 2, 2, 2).Text("textId", "MENU_PLAY"), At(10.0f));
    level.Add(TriggerType, 51, "Window",
              Vector(Placed(), "Size", 2, 2, 2).Text("textId", "NO_SUCH_TEXT"), At(20.0f));
    level.Add(InteractibleType, 20, "Chair", Placed(), At(12.0f));
    Load();
    auto* door = Object<InteractionTrigger>(50);
    // Clears the renderer's record first, so the result holds what this one call drew and nothing
    // from an earlier check.
    auto drawnNow = [this] {
        textRenderer.ClearDrawnTexts();
        InteractionTrigger::DrawActiveText();
        return textRenderer.GetDrawnTexts();
    };
    StepAt(0.0f);
    EXPECT_TRUE(drawnNow().empty());
    // The door is 0.5 away and the chair 1.5, both in range, so the nearer door is elected and
    // shown.
    StepAt(10.5f);
    ASSERT_EQ(InteractionTrigger::GetShown(), door);
    const auto drawn = drawnNow();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "Play");
    EXPECT_EQ(drawn[0].x, 240);
    EXPECT_EQ(drawn[0].y, 10);
    EXPECT_EQ(drawn[0].anchor, 1);
    EXPECT_EQ(drawn[0].font, 2);
    EXPECT_EQ(drawn[0].outline, 0);
    EXPECT_EQ(drawn[0].shadow, 0);
    // The chair is nearer: the door still is the shown trigger, but its text goes.
    StepAt(11.5f);
    EXPECT_EQ(player.currentInteraction, Object(20));
    EXPECT_EQ(InteractionTrigger::GetShown(), door);
    EXPECT_TRUE(drawnNow().empty());
    // A trigger whose text the table lacks is usable and shows nothing.
    StepAt(20.0f);
    EXPECT_EQ(player.currentInteraction, Object<InteractionTrigger>(51));
    EXPECT_TRUE(drawnNow().empty());
}

TEST_F(InteractionTest, ObjectsThatGoLeaveThePlayersInteractionsAndEveryList) {
    Keys quest;
    quest.Int("DefaultEnabled", 1).Link("location", 30).Int("type", Quest::TypeByProximity);
    level.Add(QuestType, 40, "Bounty", quest);
    level.Add(InteractibleType, 30, "Board", Placed().Int("isHiddenQuestInteresting", 1), At(0.0f));
    // The door must be added before the sign. They share a place, so the player is at distance 0
    // from both and the tie goes to the first.
    level.Add(TriggerType, 50, "Door", Vector(Placed(), "Size", 2, 2, 2), At(10.0f));
    level.Add(InteractibleType, 31, "Sign", Placed(), At(10.0f));
    Load();
    Interactible* board = Object(30);
    Find<Quest>(world, 40)->Enable();
    ASSERT_EQ(Quest::hiddenStateObjects, std::vector<Entity*>{board});
    // Two steps at the same place: the first makes the board current, the second also moves it
    // into the previous interaction. Both pointers then have to be cleared when the board goes.
    StepAt(0.0f);
    StepAt(0.0f);
    ASSERT_EQ(player.currentInteraction, board);
    ASSERT_EQ(player.previousInteraction, board);
    world.QueueDestroy(board);
    world.DestroyAllQueued();
    EXPECT_EQ(player.currentInteraction, nullptr);
    EXPECT_EQ(player.previousInteraction, nullptr);
    EXPECT_TRUE(Interactible::questGivers.empty());
    EXPECT_TRUE(Quest::hiddenStateObjects.empty());
    EXPECT_EQ(Find<Quest>(world, 40)->location, nullptr);

    // The door is elected first and shown; it goes while it is the shown trigger.
    StepAt(10.0f);
    ASSERT_NE(InteractionTrigger::GetShown(), nullptr);
    world.QueueDestroy(Object<InteractionTrigger>(50));
    world.DestroyAllQueued();
    EXPECT_EQ(InteractionTrigger::GetShown(), nullptr);
    // With the shown trigger destroyed this must find nothing to draw and must not reach for the
    // old object.
    InteractionTrigger::DrawActiveText();
    StepAt(10.0f);
    EXPECT_EQ(player.currentInteraction, Object(31));
}

TEST_F(InteractionTest, ARealHandlerRunsForTheInteractiblesEvents) {
    // The handler's name is built from the object's id and the event, so the 30 here must match
    // the id the lever is added with, or the script's function is never found.
    const std::string use =
        EntityScriptHooks::HandlerName(30, InteractionComponent::OnInteractEvent);
    const std::string destroy =
        EntityScriptHooks::HandlerName(30, InteractionComponent::OnDestroyEvent);
    Keys keys = Placed().Float("HitPoints", 1.0f).Int("HasCollision", 1);
    // The handlers leave their traces in Lua globals, uses and gone, for the test to read. The -1
    // stands for the object that owns the handler.
    keys.Raw("OnInteract", "text",
             "[\"function " + use + "() uses = (uses or 0) + 1 Hide(-1) end\"]");
    keys.Raw("OnDestroy", "text", "[\"function " + destroy + "() gone = true Resurrect(-1) end\"]");
    level.Add(InteractibleType, 30, "Lever", keys, At(0.0f));
    Load();
    Interactible* lever = Object(30);
    ASSERT_NE(lever, nullptr);
    LuaManager* host = world.GetLuaHost();
    ASSERT_NE(host, nullptr);
    // Evaluates a Lua expression by assigning it to a global and reading that back as a boolean. A
    // variable that was never set is nil, so "uses == 1" is false before the first use. The pop
    // leaves the Lua stack as it was found.
    auto global = [host](const char* expression) {
        EXPECT_TRUE(host->RunChunk(std::string("probe = ") + expression, "probe"));
        lua_getglobal(host->GetState(), "probe");
        const bool truth = lua_toboolean(host->GetState(), -1);
        lua_pop(host->GetState(), 1);
        return truth;
    };
    StepAt(0.5f);
    ASSERT_EQ(player.currentInteraction, lever);
    // The use button reaches the current interaction's use.
    player.currentInteraction->Interact();
    EXPECT_TRUE(global("uses == 1"));
    EXPECT_TRUE(lever->GetFlags() & Entity::FlagHidden) << "the handler hid its owner";
    // Hidden, it is no longer usable and lets go of the player.
    StepAt(0.5f);
    EXPECT_EQ(player.currentInteraction, nullptr);
    lever->SetHidden(false);
    // 5 against a health of 1 destroys the lever at once and so runs its OnDestroy handler. The
    // lever is shown again first, since the use handler had hidden it.
    Strike(*lever, 5.0f);
    EXPECT_TRUE(global("gone == true"));
    // The handler's "Resurrect" gave the health back; the collision stays off.
    EXPECT_FLOAT_EQ(lever->health, 1.0f);
    EXPECT_FALSE(lever->GetCollisionBody()->enabled);
}

} // namespace
