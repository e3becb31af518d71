// The item, statistics, soul, level, saving and lost-room functions as level scripts call them:
// items by reference, the player's statistics kept within their ranges, souls paid in coins
// with their floating text, level names that would leave the game's folder refused, and doors
// and campsites locked by their names.
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/script/ScriptGameplay.h"
#include "gui/FloatingTextManager.h"
#include "tests/game/script/ScriptLevel.h"
#include "tests/support/TempDir.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Appends what it is asked to one list in call order, so a single comparison checks the calls,
// their names and their sequence.
class RecordingGameplay : public ScriptGameplay {
public:
    void RequestProgressSave() override { calls.push_back("save"); }
    void LoadLevel(const std::string& name) override { calls.push_back("load " + name); }
    std::vector<std::string> calls;
};

// The index that the name "Mine" is bound to in the pack below. The door test expects the room
// registry to turn the room's Name into this number.
constexpr uint16_t MineDoorText = 5;

class ScriptItemFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingGameplay>();
        // The raw pointer has to be taken before the move empties owned. It can be read until
        // TearDown installs nullptr.
        gameplay = owned.get();
        ScriptGameplay::Install(std::move(owned));

        TextPackWriter pack(1);
        // SpawnSouls formats this text with the amount, so 50 floats as "+50 souls".
        pack.SetText(0, 734, "+%d souls");
        pack.SetId("Mine", MineDoorText);
        pack.SetText(0, MineDoorText, "The mine");
        // The pack goes through a real file: it is saved, named to the table, then loaded. A fatal
        // failure in SetUp keeps the test body from running without its texts.
        ASSERT_TRUE(pack.Save(dir.File("texts")));
        texts.SetPackName(PooledString(dir.File("texts").c_str()));
        ASSERT_TRUE(texts.Load(0));

        player = script.Make<Player>(9001, "Hero");
        // The 100 given here is the ceiling at which the statistics test sees health stop.
        // Starting at 40 leaves room to move both ways.
        player->InitDamage(100.0f, 0, player);
        player->health = 40.0f;
        player->maxEnergy = 50;
        player->energy = 20;
        script.level.scene.SetPlayer(player);
        item = script.Make<ItemDef>(9002, "Whisky");
        item->itemType = ItemDef::TypeConsumable;
        // A stack of 10 with an amount of 1 has room for both collects of the first test, which
        // bring the count to 2.
        item->stackSize = 10;
        item->amount = 1;
        inventory.RegisterItem(item);
        // An object that exists but is no item, for calls that must reject the wrong kind. Its
        // three coordinates differ, so a mixed-up axis would show in the souls test.
        EntityRecordDesc box;
        box.id = 9003;
        box.name = script.level.S("box");
        box.position[0] = 3.0f;
        box.position[1] = 4.0f;
        box.position[2] = 5.0f;
        script.Read<Entity>(box);
    }
    void TearDown() override {
        script.level.scene.SetPlayer(nullptr);
        // The installed gameplay outlives the fixture, so it is removed here to keep the next test
        // from reaching this one's recorder.
        ScriptGameplay::Install(nullptr);
    }

    // Declared first and so destroyed last, after the text table whose pack lies in this
    // directory.
    TempDir dir;
    TextTable texts;
    ScriptLevel script;
    Inventory inventory;
    FloatingTextManager floating;
    RecordingGameplay* gameplay = nullptr;
    Player* player = nullptr;
    ItemDef* item = nullptr;
};

} // namespace

TEST_F(ScriptItemFunctionsTest, ItemsComeAndGoByReferenceOnly) {
    // The object of the wrong kind and the missing argument raise no error, as Run must succeed,
    // and add nothing: the count is 1 + 1 = 2.
    ASSERT_TRUE(
        script.Run("CollectItem('Whisky') CollectItem('Whisky') CollectItem('box') CollectItem()"));
    EXPECT_EQ(inventory.GetItemCount(item), 2);
    // Only the first call takes an item, 2 - 1 = 1. An amount that is no number uses nothing.
    ASSERT_TRUE(script.Run("UseItem('Whisky', 1) UseItem('box', 1) UseItem('Whisky', 'x')"));
    EXPECT_EQ(inventory.GetItemCount(item), 1);
    // A wrong kind, no argument and a table each answer 0. A raised error would show as "error"
    // instead.
    for (const char* call : {"GetItemCount('box')", "GetItemCount()", "GetItemCount({})"})
        EXPECT_EQ(script.Eval(call), "0") << call;
    EXPECT_EQ(script.Eval("GetItemCount('Whisky')"), "1");
}

TEST_F(ScriptItemFunctionsTest, StatisticsChangeWithinTheirRanges) {
    // The rows run in order on one player, so each starts from what the row above left. Health
    // goes 40 - 1000 to 0, then 30, then 1030 cut to 100. Energy goes 20 - 30 to 0, then up to its
    // maximum of 50. Names match in any case but only as a whole, so 'healthy' changes nothing.
    // Reordering the rows changes the expected numbers.
    const struct {
        const char* call;
        float health;
        int32_t energy;
        int32_t refillMs;
    } cases[] = {
        {"IncreaseStat('Health', -1000)", 0.0f, 20, 1},
        {"IncreaseStat('HEALTH', 30)", 30.0f, 20, 1},
        {"IncreaseStat('health', 1000)", 100.0f, 20, 1},
        {"IncreaseStat('healthy', -50)", 100.0f, 20, 1},
        {"IncreaseStat('energy', 0)", 100.0f, 20, 1},
        {"IncreaseStat('Energy', -30)", 100.0f, 0, 1},
        {"IncreaseStat('energy', 2147483647)", 100.0f, 50, Player::EnergyRefillPeriodMs},
        {"IncreaseStat(nil, 5)", 100.0f, 50, Player::EnergyRefillPeriodMs},
        {"IncreaseStat('mana', 5)", 100.0f, 50, Player::EnergyRefillPeriodMs},
    };
    // A marker value: it stays 1 while energy is below its maximum and becomes the full period
    // once energy is filled.
    player->energyRefillMs = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(c.call));
        EXPECT_FLOAT_EQ(player->health, c.health) << c.call;
        EXPECT_EQ(player->energy, c.energy) << c.call;
        EXPECT_EQ(player->energyRefillMs, c.refillMs) << c.call;
    }
    // The fraction shows how the value is read: 12.75 gives "12", where rounding would give "13".
    player->health = 12.75f;
    player->experience = 33;
    const struct {
        const char* call;
        const char* result;
    } reads[] = {
        {"GetStatValue('Health')", "12"},
        {"GetStatValue('energy')", "50"},
        {"GetStatValue('EXPERIENCE')", "33"},
        {"GetStatValue('mana')", "0"},
        {"GetStatValue()", "0"},
    };
    for (const auto& r : reads) EXPECT_EQ(script.Eval(r.call), r.result) << r.call;
}

TEST_F(ScriptItemFunctionsTest, SoulsPayCoinsAndFloatTheirFormattedText) {
    // Read first, so the test depends on the change and not on what a new inventory holds.
    const int32_t coins = inventory.GetCoins();
    ASSERT_TRUE(script.Run("SpawnSouls('box', 50)"));
    EXPECT_EQ(inventory.GetCoins(), coins + 50);
    // The first text takes slot 0 and the second, spawned while the first still floats, takes slot
    // 1.
    const FloatingTextManager::Slot& slot = floating.GetSlot(0);
    EXPECT_STREQ(slot.text.c_str(), "+50 souls");
    EXPECT_EQ(slot.style, FloatingTextManager::RiseLeft);
    EXPECT_EQ(slot.position.x, 3.0f);
    EXPECT_EQ(slot.position.z, 5.0f);
    // Without an entity the text floats at the origin.
    ASSERT_TRUE(script.Run("SpawnSouls(nil, 7)"));
    // Both payments count, 50 + 7 = 57, although the second names no entity.
    EXPECT_EQ(inventory.GetCoins(), coins + 57);
    EXPECT_STREQ(floating.GetSlot(1).text.c_str(), "+7 souls");
    EXPECT_EQ(floating.GetSlot(1).position.x, 0.0f);
}

TEST_F(ScriptItemFunctionsTest, ASoulsTextThatIsNoFormatOfTheAmountFloatsNothing) {
    TextPackWriter pack(1);
    // "%s" wants a string while the amount is an integer, so the text is refused before it is
    // formatted. The payment does not depend on it: the 5 coins still arrive and slot 0 stays
    // empty.
    pack.SetText(0, 734, "%s souls");
    ASSERT_TRUE(pack.Save(dir.File("bad")));
    texts.SetPackName(PooledString(dir.File("bad").c_str()));
    ASSERT_TRUE(texts.Load(0));
    const int32_t coins = inventory.GetCoins();
    ASSERT_TRUE(script.Run("SpawnSouls('box', 5)"));
    EXPECT_EQ(inventory.GetCoins(), coins + 5);
    EXPECT_STREQ(floating.GetSlot(0).text.c_str(), "");
}

TEST_F(ScriptItemFunctionsTest, LevelChangesAndSavesGoToTheGameAndUnsafeNamesAreRefused) {
    // Refused names raise no script error, since the chunk runs to its last call. A parent step,
    // an absolute path, an empty name, no name and a table are dropped, while a subfolder as in
    // 'towns/b01' is allowed.
    ASSERT_TRUE(script.Run("SaveGame() LoadLevel('a06') LoadLevel('../a06') LoadLevel('/etc/a06') "
                           "LoadLevel('') LoadLevel() LoadLevel({}) LoadLevel('towns/b01')"));
    EXPECT_EQ(gameplay->calls, (std::vector<std::string>{"save", "load a06", "load towns/b01"}));
}

TEST_F(ScriptItemFunctionsTest, DoorsAndCampsitesLockAndUnlockByTheirNames) {
    LostRoomRegistry rooms;
    rooms.Add(script.Make<Entity>(9010, "roomId", {script.Text("Name", "Mine")}));
    // The room's door id is checked after this call, so an entry has to be added before it.
    rooms.Refresh();
    ASSERT_EQ(rooms.GetEntries().at(0).doorId, MineDoorText);
    // The door and the camp share the room's Name property. That shared name leads to the room's
    // entry, not the object names 'door' and 'camp'.
    script.Make<Entity>(9011, "door", {script.Text("Name", "Mine")});
    script.Make<Entity>(9012, "camp", {script.Text("Name", "Mine")});
    // The second argument is the new unlocked state, so true unlocks; 1 counts as true and a
    // missing value as false. The rows share one entry, so a refused call is seen by the state of
    // the row above staying.
    const struct {
        const char* call;
        bool unlocked;
    } cases[] = {
        {"SetLockLostRoomDoor('door', true)", true},
        {"SetLockLostRoomDoor('door', false)", false},
        {"SetLockCampsite('camp', 1)", true},
        {"SetLockCampsite('box', false)", true}, // no name: no entry
        {"SetLockCampsite(nil, false)", true},
        {"SetLockCampsite('camp')", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(c.call));
        EXPECT_EQ(rooms.GetEntries().at(0).unlocked, c.unlocked) << c.call;
    }
}

// At namespace scope because the hook's lambda captures nothing and can reach only variables that
// are not local to the test.
std::vector<std::string> tripLevels;

TEST_F(ScriptItemFunctionsTest, ATripTriggerChangesToItsLevel) {
    Trigger* trip =
        script.Make<Trigger>(9020, "trip",
                             {Property(script.level.S("EnableTripMode"), 2, {IntValue(1)}),
                              script.Text("LevelToLoad", "b02")});
    // The level name is read from the properties here, and the check below makes sure of it before
    // a script relies on it.
    trip->LoadProperties();
    ASSERT_STREQ(trip->GetLevelToLoad().c_str(), "b02");
    // The hooks are static and shared with other tests, so they are saved here and put back after
    // the run.
    const TriggerHooks saved = Trigger::gameHooks;
    Trigger::gameHooks.changeLevel = [](const char* name) { tripLevels.push_back(name); };
    // The list outlives the test, so a repeated run would otherwise start with the old entry.
    tripLevels.clear();
    // EXPECT, not ASSERT: a fatal failure would return before the saved hooks are restored.
    EXPECT_TRUE(script.Run("TripFromTrigger('trip') TripFromTrigger('box') TripFromTrigger()"));
    Trigger::gameHooks = saved;
    EXPECT_EQ(tripLevels, (std::vector<std::string>{"b02"}));
}

TEST_F(ScriptItemFunctionsTest, MissingMoviesAndTriggersDoNothing) {
    // A movie that can't be started answers 0, the same as a call without a name.
    EXPECT_EQ(script.Eval("PlayMovie('none', true)"), "0");
    EXPECT_EQ(script.Eval("PlayMovie()"), "0");
    EXPECT_TRUE(script.Run("StopMovie('none') PauseMovie(3) ResumeMovie() TripFromTrigger('box') "
                           "UnlockAchievement('NoSuchAchievement') UnlockAchievement()"));
}
