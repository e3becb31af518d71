// Chests in a level the World loads: the loot roll's bands, the presence roll, the lock puzzle
// through the game's hooks, the pay-out with its texts and tracking event, closing again out of
// the player's reach, the opened-chests achievement, and chests whose template is missing or
// links objects of the wrong kind.
#include "game/objects/Chest.h"

#include "app/game/GameQuestServices.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/FloatingTextManager.h"
#include "gui/HudNotificationQueue.h"
#include "gui/TextRenderer.h"
#include "gui/menus/Popup.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/InstalledGameScreens.h"
#include "tests/support/TempDir.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using definition_level::DefinitionLevel;
using definition_level::Find;
using definition_level::Keys;

// Each number is an arbitrary type id that the constructor or Load ties to a class name in the
// level text. The loader goes by that name, so the values only have to differ from each other and
// from the other type ids of the level.
constexpr int ChestType = 11, ItemType = 12, LootType = 13;
// Object ids double as link targets: a chest names its template and a loot entry names its item by
// these numbers. 999, which one test links to, has to stay unused.
constexpr int32_t ChestId = 20, TemplateId = 21, RingId = 22, BootsId = 23, DecoId = 24;
constexpr int32_t RingTrackingId = 3701;

// The roll walks the chances in order and takes each one off f until the rest is below the current
// entry. The winning entry is not taken off, so the same rest also decides money: f 25 loses 10,
// and 15 is below 20 (second item) and strictly between 0 and 30 (money). Experience is tried only
// when money fails, on the rest less MoneyPercent.
TEST(ChestAwardTest, TheChancesThenTheHalfOpenMoneyAndExperienceBands) {
    // Chances 10 and 20, MoneyPercent 30, xpPercent 40: f lies in [0, 99].
    const std::vector<float> chances{10.0f, 20.0f};
    // The award reads as item index, money, experience, and index -1 means that no item was hit.
    const struct {
        int32_t f;
        ChestAward award;
    } cases[] = {
        {0, {0, false, false}},   // the first item, and f 0 gives nothing more
        {5, {0, true, false}},    // the first item and money
        {25, {1, true, false}},   // 15 left: the second item and money
        {30, {-1, false, false}}, // 20, then 0 at the second entry
        {45, {-1, true, false}},  // 15 left after both: money only
        {60, {-1, false, false}}, // 30 is MoneyPercent, and 30 - 30 is not above 0
        {61, {-1, false, true}},  // 31: experience only
        {99, {-1, false, true}},  // 69 - 30 = 39 is below 40
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "f = " << c.f);
        EXPECT_EQ(Chest::RollAward(c.f, chances, 30, 40), c.award);
    }
    // A fractional chance: 10.5 is passed at f 10 (not below 10.5 fails), and 11 - 10.5
    // truncates to 0.
    EXPECT_EQ(Chest::RollAward(10, {10.5f}, 30, 0), (ChestAward{0, true, false}));
    EXPECT_EQ(Chest::RollAward(11, {10.5f}, 30, 0), (ChestAward{}));
    // With no entries and both percentages 0 no band has any width, so the default award comes
    // back.
    EXPECT_EQ(Chest::RollAward(0, {}, 0, 0), (ChestAward{}));
}

// One entry for the "itemsLoot" list. A chance of 100 is certain to be picked when it comes first,
// because f never exceeds 99.
Keys Loot(int32_t item, double chance) {
    Keys entry;
    return entry.Link("Item", item).Float("Chance", chance);
}

// A template that is always present, pays nothing by default and rechecks after a second.
Keys Template() {
    // MinMoves, MaxMoves and Tries differ on purpose, so arguments passed to the puzzle hook in
    // the wrong order would show up.
    Keys keys;
    keys.Text("OpenedAnimation", "chest_opened")
        .Text("ClosedAnimation", "chest_closed")
        .Text("OpenAnimation", "chest_open")
        .Int("MinMoves", 4)
        .Int("MaxMoves", 9)
        .Int("Tries", 3)
        .Int("AvailableProbability", 100)
        .Int("RecheckTimer", 1000);
    // Everything that pays is zero here, so a test enables just the reward it examines by setting
    // the same key again before Load.
    for (const char* name : {"MoneyPercent", "MinMoneyAmount", "MaxMoneyAmount", "xpPercent",
                             "MinXpAmount", "MaxXpAmount"})
        keys.Int(name, 0);
    return keys;
}

// The constructor prepares item definitions, texts, tracking and hooks. Load then adds the
// template and the chest, and turns the level into a running world. Keys therefore have to be
// complete before Load, and each test calls Load once.
class ChestTest : public ::testing::Test {
protected:
    // Much of what is set up here is global (application path, quest services, chest hooks), so
    // whatever is installed has to be undone in the destructor or it would leak into the next
    // test.
    ChestTest() {
        level.AddType(ChestType, "Chest");
        level.AddType(ItemType, "ItemDef");
        level.AddType(LootType, "ItemLoot");
        Keys ring, boots;
        level.Add(ItemType, RingId, "Ring",
                  ring.Int("itemType", 0).Int("stackSize", 1).Int("trackingId", RingTrackingId));
        // Ammunition without rounds: the inventory never takes it.
        level.Add(ItemType, BootsId, "EmptyBox", boots.Int("itemType", 4).Int("amount", 0));
        level.Add(definition_level::ObjectType, DecoId, "Rock", Keys());
        // The pack has to be written before the table loads it. The two texts carry one integer
        // placeholder each, which the chest fills with the amount paid.
        TextPackWriter pack(1);
        pack.SetText(0, Chest::MoneyText, "+%d coins");
        pack.SetText(0, Chest::ExperienceText, "+%d xp");
        EXPECT_TRUE(pack.Save(dir.File("texts")));
        texts.SetPackName(PooledString(dir.File("texts").c_str()));
        EXPECT_TRUE(texts.Load(0));
        SetApplicationPath(dir.Path());
        tracking = std::make_unique<tralo::TrackingManager>("2.4.1", 1851,
                                                            tralo::TRACKING_SERVER_PRODUCTION);
        // The first field is the event type, and the rest are parameter names handed out by
        // position. A value that is left out moves the following ones to an earlier name, which
        // the ring test relies on.
        tracking->ParseEventParameters("14225;item;kind;money;category");
        QuestServices::Install(std::make_unique<GameQuestServices>());
        Chest::gameHooks = {OpenPuzzle, PuzzleSolved};
        // The recorded puzzles and the solved flag are static and outlive a fixture, so each test
        // has to start by clearing them.
        puzzles.clear();
        solved = false;
        // A fixed seed makes the rolls repeat from run to run. This matters even at 100 percent,
        // because f 0 pays neither money nor experience.
        RandomSeed(7);
    }
    ~ChestTest() override {
        // Members are destroyed in reverse order, so the model goes before the world that owns the
        // chest. Without this call the chest would still hold a pointer to a destroyed model.
        if (modelOwner) modelOwner->SetModel(nullptr);
        world.SetPlayer(nullptr);
        Chest::gameHooks = {};
        QuestServices::Install(nullptr);
        tracking.reset();
        SetApplicationPath("");
    }

    // The chest at the origin with the template's keys; the player stands beside it.
    Chest* Load(const Keys& chestTemplate, int32_t templateLink = TemplateId) {
        // The template is stored under its own id whatever templateLink says. Passing another id
        // therefore leaves the template in the level but the chest without one.
        level.Add(definition_level::ObjectType + 100, TemplateId, "ChestTemplate", chestTemplate);
        Keys chest;
        chest.Link("ChestDef", templateLink).Int("DefaultEnabled", 1).Int("DefaultVisible", 1);
        level.Add(ChestType, ChestId, "Chest", chest, ", \"position\": [0, 0, 0]");
        level.AddType(definition_level::ObjectType + 100, "entity");
        // The classes have to be registered before the world loads, since the level refers to them
        // by name.
        RegisterBuiltinObjectClasses();
        // The stream reads from this buffer, so it has to stay alive until Load has returned.
        const std::vector<uint8_t> bytes = level.Bytes();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/w.bquarn"));
        EXPECT_TRUE(world.Load(stream));
        world.Init();
        // The player gets a position before the world knows about it, so the first update already
        // finds it one unit from the chest.
        player.SetTransform(Vec3{1, 0, 0}, Quat(), Vec3{1, 1, 1});
        world.SetPlayer(&player);
        // Level setup is split into steps that return true once done. Both loops have to run out,
        // in this order, before the chest is looked up and used.
        while (!world.InitLevelStep()) {
        }
        while (!world.FinishLevelStep()) {
        }
        return Find<Chest>(world, ChestId);
    }
    void StepAt(float x) {
        player.SetTransform(Vec3{x, 0, 0}, Quat(), Vec3{1, 1, 1});
        world.Update(true);
    }
    // Uses the chest and solves the puzzle: the next update opens it.
    void Open(Chest& chest) {
        // Interact only starts the puzzle; the result is read in the following update. The flag is
        // true for that single update, so a later Interact is not solved by accident.
        chest.Interact();
        solved = true;
        StepAt(1.0f);
        solved = false;
    }
    // A model of no mesh, so that the chest's animations play; taken back before the chest goes.
    void GiveModel(Chest& chest) {
        chest.SetModel(&model);
        // Remembered for the destructor, which has to detach the model while the chest still
        // exists.
        modelOwner = &chest;
    }
    std::vector<std::string> Events() const { return tracking->GetQueuedEvents(); }
    static Json::Value Parse(const std::string& text) {
        Json::Value root;
        Json::Reader reader;
        EXPECT_TRUE(reader.parse(text, root)) << text;
        return root;
    }

    // The order is maximum, minimum, tries, so the default template is recorded as 9, 4, 3.
    // Returning true reports that the puzzle did open.
    static bool OpenPuzzle(int32_t maxMoves, int32_t minMoves, int32_t tries) {
        puzzles.push_back({maxMoves, minMoves, tries});
        return true;
    }
    // The chest asks this in the update after Interact. False at that point counts as an abandoned
    // puzzle and sends the chest back to closed.
    static bool PuzzleSolved() { return solved; }
    // The hooks receive no fixture pointer, so what they record and answer has to be static.
    static inline std::vector<std::vector<int32_t>> puzzles;
    static inline bool solved = false;

    TempDir dir;
    TextTable texts;
    TextRenderer textRenderer;
    test_support::InstalledGameScreens screens;
    Popup popup;
    HudNotificationQueue notices;
    Player player;
    DefinitionLevel level;
    std::unique_ptr<tralo::TrackingManager> tracking;
    World world;
    // Declared after the world and so destroyed before it, which is why the destructor detaches it
    // first.
    AnimatedModelInstance model{nullptr};
    Chest* modelOwner = nullptr;
};

TEST_F(ChestTest, APuzzleSolvedOpensTheChestGivesTheItemAndQueuesItsTrackingEvent) {
    Keys keys = Template();
    keys.Embedded("itemsLoot", LootType, {Loot(RingId, 100.0)});
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetState(), Chest::StateClosed);
    GiveModel(*chest);
    ASSERT_NE(chest->GetCollisionBody(), nullptr);
    EXPECT_TRUE(chest->GetCollisionBody()->enabled);
    // The radius is kept squared: 4 means 2 units, so the player at distance 1 is inside.
    EXPECT_FLOAT_EQ(chest->radiusSq, 4.0f);
    StepAt(1.0f);
    EXPECT_EQ(player.currentInteraction, chest);

    // An abandoned puzzle returns the chest to closed; it can be tried again.
    chest->Interact();
    EXPECT_EQ(chest->GetState(), Chest::StatePuzzle);
    EXPECT_EQ(puzzles, (std::vector<std::vector<int32_t>>{{9, 4, 3}}));
    StepAt(1.0f);
    EXPECT_EQ(chest->GetState(), Chest::StateClosed);
    EXPECT_TRUE(Events().empty());

    Open(*chest);
    EXPECT_EQ(chest->GetState(), Chest::StateOpened);
    EXPECT_EQ(chest->GetAnimationName(), PooledString("chest_open"));
    EXPECT_FALSE(model.player->looping);
    // Once the opening has played out, the opened animation loops.
    StepAt(1.0f);
    EXPECT_EQ(chest->GetAnimationName(), PooledString("chest_open"));
    // The end of the clip is set by hand. The step before shows that the chest keeps the opening
    // animation until its player reports finished.
    model.player->finished = true;
    StepAt(1.0f);
    EXPECT_EQ(chest->GetAnimationName(), PooledString("chest_opened"));
    EXPECT_TRUE(model.player->looping);
    const auto* ring = Find<ItemDef>(world, RingId);
    EXPECT_EQ(Inventory::GetInstance()->GetItemCount(ring), 1);
    EXPECT_EQ(Inventory::GetInstance()->GetCoins(), 0);
    EXPECT_EQ(player.currentInteraction, nullptr);
    EXPECT_EQ(AchievementManager::GetInstance()->GetOpenedChests(), 1);

    ASSERT_EQ(Events().size(), 1u);
    const Json::Value event = Parse(Events()[0]);
    EXPECT_EQ(event["type"].asInt(), Chest::TrackingEventType);
    const Json::Value& data = event["data"];
    EXPECT_EQ(data["ver"].asString(), "2.4.1");
    // The money amount of 0 uses no name: the category takes the third.
    EXPECT_EQ(data["item"].asInt(), RingTrackingId);
    EXPECT_EQ(data["kind"].asInt(), Chest::TrackingChestValue);
    ASSERT_NE(ring, nullptr);
    // A category of 0 would prove nothing in the next comparison, because a missing value also
    // reads as 0.
    EXPECT_NE(ring->categoryText, 0);
    EXPECT_EQ(data["money"].asInt(), ring->categoryText);
    EXPECT_FALSE(data.isMember("category"));
}

TEST_F(ChestTest, MoneyFloatsItsTextAndNotifiesExperienceGoesToThePlayer) {
    Keys keys = Template();
    // Equal minimum and maximum fix the amount at 50, whatever the random number is.
    keys.Int("MoneyPercent", 100).Int("MinMoneyAmount", 50).Int("MaxMoneyAmount", 50);
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    Open(*chest);
    ASSERT_EQ(chest->GetState(), Chest::StateOpened);
    EXPECT_EQ(Inventory::GetInstance()->GetCoins(), 50);
    EXPECT_EQ(std::string(FloatingTextManager::GetInstance()->GetSlot(0).text.c_str()),
              "+50 coins");
    EXPECT_EQ(FloatingTextManager::GetInstance()->GetSlot(0).style, 4);
    // The notification may still be waiting or may already be on display, so both places are
    // counted and the sum has to be one.
    EXPECT_EQ(notices.GetPendingCount() + (notices.GetCurrent() ? 1 : 0), 1u);
    ASSERT_EQ(Events().size(), 1u);
    const Json::Value data = Parse(Events()[0])["data"];
    // No item: -1 for its tracking id and category.
    EXPECT_EQ(data["item"].asInt(), -1);
    EXPECT_EQ(data["kind"].asInt(), Chest::TrackingChestValue);
    // A money amount other than 0 takes its own name, so here the category lands under "category",
    // unlike in the ring's event.
    EXPECT_EQ(data["money"].asInt(), 50);
    EXPECT_EQ(data["category"].asInt(), -1);
}

TEST_F(ChestTest, ExperienceFloatsItsTextAndARefusedTextShowsTheBareNumber) {
    TextPackWriter pack(1);
    // Saving replaces the whole pack, so the money text has to be written again along with the
    // changed one.
    pack.SetText(0, Chest::MoneyText, "+%d coins");
    pack.SetText(0, Chest::ExperienceText, "%s xp"); // not a format of one integer
    ASSERT_TRUE(pack.Save(dir.File("texts")));
    ASSERT_TRUE(texts.Load(0));
    Keys keys = Template();
    keys.Int("xpPercent", 100).Int("MinXpAmount", 30).Int("MaxXpAmount", 30);
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    // Without a level table the experience itself does not show: the bonus pool that the
    // HUD-flagged gain draws on does.
    player.bonusXpPool = 100;
    Open(*chest);
    ASSERT_EQ(chest->GetState(), Chest::StateOpened);
    // The gain of 30 is drawn from the pool: 100 - 30 = 70.
    EXPECT_EQ(player.bonusXpPool, 70);
    EXPECT_EQ(std::string(FloatingTextManager::GetInstance()->GetSlot(0).text.c_str()), "30");
    EXPECT_EQ(FloatingTextManager::GetInstance()->GetSlot(0).style, 1);
    EXPECT_EQ(Inventory::GetInstance()->GetCoins(), 0);
}

TEST_F(ChestTest, AnOpenedChestClosesOnlyOnceTheRecheckTimeHasPassedAndThePlayerIsFar) {
    Chest* chest = Load(Template());
    ASSERT_NE(chest, nullptr);
    GiveModel(*chest);
    Open(*chest);
    ASSERT_EQ(chest->GetState(), Chest::StateOpened);
    // Near (141 units is within the reach of about 141.4), long past the recheck time.
    for (int i = 0; i < 100; ++i) StepAt(i % 2 ? 1.0f : 141.0f);
    EXPECT_EQ(chest->GetState(), Chest::StateOpened);
    StepAt(142.0f);
    // The template's probability of 100 matters here: the chest comes back as closed and not as
    // absent.
    EXPECT_EQ(chest->GetState(), Chest::StateClosed);
    EXPECT_EQ(chest->GetAnimationName(), PooledString("chest_closed"));
    EXPECT_EQ(chest->GetTimer(), 0);
}

TEST_F(ChestTest, ANeverAvailableChestStaysHiddenAndCannotBeUsed) {
    Keys keys = Template();
    // A recheck time of 0 removes the wait, so the steps at 200 are far enough and late enough for
    // a recheck, and a probability of 0 still has to keep the chest absent.
    keys.Int("AvailableProbability", 0).Int("RecheckTimer", 0);
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetState(), Chest::StateAbsent);
    EXPECT_TRUE(chest->GetFlags() & Entity::FlagHidden);
    EXPECT_FALSE(chest->GetCollisionBody()->enabled);
    for (float x : {200.0f, 1.0f, 200.0f, 1.0f}) {
        StepAt(x);
        EXPECT_EQ(player.currentInteraction, nullptr);
        EXPECT_EQ(chest->GetState(), Chest::StateAbsent);
    }
    // Showing an absent chest keeps it hidden.
    chest->SetHidden(false);
    EXPECT_TRUE(chest->GetFlags() & Entity::FlagHidden);
}

TEST_F(ChestTest, AHiddenChestIsInertAndShowingItBringsItBack) {
    Chest* chest = Load(Template());
    ASSERT_NE(chest, nullptr);
    chest->SetHidden(true);
    EXPECT_FALSE(chest->IsActive());
    EXPECT_FALSE(chest->GetCollisionBody()->enabled);
    StepAt(1.0f);
    EXPECT_EQ(player.currentInteraction, nullptr);
    // The timer does not run while the chest is hidden.
    EXPECT_EQ(chest->GetTimer(), 0);
    chest->SetHidden(false);
    EXPECT_TRUE(chest->IsActive());
    EXPECT_FALSE(chest->GetFlags() & Entity::FlagHidden);
    EXPECT_TRUE(chest->GetCollisionBody()->enabled);
    StepAt(1.0f);
    EXPECT_EQ(player.currentInteraction, chest);
}

TEST_F(ChestTest, TheTwoHundredthChestUnlocksItsAchievementOnce) {
    Keys keys = Template();
    // Without a wait, one far step is enough to close the chest for the next round.
    keys.Int("RecheckTimer", 0);
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    AchievementManager* achievements = AchievementManager::GetInstance();
    for (int i = 1; i <= 201; ++i) {
        SCOPED_TRACE(testing::Message() << "chest " << i);
        // From the second round on the player still stands at 500 when Interact is called; only
        // the update that reads the puzzle happens beside the chest.
        Open(*chest);
        ASSERT_EQ(chest->GetState(), Chest::StateOpened);
        EXPECT_EQ(achievements->IsUnlocked(32), i >= 200);
        StepAt(500.0f); // far away: it closes again
        ASSERT_EQ(chest->GetState(), Chest::StateClosed);
    }
    EXPECT_FALSE(achievements->Unlock(32)) << "unlocked already";
}

TEST_F(ChestTest, AMissingTemplateLeavesTheChestHiddenAndInert) {
    Chest* chest = Load(Template(), 999);
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->HasTemplate());
    EXPECT_EQ(chest->GetState(), Chest::StateAbsent);
    // Asking to show the chest has no effect without a template: it stays hidden and inactive.
    chest->SetHidden(false);
    EXPECT_FALSE(chest->IsActive());
    EXPECT_TRUE(chest->GetFlags() & Entity::FlagHidden);
    StepAt(1.0f);
    EXPECT_EQ(player.currentInteraction, nullptr);
}

TEST_F(ChestTest, ALootEntryThatIsNoItemOrDoesNotFitGivesNothingAndTheRollGoesOn) {
    Keys keys = Template();
    // The rock is no item; 100 + money 100: f below 100 picks the rock, and money follows for
    // f of 1 and more.
    keys.Embedded("itemsLoot", LootType, {Loot(DecoId, 100.0)})
        .Int("MoneyPercent", 100)
        .Int("MinMoneyAmount", 5)
        .Int("MaxMoneyAmount", 5);
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    Open(*chest);
    // The event is queued even though the picked entry yields no item, and it then reports -1 as
    // its item.
    ASSERT_EQ(Events().size(), 1u);
    const Json::Value data = Parse(Events()[0])["data"];
    EXPECT_EQ(data["item"].asInt(), -1);
    EXPECT_EQ(popup.GetShownItem(), nullptr);
}

TEST_F(ChestTest, AnItemTheInventoryRefusesOpensTheItemPopup) {
    Keys keys = Template();
    // The entry is a real item and is certain to be picked, so the refusal comes from the
    // inventory and not from the roll.
    keys.Embedded("itemsLoot", LootType, {Loot(BootsId, 100.0)});
    Chest* chest = Load(keys);
    ASSERT_NE(chest, nullptr);
    const auto* boots = Find<ItemDef>(world, BootsId);
    Open(*chest);
    EXPECT_EQ(Inventory::GetInstance()->GetItemCount(boots), 0);
    EXPECT_EQ(popup.GetShownItem(), boots);
    ASSERT_EQ(Events().size(), 1u);
    // The event names an item only when the inventory took it, so the refused one is reported as
    // -1 although the popup shows it.
    EXPECT_EQ(Parse(Events()[0])["data"]["item"].asInt(), -1);
}

TEST_F(ChestTest, NothingOfTheChestIsSaved) {
    Chest* chest = Load(Template());
    ASSERT_NE(chest, nullptr);
    Open(*chest);
    MemoryStream out{PooledString("save")};
    // Even an opened chest writes no bytes and returns 0, so its opened state is not carried by a
    // save.
    EXPECT_EQ(chest->Save(out), 0);
    EXPECT_EQ(out.Tell(), 0u);
}

} // namespace
