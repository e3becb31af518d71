// Quest steps, their conditions, counters and collections: loading, counting, the collections'
// checks against the inventory, the objective reminder and the HUD's quest counter.
#include "engine/core/MemoryStream.h"
#include "engine/core/TextTable.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestCounter.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestServices.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "game/quests/QuestStepCondition.h"
#include "game/quests/QuestStepCounter.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InterfaceLevel.h"
#include "gui/hud/Minimap.h"
#include "sound/SoundManager.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tools/lib/LayoutWriter.h"
#include "tools/lib/TextPackWriter.h"
#include "world/LevelFolder.h"
#include "world/LevelScene.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the item n units, one add at a time, as pick-ups and loot do.
void Give(Inventory& inventory, ItemDef* item, int32_t n) {
    // Each add brings as many units as the item's amount says, which MakeItem sets to 1, so n adds
    // give n units. A refused add is reported and the loop goes on.
    for (int32_t i = 0; i < n; ++i) EXPECT_TRUE(inventory.AddItem(item, false, false));
}

// Quest and step classes report their type index only once the factory gave one.
struct IndexedQuestTypes {
    // The two indices must differ, because they are what tells a quest from a step among a
    // folder's entities. As a base class this runs before the level has any object.
    IndexedQuestTypes() {
        Quest::typeIndex = 20;
        QuestStep::typeIndex = 21;
    }
};

// Owns a level made in code, while scene and folders refer to its parts by plain pointers. The
// objects are declared last and so are destroyed before the folders that list them.
struct QuestLevel : IndexedQuestTypes {
    LevelScene scene;
    std::vector<std::unique_ptr<LevelFolder>> folders;
    std::vector<std::unique_ptr<Entity>> objects;

    LevelFolder* Folder(LevelFolder* parent = nullptr) {
        folders.push_back(std::make_unique<LevelFolder>());
        LevelFolder* folder = folders.back().get();
        // The scene lists nested folders as well as top ones; the nesting itself is held only in
        // the parent's own list.
        scene.folders.Add(folder);
        if (parent) parent->folders.push_back(folder);
        return folder;
    }
    template <class T>
    T* Put(LevelFolder* folder) {
        // The object is owned as an Entity and listed in its folder by plain pointer, so T has to
        // derive from Entity. The order of the calls is the order within the folder.
        auto* object = new T;
        objects.emplace_back(object);
        folder->entities.push_back(object);
        return object;
    }
};

} // namespace

TEST(Quest, QuestsCollectTheFreeStepsOfTheirFolderAndBelow) {
    QuestLevel level;
    LevelFolder* top = level.Folder();
    LevelFolder* inner = level.Folder(top);
    LevelFolder* contested = level.Folder(top);
    LevelFolder* alone = level.Folder();
    Quest* quest = level.Put<Quest>(top);
    QuestStep* s1 = level.Put<QuestStep>(top);
    QuestStep* s2 = level.Put<QuestStep>(inner);
    QuestStep* s3 = level.Put<QuestStep>(top);
    // A folder with two quests gives its steps to neither.
    Quest* rival1 = level.Put<Quest>(contested);
    // This folder lies below top, yet the quest in top does not get its step either: the two
    // rivals block it for all.
    Quest* rival2 = level.Put<Quest>(contested);
    QuestStep* s4 = level.Put<QuestStep>(contested);
    QuestStep* orphan = level.Put<QuestStep>(alone);
    Quest::CollectAllSteps(level.scene);
    // A folder's own steps come before those of the folders below it, so s3 precedes s2 although
    // it was made later.
    EXPECT_EQ(quest->steps, (std::vector<QuestStep*>{s1, s3, s2}));
    EXPECT_EQ(s2->quest, quest);
    EXPECT_TRUE(rival1->steps.empty());
    EXPECT_TRUE(rival2->steps.empty());
    EXPECT_EQ(s4->quest, nullptr);
    EXPECT_EQ(orphan->quest, nullptr);
    // A second pass finds every step taken.
    Quest::CollectAllSteps(level.scene);
    EXPECT_EQ(quest->steps.size(), 3u);
}

// Quests and linkers enter their lists when they are constructed, without any call from here.
TEST(QuestStep, ResetListsForgetsEveryQuestAndLinker) {
    Quest quest;
    QuestLinker linker;
    EXPECT_EQ(Quest::quests.Items(), (std::vector<Quest*>{&quest}));
    EXPECT_EQ(QuestLinker::linkers.Items(), (std::vector<QuestLinker*>{&linker}));
    // Both objects are still alive and are destroyed after this, so their destructors have to cope
    // with not being in the lists any more.
    QuestStep::ResetLists();
    EXPECT_EQ(Quest::quests.size(), 0u);
    EXPECT_EQ(QuestLinker::linkers.size(), 0u);
}

namespace {

using definition_level::Keys;

// The numbers are the test level's own and only have to differ from each other. AddType ties each
// to a class name, and the records below refer to it.
constexpr int StepType = 20, ConditionType = 21, CounterType = 22, CollectionType = 23,
              ItemType = 24, EntryType = 25;

// The argument order is start value, kind of comparison, target. The icon is the same for all, and
// the loading test looks for it.
Keys Counter(int32_t initial, int32_t kind, int32_t success) {
    return Keys()
        .Int("initialValue", initial)
        .Int("condition", kind)
        .Int("successValue", success)
        .Int("icon", 4);
}

Keys Wanted(int32_t itemId, int32_t count) {
    return Keys().Link("item", itemId).Int("count", count);
}

// What the steps ask of the game, counted.
struct SaveCalls {
    // Static, because the hooks are lambdas without captures and have no object to count in.
    static inline int progress = 0, request = 0, hidden = 0;
    static void Install() {
        // The counts live on between tests, so each installation starts them at zero.
        progress = request = hidden = 0;
        Quest::gameHooks = {};
        Quest::gameHooks.requestProgressSave = [] { ++progress; };
        Quest::gameHooks.requestSave = [] { ++request; };
        Quest::gameHooks.saveHiddenQuests = [] { ++hidden; };
        // Every step of the game lasts one second here, so times in milliseconds can be counted in
        // calls: 3000 is three draws.
        Quest::gameHooks.stepMs = [] { return 1000; };
    }
};

// Steps, their parts and quests made in code, with the services they reach.
class StepFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QuestStep::ResetLists();
        Quest::runningMainQuest = nullptr;
        SaveCalls::Install();
    }
    void TearDown() override {
        Quest::gameHooks = {};
        Quest::runningMainQuest = nullptr;
        // Drops a services object that a test installed, so the next test does not send its events
        // there.
        QuestServices::Install(nullptr);
    }

    Quest* MakeQuest(int32_t type) {
        quests.push_back(std::make_unique<Quest>());
        quests.back()->type = type;
        return quests.back().get();
    }
    QuestStep* MakeStep(Quest* quest, const char* name = "Step") {
        names.push_back(std::make_unique<PooledString>(name));
        steps.push_back(std::make_unique<QuestStep>());
        QuestStep* step = steps.back().get();
        step->SetName(names.back().get());
        // Hooks bound to the step keep the events it fires, which Fired reads back.
        step->scriptHooks = std::make_unique<EntityScriptHooks>(nullptr);
        step->scriptHooks->Bind(step);
        if (quest) {
            step->quest = quest;
            quest->steps.push_back(step);
        }
        return step;
    }
    QuestStepCondition* AddCondition(QuestStep* step,
                                     const std::vector<std::array<int32_t, 3>>& counterSpecs) {
        conditions.push_back(std::make_unique<QuestStepCondition>());
        QuestStepCondition* condition = conditions.back().get();
        condition->scriptHooks = std::make_unique<EntityScriptHooks>(nullptr);
        condition->scriptHooks->Bind(condition);
        // Each triple is start value, kind and target. {0, 3, 5} starts at 0 and holds once the
        // value is at least 5; {0, 0, 0} holds only while the value is exactly 0.
        for (const auto& [initial, kind, success] : counterSpecs) {
            counters.push_back(std::make_unique<QuestStepCounter>());
            QuestStepCounter* counter = counters.back().get();
            // Current and initial value start out equal; a test that wants to see a reset has to
            // move the current one away first.
            counter->initialValue = counter->value = initial;
            counter->condition = kind;
            counter->successValue = success;
            condition->counters.push_back(counter);
        }
        step->conditions.push_back(condition);
        return condition;
    }
    ItemDef* MakeItem(int32_t trackingId) {
        items.push_back(std::make_unique<ItemDef>());
        items.back()->itemType = ItemDef::TypeAmmunition; // using it takes units off
        items.back()->amount = 1;                         // one unit per add
        // The tracking id and the category text come back as values of the tracking event, which
        // is how a test recognises the item there.
        items.back()->trackingId = trackingId;
        items.back()->categoryText = 14632;
        inventory.RegisterItem(items.back().get());
        return items.back().get();
    }
    QuestStepCollection* AddCollection(QuestStep* step,
                                       const std::vector<std::pair<ItemDef*, int32_t>>& wanted) {
        collections.push_back(std::make_unique<QuestStepCollection>());
        QuestStepCollection* collection = collections.back().get();
        collection->scriptHooks = std::make_unique<EntityScriptHooks>(nullptr);
        collection->scriptHooks->Bind(collection);
        for (const auto& [item, count] : wanted) {
            // Items and counts are two lists matched by index and must grow together. A null item
            // keeps its place with its count.
            collection->items.push_back(item);
            collection->counts.push_back(count);
        }
        step->collection = collection;
        return collection;
    }
    // Gives the event numbers in the order fired. The hooks are not cleared, so a later call
    // returns the earlier events too.
    static std::vector<int32_t> Fired(const EntityScriptHooks* hooks) {
        std::vector<int32_t> events;
        for (const auto& fired : hooks->GetFired()) events.push_back(fired.event);
        return events;
    }

    Inventory inventory;
    std::vector<std::unique_ptr<PooledString>> names;
    std::vector<std::unique_ptr<ItemDef>> items;
    std::vector<std::unique_ptr<QuestStepCounter>> counters;
    std::vector<std::unique_ptr<QuestStepCondition>> conditions;
    std::vector<std::unique_ptr<QuestStepCollection>> collections;
    std::vector<std::unique_ptr<Quest>> quests;
    // The steps are destroyed before the quests, conditions and collections they point to, and the
    // inventory goes last of all. A test that wants another order has to bring it about itself.
    std::vector<std::unique_ptr<QuestStep>> steps;
};

// The condition type decides what is read: 0 takes the conditions, 1 the collection, anything else
// neither, whatever lists the data holds.
TEST(QuestStepLoading, StepsReadTheirConditionsCountersAndCollectionFromTheLevel) {
    QuestStep::ResetLists();
    definition_level::DefinitionLevel level;
    level.AddType(StepType, "QuestStep");
    level.AddType(ConditionType, "QuestStepCondition");
    level.AddType(CounterType, "QuestStepCounter");
    level.AddType(CollectionType, "QuestStepCollection");
    level.AddType(ItemType, "ItemDef");
    level.AddType(EntryType, "SoundList");
    level.Add(ItemType, 30, "Feather", Keys());
    // Links to step 11, which is added after it, so links must resolve whatever the order of the
    // objects. The second condition is empty on purpose: it has to stay as a condition with no
    // counters.
    level.Add(StepType, 10, "Hunt",
              Keys()
                  .Int("conditionType", 0)
                  .Embedded("CONDITIONS", ConditionType,
                            {Keys().Embedded("counters", CounterType,
                                             {Counter(2, 3, 5), Counter(0, 0, 0)}),
                             Keys()})
                  .Int("pathFinding", 1)
                  .Int("showNotify", 1)
                  .Int("ShowObjetiveInQuestJournal", 1)
                  .Link("location", 30)
                  .Link("prevQuestStep", 11));
    // One wanted item exists; id 999 belongs to nothing in the level and has to load as a null
    // item that keeps its place beside its count.
    level.Add(StepType, 11, "Gather",
              Keys()
                  .Int("conditionType", 1)
                  .Embedded("collections", CollectionType,
                            {Keys().Embedded("items", EntryType, {Wanted(30, 2), Wanted(999, 0)})})
                  // Ignored: a collection step has no conditions.
                  .Embedded("conditions", ConditionType, {Keys()}));
    level.Add(StepType, 12, "Neither",
              Keys().Int("conditionType", 7).Embedded("conditions", ConditionType, {Keys()}));
    // The type asks for conditions but the data has no list, which gives a step with none and not
    // a failed load.
    level.Add(StepType, 13, "Bare", Keys().Int("conditionType", 0));
    World world;
    ASSERT_TRUE(level.LoadInto(world));
    auto* hunt = definition_level::Find<QuestStep>(world, 10);
    auto* gather = definition_level::Find<QuestStep>(world, 11);
    auto* neither = definition_level::Find<QuestStep>(world, 12);
    auto* bare = definition_level::Find<QuestStep>(world, 13);
    auto* feather = definition_level::Find<ItemDef>(world, 30);
    // The pointers are dereferenced from here on, so a missing object has to end the test.
    ASSERT_TRUE(hunt && gather && neither && bare && feather);

    ASSERT_EQ(hunt->GetConditionCount(), 2);
    // A condition has no name of its own in the data; it is made from the step's name and the
    // condition's index.
    EXPECT_STREQ(hunt->GetCondition(0)->GetName()->c_str(), "Hunt_condition_0");
    EXPECT_STREQ(hunt->GetCondition(1)->GetName()->c_str(), "Hunt_condition_1");
    ASSERT_EQ(hunt->GetCondition(0)->GetCounterCount(), 2);
    const QuestStepCounter* first = hunt->GetCondition(0)->GetCounter(0);
    // A freshly loaded counter stands at its initial value, as if it had just been reset.
    EXPECT_EQ(first->value, 2);
    EXPECT_EQ(first->initialValue, 2);
    EXPECT_EQ(first->condition, QuestStepCounter::GreaterOrEqual);
    EXPECT_EQ(first->successValue, 5);
    EXPECT_EQ(first->icon, 4);
    EXPECT_EQ(hunt->GetCondition(1)->GetCounterCount(), 0);
    EXPECT_EQ(hunt->collection, nullptr);
    EXPECT_TRUE(hunt->pathFinding && hunt->showNotify && hunt->showInJournal);
    EXPECT_EQ(hunt->location, feather);
    EXPECT_EQ(hunt->prevQuestStep, gather);
    EXPECT_EQ(hunt->objectiveTextID, -1) << "no text table";

    ASSERT_NE(gather->collection, nullptr);
    EXPECT_EQ(gather->GetConditionCount(), 0);
    // The unresolved item is kept as null, so that index 1 still pairs with the count 0 in the
    // next check.
    EXPECT_EQ(gather->collection->items, (std::vector<ItemDef*>{feather, nullptr}));
    EXPECT_EQ(gather->collection->counts, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(neither->GetConditionCount(), 0);
    EXPECT_EQ(neither->collection, nullptr);
    EXPECT_EQ(bare->GetConditionCount(), 0);
    // The step's parts outlive the loading pass: its properties are not pruned.
    world.FinishAllObjects();
    EXPECT_EQ(hunt->GetCondition(0)->GetCounter(0)->successValue, 5);
    // The registry keeps the order in which the steps were loaded, and all four are in it whether
    // or not they have conditions.
    EXPECT_EQ(QuestStep::Registry(), (std::vector<QuestStep*>{hunt, gather, neither, bare}));
}

// Each kind is tried with a value that holds and one that does not, mostly right at the limit.
// Numbers outside 0 to 5 hold for nothing: 6 and -1 fail even when value and target are equal.
TEST(QuestStepCounter, EachComparisonKindHoldsOnlyWhereItShould) {
    const struct {
        int32_t kind, value, success;
        bool satisfied;
    } cases[] = {
        {0, 5, 5, true},  {0, 4, 5, false}, {1, 4, 5, true},  {1, 5, 5, false},  {2, 6, 5, true},
        {2, 5, 5, false}, {3, 5, 5, true},  {3, 4, 5, false}, {4, 0, 0, false},  {4, -1, 0, true},
        {5, 5, 5, true},  {5, 6, 5, false}, {6, 5, 5, false}, {-1, 5, 5, false},
    };
    for (const auto& c : cases) {
        QuestStepCounter counter;
        counter.condition = c.kind;
        counter.successValue = c.success;
        counter.value = c.value;
        EXPECT_EQ(counter.IsSatisfied(), c.satisfied) << c.kind << " " << c.value;
    }
    // Counting wraps at the 32-bit limits instead of overflowing.
    QuestStepCounter counter;
    counter.condition = QuestStepCounter::Less;
    counter.value = INT32_MAX;
    // Add returns whether the comparison holds afterwards. One more than INT32_MAX becomes
    // INT32_MIN, which is below the default target, so Less is met.
    EXPECT_TRUE(counter.Add(1));
    EXPECT_EQ(counter.value, INT32_MIN);
}

TEST_F(StepFixture, ConditionsPlayTheirSoundAndSucceedOnlyWhileEveryCounterHolds) {
    SoundManager sounds;
    PlayedSounds played(sounds);
    QuestStep* step = MakeStep(MakeQuest(Quest::TypeOffered));
    QuestStepCondition* condition = AddCondition(step, {{0, 3, 5}, {0, 0, 0}});
    // The first counter goes from 0 to 5 and meets its target while the second still stands at 0
    // as required, so the whole condition succeeds: the finish sound and one success event.
    EXPECT_TRUE(condition->Modify(0, 5));
    // The second counter leaves 0 and stops holding, which undoes the success of the whole. The
    // change still counts and gets the counting sound.
    EXPECT_FALSE(condition->Modify(1, 1));
    // An index that does not exist, above or below the range, plays no sound and fires no event;
    // the lists checked next have no entry for it.
    EXPECT_FALSE(condition->Modify(2, 1)) << "no such counter";
    EXPECT_FALSE(condition->Modify(-1, 1));
    EXPECT_EQ(played.Labels(), (std::vector<std::string>{QuestStepCondition::FinishSound,
                                                         QuestStepCondition::CountingSound}));
    EXPECT_EQ(Fired(condition->scriptHooks.get()),
              (std::vector<int32_t>{QuestStepCondition::OnConditionSuccessEvent}));
    EXPECT_EQ(condition->GetCounterValue(1), 1);
    EXPECT_EQ(condition->GetCounterValue(2), 0);
}

TEST_F(StepFixture, ActivationStartsTheQuestResetsTheCountersAndShowsTheObjective) {
    // Neither object is handed to the step, which finds them by itself, so both have to exist
    // before it is activated.
    Minimap map;
    HudNotificationQueue notes;
    // Starts without a route, so the active route checked below can only come from the step.
    map.ClearQuestRoute();
    Quest* quest = MakeQuest(Quest::TypeOffered);
    QuestStep* step = MakeStep(quest);
    AddCondition(step, {{3, 0, 9}});
    // Moved away from its initial 3, so that the reset on activation can be seen.
    step->SetCounterValue(0, 0, 8);
    step->showNotify = true;
    step->objectiveTextID = 77;
    step->pathFinding = true;
    WorldObject place;
    place.SetTransform(Vec3{1, 2, 3}, Entity::IdentityRotation, Entity::UnitScale);
    step->location = &place;

    step->Activate();
    EXPECT_EQ(step->state, QuestStep::StateActive);
    EXPECT_EQ(step->GetCounter(0, 0), 3);
    // Activating a step also starts a quest that was not running, and a quest of the offered type
    // becomes the running main quest by it.
    EXPECT_EQ(quest->state, Quest::StateRunning);
    EXPECT_EQ(Quest::runningMainQuest, quest);
    EXPECT_TRUE(map.questRouteActive);
    EXPECT_EQ(map.questRouteTarget.z, 3.0f);
    EXPECT_EQ(Fired(step->scriptHooks.get()), (std::vector<int32_t>{QuestStep::OnEnableEvent}));
    // The queue needs one update before a notification pushed to it can be the current one.
    notes.Update(1);
    ASSERT_NE(notes.GetCurrent(), nullptr);
    EXPECT_EQ(notes.GetCurrent()->textId, 77);
    EXPECT_EQ(notes.GetCurrent()->kind, HudNotificationQueue::Objective);

    // Only an inactive step activates.
    step->SetCounterValue(0, 0, 8);
    // The step is active already, so this does nothing: the counter keeps its 8 and no second
    // enable event is fired.
    step->Activate();
    EXPECT_EQ(step->GetCounter(0, 0), 8);
    EXPECT_EQ(step->scriptHooks->GetFired().size(), 1u);
    // The end of the quest puts the step back to its starting point, inactive and with the counter
    // at 3, so that it can be activated again.
    step->OnQuestFinished();
    EXPECT_EQ(step->state, QuestStep::StateInactive);
    EXPECT_EQ(step->GetCounter(0, 0), 3);
}

TEST_F(StepFixture, StepVariablesCountOnlyWhileTheQuestRunsAndDoneStepsKeepCounting) {
    Minimap map;
    Quest* quest = MakeQuest(Quest::TypeStepByProximity);
    QuestStep* step = MakeStep(quest);
    AddCondition(step, {{0, 3, 2}});
    step->pathFinding = true;
    // Sets up a route by hand, as the step is made active without Activate and would otherwise
    // have none to clear.
    map.SetRouteTarget(Vec3{});

    // Not running: nothing counts, but a hidden quest's progress is still saved.
    step->state = QuestStep::StateActive;
    step->ModStepVar(0, 0, 5);
    EXPECT_EQ(step->GetCounter(0, 0), 0);
    EXPECT_EQ(SaveCalls::progress, 1);

    quest->state = Quest::StateRunning;
    // The counter reaches 1 of the 2 it needs, so the step stays active and the route stays on the
    // map.
    step->ModStepVar(0, 0, 1);
    EXPECT_EQ(step->state, QuestStep::StateActive);
    EXPECT_TRUE(map.questRouteActive);
    // At 2 the condition holds: the step is done and its route is taken off the map.
    step->ModStepVar(0, 0, 1);
    EXPECT_EQ(step->state, QuestStep::StateDone);
    EXPECT_FALSE(map.questRouteActive);
    step->ModStepVar(0, 0, 1);
    EXPECT_EQ(step->GetCounter(0, 0), 3);
    EXPECT_EQ(step->state, QuestStep::StateDone);
    using E = QuestStep;
    // Three counted changes give three modification events. The report follows whenever the
    // condition holds after a change, so it comes with the second and third, the latter on a step
    // that was already done.
    EXPECT_EQ(Fired(step->scriptHooks.get()),
              (std::vector<int32_t>{E::OnStepVarModEvent, E::OnStepVarModEvent, E::OnReportEvent,
                                    E::OnStepVarModEvent, E::OnReportEvent}));
    // Out of range changes nothing.
    step->ModStepVar(1, 0, 1);
    step->ModStepVar(0, 1, 1);
    EXPECT_EQ(step->GetCounter(1, 0), 0);
    EXPECT_EQ(step->GetCounter(0, 0), 3);
    // With a main quest running the hidden quests' file is written at once instead.
    EXPECT_EQ(SaveCalls::hidden, 0);
    Quest main;
    Quest::runningMainQuest = &main;
    step->ModStepVar(0, 0, 1);
    EXPECT_EQ(SaveCalls::hidden, 1);
    // Six calls came without a main quest: one before the quest ran, three that counted and two
    // out of range. Each asked for a save, even those that changed nothing. The seventh, with a
    // main quest, went to the other hook instead.
    EXPECT_EQ(SaveCalls::progress, 6);
}

// Only active steps of a main quest with showNotify set take a turn. The quiet step lacks the flag
// and the hidden quest's step is of the wrong type, so neither may use up an interval.
TEST_F(StepFixture, RemindersShowEachObjectiveInTurnWithAGapAfterTheLast) {
    HudNotificationQueue notes;
    Quest* main = MakeQuest(Quest::TypeOffered);
    Quest* hidden = MakeQuest(Quest::TypeByProximity);
    QuestStep* first = MakeStep(main);
    MakeStep(hidden)->state = QuestStep::StateActive; // not a main quest's step
    QuestStep* quiet = MakeStep(main);
    QuestStep* second = MakeStep(main);
    for (QuestStep* step : {first, quiet, second}) step->state = QuestStep::StateActive;
    first->showNotify = second->showNotify = true;
    first->objectiveTextID = 101;
    second->objectiveTextID = 102;
    // The elapsed time and the place in the turn are kept between calls, so they are started over
    // before the test counts on them.
    QuestStep::UpdateObjectiveReminder(0, true);

    // The text shown by each 25000 ms of steps, 0 for none.
    auto next = [&notes] {
        // After 24 steps of 1000 ms nothing may show yet; the 25th call completes the 25000 ms and
        // brings the text.
        for (int i = 0; i < 24; ++i) QuestStep::UpdateObjectiveReminder(1000, false);
        notes.Update(1);
        EXPECT_EQ(notes.GetCurrent(), nullptr) << "too early";
        QuestStep::UpdateObjectiveReminder(1000, false);
        notes.Update(1);
        const int shown = notes.GetCurrent() ? notes.GetCurrent()->textId : 0;
        // Takes the shown text away. Time stands still while a notification is on screen, so
        // without this the next round would never come due.
        notes.Reset();
        return shown;
    };
    // Both objectives come in turn, then one whole interval stays empty before the round begins
    // again.
    EXPECT_EQ(next(), 101);
    EXPECT_EQ(next(), 102);
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 101);

    // No time passes while a notification shows.
    notes.PushId(HudNotificationQueue::Message, 5, 0);
    notes.Update(1);
    // These 30000 ms would be more than a full interval. None of it may count, so the next text
    // still takes all of its 25000 ms, and the turn has not moved on.
    for (int i = 0; i < 30; ++i) QuestStep::UpdateObjectiveReminder(1000, false);
    notes.Reset();
    EXPECT_EQ(next(), 102);
}

// One earlier counter is remembered behind the current one. When a timed counter runs out, the
// earlier one takes its place and the slot behind it is empty again.
TEST_F(StepFixture, ATimedCounterGivesWayToTheOneBeforeIt) {
    QuestStep* step = MakeStep(MakeQuest(Quest::TypeOffered));
    QuestStep* other = MakeStep(MakeQuest(Quest::TypeOffered));
    // The last argument is the time in milliseconds, and 0 means no limit.
    ShowQuestCounter(step, 0, 0, 5, 0);
    ShowQuestCounter(other, 1, 2, 6, 3000);
    // 2000 of the 3000 ms have passed after two draws, so the timed counter is still there; the
    // third draw ends it.
    for (int i = 0; i < 2; ++i) DrawQuestCounter();
    EXPECT_EQ(GetQuestCounter().step, other);
    DrawQuestCounter();
    EXPECT_EQ(GetQuestCounter().step, step);
    EXPECT_EQ(GetQuestCounter().labelTextId, 5);
    EXPECT_EQ(GetPreviousQuestCounter().step, nullptr);
    // Untimed, it stays.
    for (int i = 0; i < 10; ++i) DrawQuestCounter();
    EXPECT_EQ(GetQuestCounter().step, step);
    // Showing a null step is the way to clear the counter.
    ShowQuestCounter(nullptr, -1, -1, -1, -1);
    EXPECT_EQ(GetQuestCounter().step, nullptr);
}

TEST_F(StepFixture, TheCounterTextShowsTheTargetOnceReached) {
    TempDir dir;
    TextPackWriter pack(1);
    // The format takes the label, the number reached and the target, in that order.
    pack.SetText(0, 748, "%s %d/%d");
    pack.SetText(0, 9, "Wolves");
    pack.SetText(0, 10, "Pelt");
    ASSERT_TRUE(pack.Save(dir.File("texts")));
    TextTable table;
    table.SetPackName(dir.File("texts").c_str());
    ASSERT_TRUE(table.Load(0));

    QuestStep* step = MakeStep(MakeQuest(Quest::TypeOffered));
    AddCondition(step, {{0, 3, 5}});
    std::string text;
    // Starts as true, so the first case, which is not reached, proves that the flag is written in
    // both directions.
    bool reached = true;
    const struct {
        int32_t value;
        const char* text;
        bool reached;
    } cases[] = {{3, "Wolves 3/5", false}, {7, "Wolves 5/5", true}, {5, "Wolves 5/5", true}};
    // A value past the target is shown as the target: 7 of 5 gives 5/5. The flag is set from the
    // target on.
    for (const auto& c : cases) {
        step->SetCounterValue(0, 0, c.value);
        EXPECT_TRUE(FormatQuestCounter({step, 9, 0, 0, 0}, text, reached));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(reached, c.reached);
    }

    QuestStep* gather = MakeStep(MakeQuest(Quest::TypeOffered));
    ItemDef* pelt = MakeItem(1);
    pelt->texts[ItemDef::NameText] = 10;
    ItemDef* horn = MakeItem(2);
    QuestStepCollection* wanted = AddCollection(gather, {{horn, 1}, {pelt, 3}});
    Give(inventory, pelt, 4);
    // With no condition or counter named, the step's collection is used. The text is the last
    // item's, and its count is not held down to the target: 4/3. The flag needs all items, so the
    // missing horn keeps it false although the pelts suffice.
    EXPECT_TRUE(FormatQuestCounter({gather, -1, -1, -1, 0}, text, reached));
    EXPECT_EQ(text, "Pelt 4/3") << "the last item's line";
    EXPECT_FALSE(reached) << "no horn";
    Give(inventory, horn, 1);
    EXPECT_TRUE(FormatQuestCounter({gather, -1, -1, -1, 0}, text, reached));
    EXPECT_TRUE(reached);
    // Both lists are emptied together, because an item and its count are paired by index.
    wanted->items.clear();
    wanted->counts.clear();
    EXPECT_FALSE(FormatQuestCounter({gather, -1, -1, -1, 0}, text, reached));
    EXPECT_TRUE(reached) << "an empty collection is reached and shows no text";

    // A format with other conversions is refused.
    TextPackWriter bad(1);
    // The text has the right number of conversions but not the right kinds. In printf terms %n
    // stores through a pointer, while the value passed in that place is the label.
    bad.SetText(0, 748, "%n %d/%d");
    ASSERT_TRUE(bad.Save(dir.File("bad")));
    // The formatting function is given no table, so the one loaded last has to be the one it
    // reads.
    TextTable badTable;
    badTable.SetPackName(dir.File("bad").c_str());
    ASSERT_TRUE(badTable.Load(0));
    EXPECT_FALSE(FormatQuestCounter({step, 9, 0, 0, 0}, text, reached));
}

// The ordinary HUD uses record 25 and the alternate one record 26, so 27 records are needed for
// both to exist.
TEST(QuestCounterBox, TheAlternateHudMovesTheCounterRightAndEveryWordIsHalved) {
    LayoutWriter writer;
    for (int i = 0; i < 27; ++i) writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
    // Odd numbers show the rounding: 101, 51, 201 and 41 halve to 50, 25, 100 and 20.
    writer.Get(25) = {InterfaceLevel::SpriteRecord, 101, 51, {201, 41}};
    writer.Get(26) = {InterfaceLevel::SpriteRecord, 300, -7, {99, 60}};
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui_level1.level"));
    InterfaceLevel hud;
    ASSERT_TRUE(hud.Parse(stream));
    const QuestCounterBox left = QuestCounterBoxOf(hud, false);
    EXPECT_EQ(std::vector<int32_t>({left.x, left.y, left.width, left.height, left.anchor}),
              std::vector<int32_t>({50, 25, 100, 20, 0}));
    const QuestCounterBox right = QuestCounterBoxOf(hud, true);
    // On this side x is the right edge of the record, 300 / 2 + 99 / 2 = 150 + 49 = 199. Halving
    // rounds toward zero, so -7 gives -3 and not -4.
    EXPECT_EQ(std::vector<int32_t>({right.x, right.y, right.width, right.height, right.anchor}),
              std::vector<int32_t>({150 + 49, -3, 49, 30, 8}));
}

// Records the tracking events the steps send.
struct TrackingRecorder : QuestServices {
    void SendTrackingEvent(int32_t type, const std::vector<int32_t>& values) override {
        events.push_back({type, values});
    }
    std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
};

// Follows one collection step through a whole quest: partly filled, done, reopened when items are
// used, and emptied at the end. A second active step, whose quest has no linker, runs beside it to
// show what must stay unaffected.
TEST_F(StepFixture, CollectionsFollowTheInventoryAndAnUndoneStepResetsItsSuccessors) {
    auto owned = std::make_unique<TrackingRecorder>();
    // The services take over ownership, so this plain pointer is kept to read the events; it is
    // valid until TearDown removes them.
    TrackingRecorder* tracking = owned.get();
    QuestServices::Install(std::move(owned));
    Quest* quest = MakeQuest(Quest::TypeByProximity);
    QuestLinker linker;
    linker.trackingId = 40;
    quest->linker = &linker;
    ItemDef* pelt = MakeItem(7);
    ItemDef* stray = MakeItem(8);
    QuestStep* gather = MakeStep(quest, "Gather");
    // The null item wants 0 units. It must neither keep the collection from completing nor add to
    // the total, which stays at 3.
    QuestStepCollection* collection = AddCollection(gather, {{pelt, 3}, {nullptr, 0}});
    QuestStep* after = MakeStep(quest, "After");
    after->prevQuestStep = gather;
    QuestStep* unrelated = MakeStep(quest, "Unrelated");
    // Its quest is of the offered type, so activating this step makes it the running main quest,
    // and that decides how the hidden quest's progress is saved below.
    QuestStep* other = MakeStep(MakeQuest(Quest::TypeOffered), "Other");
    AddCollection(other, {{stray, 1}});

    gather->Activate();
    other->Activate();
    EXPECT_EQ(QuestStep::ActiveCollectionSteps(), (std::vector<QuestStep*>{gather, other}));
    EXPECT_EQ(linker.progressTotal, 3);
    EXPECT_EQ(linker.progressDone, 0);
    EXPECT_TRUE(QuestStep::IsItemWanted(pelt));
    EXPECT_FALSE(QuestStep::IsItemWanted(MakeItem(9)));

    tracking->events.clear(); // the quest's start
    // The activations may have saved already, so the check below compares against this number and
    // not against zero.
    const int hiddenSaves = SaveCalls::hidden;
    Give(inventory, pelt, 2);
    QuestStep::CheckCollections(pelt);
    EXPECT_EQ(gather->state, QuestStep::StateActive);
    EXPECT_EQ(linker.progressDone, 2);
    // One event per active step whose quest has a linker.
    ASSERT_EQ(tracking->events.size(), 1u);
    EXPECT_EQ(tracking->events[0].first, QuestStep::WantedItemEvent);
    // The linker's tracking id 40 comes first and the item's 7 second; the category text given by
    // MakeItem is last.
    EXPECT_EQ(tracking->events[0].second, (std::vector<int32_t>{40, 7, 2, 14632}));
    // The hidden quest's progress is saved: at once, as a main quest runs.
    EXPECT_EQ(SaveCalls::hidden, hiddenSaves + 1);
    Quest::runningMainQuest = nullptr;
    // A null item checks the collections without reporting a find, so progress is saved but no
    // tracking event is sent.
    QuestStep::CheckCollections(nullptr);
    EXPECT_EQ(SaveCalls::request, 1) << "deferred, without the save flag";
    EXPECT_EQ(tracking->events.size(), 1u) << "no item, no event";

    // Four pelts are held now, but the linker's progress stops at the three that are wanted.
    Give(inventory, pelt, 2);
    QuestStep::CheckCollections(pelt);
    EXPECT_EQ(gather->state, QuestStep::StateDone);
    EXPECT_EQ(linker.progressDone, 3);
    EXPECT_EQ(Fired(collection->scriptHooks.get()),
              (std::vector<int32_t>{QuestStepCollection::OnConditionSuccessEvent}));
    // The states are set directly, so both steps count as active without the other effects of
    // Activate.
    after->state = QuestStep::StateActive;
    unrelated->state = QuestStep::StateActive;

    // Still enough after one is used: nothing changes.
    inventory.UseItem(pelt, 1);
    QuestStep::RecheckCollections();
    EXPECT_EQ(gather->state, QuestStep::StateDone);
    // Use leaves 4 - 1 = 3 pelts the first time, which is still enough, and 2 now, which is not.
    // The step becomes active again, and the step that names it as its predecessor falls back to
    // inactive; the unrelated one in the same quest does not.
    inventory.UseItem(pelt, 1);
    QuestStep::RecheckCollections();
    EXPECT_EQ(gather->state, QuestStep::StateActive);
    EXPECT_EQ(after->state, QuestStep::StateInactive);
    EXPECT_EQ(unrelated->state, QuestStep::StateActive);
    // The reopened step now stands behind the other one: it was put in the list anew, at the end.
    EXPECT_EQ(QuestStep::ActiveCollectionSteps(), (std::vector<QuestStep*>{other, gather}));

    // The quest's end uses the items up, as many as there are.
    gather->OnQuestFinished();
    // The collection wants three and two are left. Taking what there is counts as enough and does
    // not fail.
    EXPECT_EQ(inventory.GetItemCount(pelt), 0);
    EXPECT_EQ(QuestStep::ActiveCollectionSteps(), (std::vector<QuestStep*>{other}));
    EXPECT_FALSE(QuestStep::IsItemWanted(pelt));
}

// Other objects refer to a step by plain pointers, so its destructor has to find and clear them
// all. The test sets every kind of reference before the step goes.
TEST_F(StepFixture, AStepThatGoesLeavesEveryListThatHeldIt) {
    Quest* quest = MakeQuest(Quest::TypeOffered);
    QuestStep* kept = MakeStep(quest, "Kept");
    // Held outside the fixture's list, so it can be destroyed in mid-test. It is given no name and
    // no script hooks, so activation has to work without them.
    auto going = std::make_unique<QuestStep>();
    going->quest = quest;
    quest->steps.push_back(going.get());
    quest->initialStep = quest->currentStep = going.get();
    kept->prevQuestStep = going.get();
    AddCollection(going.get(), {});
    going->Activate();
    AddCollection(kept, {});
    kept->Activate();
    ShowQuestCounter(going.get(), -1, -1, -1, 0);
    ShowQuestCounter(kept, -1, -1, -1, 0);
    // The departing step is now the current counter and the kept one stands behind it, the case in
    // which the removal has to bring the earlier counter forward.
    ShowQuestCounter(going.get(), -1, -1, -1, 0);

    going.reset();
    EXPECT_EQ(QuestStep::Registry(), (std::vector<QuestStep*>{kept}));
    EXPECT_EQ(QuestStep::ActiveCollectionSteps(), (std::vector<QuestStep*>{kept}));
    EXPECT_EQ(quest->steps, (std::vector<QuestStep*>{kept}));
    EXPECT_EQ(quest->initialStep, nullptr);
    EXPECT_EQ(quest->currentStep, nullptr);
    EXPECT_EQ(kept->prevQuestStep, nullptr);
    EXPECT_EQ(GetQuestCounter().step, kept) << "the counter before it returns";
    EXPECT_EQ(GetPreviousQuestCounter().step, nullptr);
    // One more draw shows that nothing of the destroyed step is used afterwards.
    DrawQuestCounter();

    // A quest that goes first leaves its steps without one.
    quests.clear();
    EXPECT_EQ(kept->quest, nullptr);
}

} // namespace
