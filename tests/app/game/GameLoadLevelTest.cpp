// The loader over a level file in a temporary working folder, as the game reads levels from
// the SD game folder: its frame waits, the memory-purge block, the texture quality, the hand
// over to the gameplay, level changes and the level the continue state resumes.
#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Interrupt.h"
#include "app/game/GS_LoadLevel.h"
#include "app/game/GS_Title.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/PlayerController.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/projectileDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/Cover.h"
#include "game/objects/LevelDef.h"
#include "game/objects/camera/CameraCollisionMask.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/InterfaceManager.h"
#include "gui/LoadingScreen.h"
#include "online/tracking/TrackingManager.h"
#include "platform/AndroidLog.h"
#include "platform/HostFolders.h"
#include "render/driver/TextureFilterLevel.h"
#include "render/effects/TextureManager.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/models/ModelManager.h"
#include "tests/support/GameTestBed.h"
#include "tests/world/LevelFileFixture.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "world/LevelClip.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Callers use this for a save_version that is a plain number, for example 105 in the tests that
// plant a level save of an old version.
KeyValue IntegerValueOf(int32_t number) {
    KeyValue value(KeyValue::TypeInteger);
    value.number = number;
    return value;
}

// Gives the same kind of table entry a text type, so a version can be stored as "106" instead of a
// number.
KeyValue StringValueOf(const char* text) {
    KeyValue value(KeyValue::TypeString);
    value.text = text;
    return value;
}

// Two folders are in play. sd is the working folder, where level files and the gui pack are found
// by relative path, and bed.saveFolder holds the save files. A test writes its level into sd
// before it starts the loader.
class GameLoadLevelTest : public ::testing::Test {
protected:
    // The old working folder is recorded before chdir replaces it, and the change comes before the
    // bed starts, so relative paths already resolve inside sd when the game comes up.
    void SetUp() override {
        RegisterBuiltinObjectClasses();
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(sd.Path().c_str()), 0);
        game = &bed.Start();
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow. The bed stops first, while relative paths still lead into sd.
    void TearDown() override {
        bed.Stop();
        ASSERT_EQ(chdir(previous), 0);
    }

    // A level of count decos under "levels/<name>.bquarn".
    void WriteLevel(const std::string& name, int32_t count) { WriteLevelOf(name, "deco", count); }
    // A level of count objects of one type.
    void WriteLevelOf(const std::string& name, const std::string& type, int32_t count) {
        LevelFile file;
        FolderRecordDesc root;
        // Names and numbers count up together: three objects of type "cover" become cover0, cover1
        // and cover2 with the numbers 10, 11 and 12. The leading 1 matches the entry for the type
        // in file.level.types below.
        for (int32_t i = 0; i < count; ++i)
            root.children.push_back(EntityChild(1, 10 + i, file.S(type + std::to_string(i))));
        file.level.roots = {FolderRoot(0, root)};
        file.level.types = {{1, file.S(type), 0}};
        const std::vector<uint8_t> bytes = file.Bytes();
        // The string is built from a range and not from a C string, because the binary level data
        // may hold zero bytes that would cut it short.
        sd.Write("levels/" + name + ".bquarn", std::string(bytes.begin(), bytes.end()));
    }
    // Updates, each after a frame, until the gameplay state is current; the updates it took.
    static int RunLoaderToPlay(int limit = 1000) {
        // Drawing before each update satisfies the loader's frame waits at its first and last
        // step. The count starts at 1 and a run past the limit gives -1, so a caller's check for a
        // value above 0 covers both.
        for (int updates = 1; updates <= limit; ++updates) {
            GameStateStack::Render();
            GameStateStack::Update();
            if (dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())) return updates;
        }
        return -1;
    }
    // Moves the test clock by one nominal step and then ticks, so time passes in fixed amounts.
    // Tests use this instead of bare Render and Update calls when work done by the frame loop
    // itself matters, such as the purge countdown or the deferred save.
    void Frame() {
        bed.clock.AdvanceMs(Game::NominalStepMs);
        game->Tick();
    }
    // The state stack takes over the loader. The returned pointer is for reading GetStep while the
    // loader is still held there, and the caller must not delete it.
    GS_LoadLevel* StartLoader(const std::string& path) {
        auto* loader = new GS_LoadLevel(path);
        GameStateStack::ChangeState(loader);
        return loader;
    }
    // The value goes in as given, whatever its type, so a test can also store a last level that is
    // not text. A failed ASSERT in here leaves this helper but not the calling test.
    void WriteLastLevel(const KeyValue& value) {
        KeyValueTable table(Game::LastLevelFile);
        table.SetValue(PooledString("last_level"), value);
        ASSERT_TRUE(table.Save(bed.saveFolder.Path()));
    }
    bool SaveExists(const std::string& name) const {
        return std::filesystem::exists(bed.saveFolder.File(name));
    }

    // Declared before bed, so it is destroyed after it and the folder object outlasts the game
    // that reads from it.
    TempDir sd;
    GameTestBed bed;
    // Points at the game that the bed started and owns nothing. It is set in SetUp and must not be
    // used after the bed stops.
    Game* game = nullptr;
    char previous[PATH_MAX] = {};
};

TEST_F(GameLoadLevelTest, TheLoaderWaitsForAFrameAtBothEndsAndHandsTheLevelToTheGameplay) {
    WriteLevel("a04", 3);
    GS_LoadLevel* loader = StartLoader("levels/a04.bquarn");
    EXPECT_EQ(GS_LoadLevel::GetLevelPath(), "levels/a04.bquarn");
    EXPECT_TRUE(LoadingScreen::GetInstance()->IsLoaded());
    EXPECT_EQ(ModelManager::GetInstance()->housekeepingEnabled, 0);
    EXPECT_FALSE(TextureManager::GetInstance()->streamingEnabled);

    // Updates without a Render in between must not move the loader, however many there are. One
    // drawn frame then lets exactly one update through to step 1.
    for (int i = 0; i < 5; ++i) GameStateStack::Update();
    EXPECT_EQ(loader->GetStep(), 0) << "no step before a frame was drawn";
    GameStateStack::Render();
    GameStateStack::Update();
    EXPECT_EQ(loader->GetStep(), 1);
    // The steps in the middle need no frame of their own, so plain updates carry the loader on.
    // The bound of 100 turns a stuck loader into a failed assertion instead of an endless loop.
    for (int i = 0; i < 100 && loader->GetStep() < GS_LoadLevel::LastStep; ++i)
        GameStateStack::Update();
    ASSERT_EQ(loader->GetStep(), GS_LoadLevel::LastStep);
    EXPECT_NE(StateDataRegistry::GetInstance(), nullptr);
    EXPECT_EQ(GuiLevelManager::GetInstance()->GetPackage(), "gui");
    EXPECT_EQ(CollisionWorld::GetInstance()->rayFlags, 0x1FFFu);
    // The camera mask is the ray flags 0x1FFF with bit 16 added: 0x1FFF | 0x10000 = 0x11FFF.
    EXPECT_EQ(cameraCollisionMask, 0x11FFFu);
    ASSERT_NE(World::GetInstance(), nullptr);
    // The level name is the path without its folder and extension, so "levels/a04.bquarn" gives
    // "a04".
    EXPECT_EQ(World::GetInstance()->GetLevelName(), "a04");

    for (int i = 0; i < 5; ++i) GameStateStack::Update();
    EXPECT_EQ(GS_GamePlay::GetInstance(), nullptr) << "the last step waits for a frame too";
    GameStateStack::Render();
    GameStateStack::Update();
    // This comparison would also hold if both sides were null, so the next line checks that the
    // gameplay exists.
    EXPECT_EQ(GameStateStack::GetCurrent(), GS_GamePlay::GetInstance());
    EXPECT_NE(GS_GamePlay::GetInstance(), nullptr);
    // From here on the test checks that the hand over undoes what the loader set at its start: the
    // loading screen goes, and model housekeeping and texture streaming are on again.
    EXPECT_FALSE(LoadingScreen::GetInstance()->IsLoaded());
    EXPECT_EQ(ModelManager::GetInstance()->housekeepingEnabled, 1);
    EXPECT_TRUE(TextureManager::GetInstance()->streamingEnabled);
    EXPECT_FALSE(GS_GamePlay::warmUp);
    EXPECT_EQ(GS_GamePlay::warmUpCounter, GS_GamePlay::WarmUpDoneCount);
}

TEST_F(GameLoadLevelTest, ThePlayThatTheLoaderMakesCentresTheQuestButtonInItsLayoutBox) {
    WriteLevel("a04", 1);
    // The on-foot layout: record 70 is the button's box, at (300, 40) and 90 by 50 half units.
    LayoutWriter layout;
    // Records are numbered from 0, so these 70 fillers take 0 to 69 and the touch zone added next
    // becomes record 70.
    for (int32_t r = 0; r < 70; ++r) layout.Add(GuiLevel::SpriteRecordType, 0, 0);
    const size_t box = layout.Add(GuiLevel::TouchZoneRecord, 300, 40);
    layout.SetWord(box, GuiLevel::WidthWord, 90);
    layout.SetWord(box, GuiLevel::HeightWord, 50);
    DataPackWriter pack;
    pack.Add("gui_level1.level", layout.Build());
    // The pack is saved as "gui" in the working folder, the package name the loader opens, and has
    // to be there before the loader starts.
    ASSERT_TRUE(pack.Save(sd.Path() + "/gui"));
    StartLoader("levels/a04.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    const SpriteAnimPlayer& button = GS_GamePlay::GetInstance()->GetQuestButtonAnim();
    // Layout values are half units, so x is 300 / 2 = 150 and the width 90 / 2 = 45, whose half of
    // 22.5 becomes 22. In the same way y is 40 / 2 = 20, and the height of 25 adds 12.
    EXPECT_EQ(button.GetX(), 150.0f + 22.0f) << "the half of 45 rounds down";
    EXPECT_EQ(button.GetY(), 20.0f + 12.0f);
    EXPECT_FALSE(button.IsPlaying());
}

TEST_F(GameLoadLevelTest, AMemoryPurgeBlocksTheStepsInBlocksOfAHundredUpdates) {
    WriteLevel("a04", 1);
    Frame(); // the frame loop's time base
    GS_LoadLevel* loader = StartLoader("levels/a04.bquarn");
    game->OnLowMemory(0, 0);
    // Set by hand so that its clearing in the first frame shows that the loader's opening actions
    // ran although its step count stays at 0.
    GS_GamePlay::adBannerShown = true;
    // One logic step a frame: the first finds the purge running and waits a block of updates,
    // while the frame loop counts the purge down.
    Frame();
    EXPECT_EQ(loader->GetStep(), 0);
    EXPECT_FALSE(GS_GamePlay::adBannerShown) << "the opening actions still run";
    // Starts at 1 because the frame above already counts. With a block of 100 updates the loader
    // leaves step 0 in frame 101, even if the purge counter reached 0 earlier within the block.
    int frames = 1;
    while (frames < 1000 && loader->GetStep() == 0) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(game->GetMemoryPurgeCounter(), 0);
    EXPECT_EQ(frames, GS_LoadLevel::PurgeWaitUpdates + 1) << "the hundredth update looks again";
}

TEST_F(GameLoadLevelTest, TheDeviceClassChoosesTheTextureQuality) {
    struct Case {
        int32_t deviceClass;
        int32_t unloadLod;
        int32_t streamingBaseLod;
        unsigned filterMode;
    };
    // Class 6 alone gets filter mode 18. Classes 0, 3 and 4 differ from 1 and 2 only in the
    // streaming base of 1, while 5 and 7 also have an unload level of 1.
    const Case cases[] = {{6, 0, 0, 18}, {1, 0, 0, 17}, {2, 0, 0, 17}, {0, 0, 1, 17},
                          {3, 0, 1, 17}, {4, 0, 1, 17}, {5, 1, 1, 17}, {7, 1, 1, 17}};
    for (const Case& c : cases) {
        const GS_LoadLevel::TextureQuality quality = GS_LoadLevel::TextureQualityFor(c.deviceClass);
        EXPECT_EQ(quality.unloadLod, c.unloadLod) << c.deviceClass;
        EXPECT_EQ(quality.streamingBaseLod, c.streamingBaseLod) << c.deviceClass;
        EXPECT_EQ(quality.filterMode, c.filterMode) << c.deviceClass;
    }
}

TEST_F(GameLoadLevelTest, AFailedLevelLoadStillReachesPlayWithAnEmptyWorld) {
    // The four paths are a file that does not exist, an absolute path, a path that climbs through
    // "..", and an empty one. In each case the loader must still run to its end and leave a World
    // without entities.
    for (const char* path : {"levels/missing.bquarn", "/etc/passwd", "levels/../a04.bquarn", ""}) {
        StartLoader(path);
        ASSERT_GT(RunLoaderToPlay(), 0) << path;
        ASSERT_NE(World::GetInstance(), nullptr) << path;
        EXPECT_EQ(World::GetInstance()->entities.GetCount(), 0u) << path;
        // Ends the round completely, so that the next path starts without a gameplay or World from
        // the one before.
        GameStateStack::DestroyAll();
        EXPECT_EQ(World::GetInstance(), nullptr) << "the gameplay owns the World";
    }
}

TEST_F(GameLoadLevelTest, AChangeOfLevelLeavesOnlyTheNewLoader) {
    WriteLevel("a04", 2);
    WriteLevel("a05", 1);
    // The file must exist before the first update, because the continue state reads it to pick the
    // level. The lambda is called on the spot to build the value.
    WriteLastLevel([] {
        KeyValue path(KeyValue::TypeString);
        path.text = "levels/a04.bquarn";
        return path;
    }());
    // Init entered the continue state; it and its loader stay in the ring.
    ASSERT_GT(RunLoaderToPlay(), 3);
    EXPECT_EQ(World::GetInstance()->GetLevelName(), "a04");

    GameStateStack::ChangeState(new GS_ChangeLevel("a05"));
    // A single update does the whole change: the old gameplay and its World go, the ring is
    // emptied, and a loader for the new level is current.
    GameStateStack::Update();
    EXPECT_EQ(GS_GamePlay::GetInstance(), nullptr);
    EXPECT_EQ(World::GetInstance(), nullptr);
    for (int32_t slot = 0; slot < GameStateStack::RingSize; ++slot)
        EXPECT_EQ(GameStateStack::GetRingSlot(slot), nullptr) << slot;
    ASSERT_NE(dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent()), nullptr);
    EXPECT_EQ(GS_LoadLevel::GetLevelPath(), "levels/a05.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    EXPECT_EQ(World::GetInstance()->GetLevelName(), "a05");
}

TEST_F(GameLoadLevelTest, TheCoverListHoldsOnlyTheCoversOfTheLevelInPlay) {
    WriteLevelOf("a04", "cover", 3);
    WriteLevelOf("a05", "cover", 1);
    StartLoader("levels/a04.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    // Every cover listed is an object of the World in play.
    auto inWorld = [](const Cover* cover) {
        const auto& entities = World::GetInstance()->entities;
        // The search compares addresses and does not look inside the cover, so an entry left over
        // from a deleted World would show up as not found.
        return std::find(entities.begin(), entities.end(), cover) != entities.end();
    };
    ASSERT_EQ(Cover::coverList.size(), 3u);
    for (const Cover* cover : Cover::coverList.Items()) EXPECT_TRUE(inWorld(cover));

    GameStateStack::ChangeState(new GS_ChangeLevel("a05"));
    // The first update in here carries out the level change, and the later ones run the new
    // loader. If the old covers stayed listed, the size below would be 4 and not 1.
    ASSERT_GT(RunLoaderToPlay(), 0);
    ASSERT_EQ(Cover::coverList.size(), 1u) << "the covers of the old level are gone";
    EXPECT_TRUE(inWorld(Cover::coverList.Items()[0]));
    GameStateStack::DestroyAll();
    EXPECT_EQ(Cover::coverList.size(), 0u) << "the World deleted them and nothing else";
}

TEST_F(GameLoadLevelTest, TheLastLevelFileChoosesTheLevelToResume) {
    // One state of the last level file and what must follow from it. With bytes set the file holds
    // them raw. Without bytes a type other than TypeNone writes a proper table, and TypeNone
    // leaves the file missing.
    struct Case {
        const char* name;
        const char* bytes; // null: a table with the value below
        int32_t type;
        const char* expected;
        bool savesDeleted;
    };
    // A missing file counts as a first start: the first level is chosen and the saves are deleted.
    // A damaged or empty file also falls back to a04 but keeps the saves, and a value that is not
    // text gives an empty path.
    const Case cases[] = {
        {"missing", nullptr, KeyValue::TypeNone, "levels/a04.bquarn", true},
        {"damaged", "\x01\x02", KeyValue::TypeNone, "levels/a04.bquarn", false},
        {"empty", "", KeyValue::TypeNone, "levels/a04.bquarn", false},
        {"an integer", nullptr, KeyValue::TypeInteger, "", false},
        {"a string", nullptr, KeyValue::TypeString, "levels/a05.bquarn", false},
    };
    for (const Case& c : cases) {
        // save_common serves as the probe for deletion. It is written anew in each round, so its
        // absence after LoadLastLevel means that this call deleted the saves.
        KeyValueTable common("save_common");
        common.SetValue(PooledString("save_version"), KeyValue(KeyValue::TypeInteger));
        ASSERT_TRUE(common.Save(bed.saveFolder.Path()));
        std::filesystem::remove(bed.saveFolder.File(Game::LastLevelFile));
        if (c.bytes) {
            bed.saveFolder.Write(Game::LastLevelFile, c.bytes);
        } else if (c.type != KeyValue::TypeNone) {
            KeyValue value(c.type);
            // The text is set for the integer case as well, and the expected result there is still
            // empty: the type decides, not the text.
            value.text = "levels/a05.bquarn";
            WriteLastLevel(value);
        }
        EXPECT_EQ(game->LoadLastLevel(), c.expected) << c.name;
        EXPECT_EQ(!SaveExists("save_common"), c.savesDeleted) << c.name;
    }
}

TEST_F(GameLoadLevelTest, DeletingAllSavesKeepsTheQuestsTrackingAndHiddenQuests) {
    // This setting lives outside the fixture, so it is set back to null at the end of the test.
    SetHostSdGameFolder(sd.Path().c_str());
    // The price cache is planted here and, through the list below, in the save folder too, so the
    // test can tell that both copies go.
    sd.Write("dynamic_pricing_cache", "x");
    const char* const deleted[] = {
        "save_a03",  "save_a04", "save_a04_ranchdungeon", "save_common",
        "save_llvl", "save_a",   "save_settings",         "dynamic_pricing_cache"};
    // The name save_hiddenquests_a04 contains a level name, yet it must survive although save_a04
    // is deleted.
    const char* const kept[] = {"save_quests", "save_tracking", "save_hiddenquests",
                                "save_hiddenquests_a04"};
    for (const char* name : deleted) bed.saveFolder.Write(name, "x");
    for (const char* name : kept) bed.saveFolder.Write(name, "x");
    game->DeleteAllSaves();
    for (const char* name : deleted) EXPECT_FALSE(SaveExists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(SaveExists(name)) << name;
    EXPECT_FALSE(std::filesystem::exists(sd.File("dynamic_pricing_cache")))
        << "the price cache lives on the external storage";
    SetHostSdGameFolder(nullptr);
}

// A first start deletes every save; each one it does not find is named once, with its path, even
// when the level property names a level of the table.
TEST_F(GameLoadLevelTest, AFirstStartNamesEachMissingSaveOnce) {
    game->SetProperty(PooledString("level"), "levels/a04.bquarn");
    AndroidLogClearCapture();
    // Three updates take the game from its start to the loader, and the deletion of the saves
    // falls within them.
    for (int i = 0; i < 3; ++i) GameStateStack::Update();
    ASSERT_NE(dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent()), nullptr);
    // Counts by full text, so a file reported twice gives a count of 2 under one key.
    std::map<std::string, int> named;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.tag == "stdout" && line.text.rfind("FILE ", 0) == 0) ++named[line.text];
    // Looking up a text that was never logged adds it with a count of 0, which makes this check
    // fail as it should.
    EXPECT_EQ(named["FILE " + bed.saveFolder.File("save_a04") + " NOT FOUND!\n"], 1);
    for (const auto& [text, count] : named) EXPECT_EQ(count, 1) << text;
    game->SetProperty(PooledString("level"), "");
}

TEST_F(GameLoadLevelTest, TheContinueStateStartsTheFirstLevelForALastLevelWithoutText) {
    // LoadLastLevel gives an empty path for an integer value, and the continue state then turns to
    // the first level. No level file is written, since the test ends as soon as the loader is
    // current.
    WriteLastLevel(KeyValue(KeyValue::TypeInteger));
    for (int i = 0; i < 3; ++i) GameStateStack::Update();
    ASSERT_NE(dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent()), nullptr);
    EXPECT_EQ(GS_LoadLevel::GetLevelPath(), "levels/a04.bquarn");
}

TEST_F(GameLoadLevelTest, SuspendAndFocusPauseTheWorldInPlay) {
    WriteLevel("a04", 1);
    StartLoader("levels/a04.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    // No graphics context is restored between the two calls, so gaining focus by itself lifts the
    // pause, without the pause menu.
    game->Suspend();
    EXPECT_TRUE(World::GetInstance()->paused);
    game->OnFocusGained();
    EXPECT_FALSE(World::GetInstance()->paused);
}

TEST_F(GameLoadLevelTest, TheTitleStartsTheLoaderOfTheLevelPropertyOnlyForASafePath) {
    struct Case {
        const char* level;
        bool loads;
    };
    // What counts is ".." as a whole path part, after either kind of slash. Two dots inside a
    // name, as in "a..b", are allowed, and an empty property names no level at all.
    const Case cases[] = {{"", false},
                          {"/etc/passwd", false},
                          {"levels/../../x.bquarn", false},
                          {"..\\x.bquarn", false},
                          {"levels/a04.bquarn", true},
                          {"levels/a..b.bquarn", true}};
    for (const Case& c : cases) {
        game->SetProperty(PooledString("level"), c.level);
        auto* title = new GS_Title();
        GameStateStack::ChangeState(title);
        for (int i = 0; i < 2; ++i) GameStateStack::Update();
        EXPECT_EQ(GameStateStack::GetCurrent(), title) << "the first two updates only count";
        // The title acts after its first two updates, so four updates in all are enough to see
        // whether a loader took over.
        GameStateStack::Update();
        GameStateStack::Update();
        EXPECT_EQ(dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent()) != nullptr, c.loads)
            << c.level;
        if (c.loads) {
            EXPECT_EQ(GS_LoadLevel::GetLevelPath(), c.level);
        }
    }
}

// Loads a04 and hands it over as a playable level.
class GameProgressTest : public GameLoadLevelTest {
protected:
    void PlayA04() {
        GS_LoadLevel* loader = StartLoader("levels/a04.bquarn");
        // The step is checked before each update, so the loop ends without running the last step,
        // and loader still points at the current state.
        for (int i = 0; i < 100 && loader->GetStep() < GS_LoadLevel::LastStep; ++i) {
            GameStateStack::Render();
            GameStateStack::Update();
        }
        ASSERT_EQ(loader->GetStep(), GS_LoadLevel::LastStep);
        // The previous stand-in goes first: any level definition that goes leaves none current.
        def.reset();
        // The reset above cannot be folded into this assignment: the new definition would be built
        // first and the old one destroyed after it, which would leave no current definition.
        def = std::make_unique<LevelDef>();
        def->playable = true;
        ASSERT_GT(RunLoaderToPlay(), 0);
    }
    // Finds the event by the number in its text. The queue keeps earlier events, so a test that
    // plays twice clears it in between.
    int FirstStartEvents() const {
        int count = 0;
        for (const std::string& event : tralo::TrackingManager::GetInstance()->GetQueuedEvents())
            if (event.find("13720") != std::string::npos) ++count;
        return count;
    }
    // A file that does not load gives -1, which sets it apart from a file that loads with a wrong
    // version.
    int32_t VersionOf(const std::string& name) {
        KeyValueTable table(name);
        if (table.Load(bed.saveFolder.Path()) != 1) return -1;
        return table.GetValue(PooledString("save_version")).GetInt(0);
    }
    // Owned by the fixture and destroyed after TearDown, so the definition is still there while
    // the bed stops the game.
    std::unique_ptr<LevelDef> def;
};

TEST_F(GameProgressTest, AFirstStartWritesEveryProgressFileAndSendsTheFirstStartEvent) {
    WriteLevel("a04", 2);
    PlayA04();
    for (const char* name :
         {"save_common", "save_quests", "save_hiddenquests", "save_hiddenquests_a04", "save_a04"})
        EXPECT_EQ(VersionOf(name), Game::SaveVersion) << name;
    EXPECT_EQ(FirstStartEvents(), 1);
    EXPECT_EQ(game->LoadLastLevel(), "levels/a04.bquarn");
    EXPECT_EQ(GS_GamePlay::GetInstance()->GetFadeKind(), 1);

    // Empty markers are 30 bytes: an empty name and -1 each.
    KeyValueTable level("save_a04");
    ASSERT_EQ(level.Load(bed.saveFolder.Path()), 1);
    KeyValue& markers = level.GetValue(PooledString("markControls"));
    ASSERT_EQ(markers.type, KeyValue::TypeBlob);
    // One marker takes 6 bytes, a zero 16-bit length for the name and then -1 as four 0xFF bytes,
    // so 30 bytes hold 5 markers. Byte 8, for instance, is compared with entry 8 % 6 = 2, which is
    // 0xFF.
    const std::vector<uint8_t> expected = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(markers.blob->Size(), 30u);
    for (uint32_t i = 0; i < 30; ++i) EXPECT_EQ(markers.blob->Data()[i], expected[i % 6]) << i;
}

TEST_F(GameProgressTest, ASecondStartReadsTheSavesAndSendsNoFirstStartEvent) {
    WriteLevel("a04", 2);
    PlayA04();
    // Ends the first play but leaves its files in the save folder, which is what makes the next
    // start a second one.
    GameStateStack::DestroyAll();
    // Without this the event of the first play would still be queued and the count below would be
    // 1.
    tralo::TrackingManager::GetInstance()->ClearQueuedEvents();
    PlayA04();
    EXPECT_EQ(FirstStartEvents(), 0);
    EXPECT_FALSE(game->commonStatePending);
}

TEST_F(GameProgressTest, ALevelSaveOfAnotherVersionIsRewrittenByTheNextStep) {
    WriteLevel("a04", 1);
    // One version is a different number and the other is stored as text. Both must lead to the
    // same result: the file is deleted at load and a new save is requested.
    for (const KeyValue& version : {IntegerValueOf(105), StringValueOf("106")}) {
        KeyValueTable old("save_a04");
        old.SetValue(PooledString("save_version"), version);
        ASSERT_TRUE(old.Save(bed.saveFolder.Path()));
        PlayA04();
        EXPECT_FALSE(SaveExists("save_a04")) << "the old file goes at once";
        EXPECT_TRUE(game->saveRequested);
        // The save waits for a player under control; the gameplay state deletes it.
        new PlayerController(World::GetInstance()->entities[0]);
        Frame();
        EXPECT_FALSE(game->saveRequested);
        EXPECT_EQ(VersionOf("save_a04"), Game::SaveVersion);
        // Ends this play before the next round writes its own old file and starts the level again.
        GameStateStack::DestroyAll();
    }
}

TEST_F(GameProgressTest, ALevelThatIsNotPlayableReadsNothingAndStillFadesIn) {
    WriteLevel("a04", 1);
    // This first play writes the other progress files, so the start under test is not a first
    // start.
    PlayA04();
    GameStateStack::DestroyAll();
    def.reset();
    KeyValueTable old("save_a04");
    old.SetValue(PooledString("save_version"), IntegerValueOf(105));
    ASSERT_TRUE(old.Save(bed.saveFolder.Path()));
    GS_LoadLevel* loader = StartLoader("levels/a04.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    (void)loader;
    // Version 105 would have the file deleted in a playable level, so its presence shows that it
    // was not read.
    EXPECT_TRUE(SaveExists("save_a04")) << "a level that is not playable keeps the file";
    EXPECT_EQ(GS_GamePlay::GetInstance()->GetFadeKind(), 1);
    EXPECT_EQ(GS_GamePlay::GetInstance()->GetHudMode(), GS_GamePlay::HudTitle);
    InterfaceManager::GetInstance()->Update(Game::NominalStepMs);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), GS_GamePlay::TitleMenu);
}

TEST_F(GameProgressTest, AQuestLevelNeverReadsItsSaveAndRewritesItOnEveryStart) {
    WriteLevel("a04", 1);
    KeyValueTable old("save_a04");
    old.SetValue(PooledString("save_version"), IntegerValueOf(105));
    ASSERT_TRUE(old.Save(bed.saveFolder.Path()));
    // A static value that would carry over into other tests, so it is set just before the level
    // starts and cleared straight after.
    QuestLinker::questLevelState = QuestLinker::QuestLevelPlaying;
    PlayA04();
    QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
    // An ordinary level would have deleted the file of version 105 and waited with the new save.
    // Here the current version is on disk as soon as play begins.
    EXPECT_EQ(VersionOf("save_a04"), Game::SaveVersion) << "written afresh, not read";
    EXPECT_FALSE(game->saveRequested) << "the old version was never read";
    EXPECT_FALSE(SaveExists(Game::LastLevelFile)) << "a quest level is no level to resume";
}

TEST_F(GameProgressTest, TheDeferredSaveWaitsForAControlledPlayerOutsideAClip) {
    WriteLevel("a04", 1);
    PlayA04();
    // The first start has already written this file, so it is removed to make its return proof
    // that the deferred save ran.
    ASSERT_TRUE(std::filesystem::remove(bed.saveFolder.File("save_a04")));
    game->saveRequested = true;
    Frame();
    EXPECT_TRUE(game->saveRequested) << "no player controller";
    Entity* player = World::GetInstance()->entities[0];
    new PlayerController(player);
    // The clip lives on the stack while the player lives until TearDown, so it is unbound at the
    // end of the test before it goes out of scope.
    LevelClip clip;
    player->BindClip(&clip);
    player->SetClipPlaying(true);
    Frame();
    EXPECT_TRUE(game->saveRequested) << "the player moves in a clip";
    player->SetClipPlaying(false);
    Frame();
    EXPECT_FALSE(game->saveRequested);
    EXPECT_TRUE(SaveExists("save_a04"));
    player->BindClip(nullptr);
}

TEST_F(GameProgressTest, ReloadingTheProgressReadsTheLevelSaveBack) {
    WriteLevel("a04", 1);
    PlayA04();
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // The values are saved, overwritten with others and then expected back, so a reload that did
    // nothing would fail. 0x5 sets bits 0 and 2.
    gameplay->tutorialsShown = 0x5;
    gameplay->controlSwitches[0] = 1;
    gameplay->missionsCompleted = 7;
    game->SaveCommon();
    game->SaveQuests();
    gameplay->tutorialsShown = 0;
    gameplay->controlSwitches[0] = 0;
    gameplay->missionsCompleted = -1;
    // Moves the fade away from kind 1, so that finding kind 1 after the reload shows that a new
    // fade was started.
    gameplay->StartFade(0, 0, 0.0f);
    // An arrow in flight and an open message do not survive the reload.
    gameplay->ShowMessage("a message", GS_GamePlay::MessageTitle, 0);
    ASSERT_NE(gameplay->GetMessageKind(), GS_GamePlay::MessageNone);
    projectileDef arrow;
    arrow.projectileType = Projectile::StraightType;
    ProjectilePool* projectiles = ProjectilePool::GetInstance();
    ASSERT_NE(projectiles, nullptr);
    // The shot must succeed here, or a live count of 0 after the reload would prove nothing.
    ASSERT_NE(
        projectiles->Fire(nullptr, &arrow, {}, {0.0f, -1.0f, 0.0f}, {}, nullptr, nullptr, nullptr),
        nullptr);
    game->ReloadProgress();
    EXPECT_EQ(projectiles->GetLiveCount(), 0);
    EXPECT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageNone);
    EXPECT_EQ(gameplay->GetFadeKind(), 1) << "the level save was read";
    EXPECT_EQ(gameplay->tutorialsShown, 0x5u);
    EXPECT_EQ(gameplay->controlSwitches[0], 1);
    EXPECT_EQ(gameplay->missionsCompleted, 7);
}

TEST_F(GameLoadLevelTest, DeletingASaveFileSaysWhetherItWasThere) {
    { std::ofstream(bed.saveFolder.File("save_x")) << "x"; }
    AndroidLogClearCapture();
    game->DeleteSaveFile("save_x");
    // A line from the ordinary log between the two answers shows that both kinds of output reach
    // the capture in the order they were made.
    LogPrintf("between");
    game->DeleteSaveFile("save_x");
    // Each answer is a line of its own, in order with the other lines.
    std::vector<std::string> lines;
    for (const AndroidLogLine& line : AndroidLogCapture())
        lines.push_back(line.tag + ": " + line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"stdout: file found!", "KESTRIN: between",
                                               "stdout: FILE " + bed.saveFolder.File("save_x") +
                                                   " NOT FOUND!\n"}));
    EXPECT_FALSE(SaveExists("save_x"));
}

// The pause menu opens over play, so the level is a playable one.
TEST_F(GameProgressTest, AnInterruptionInPlayOpensThePauseMenuAndUnpausesTheWorldAtItsEnd) {
    WriteLevel("a04", 1);
    PlayA04();
    ASSERT_NE(AchievementManager::GetInstance(), nullptr) << "the World's set-up makes it";
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    game->Suspend();
    game->OnContextRestored();
    EXPECT_TRUE(GS_GamePlay::warmUp);
    // The first frame puts the pause menu up while the World stays paused. Two more frames end the
    // interruption, and the same gameplay object is current again.
    Frame();
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
    EXPECT_TRUE(World::GetInstance()->paused);
    Frame();
    Frame();
    EXPECT_FALSE(World::GetInstance()->paused);
    EXPECT_EQ(GameStateStack::GetCurrent(), gameplay);
    // The menu asked for during the interruption is read as the top one after the interface
    // manager has had an update of its own.
    InterfaceManager::GetInstance()->Update(Game::NominalStepMs);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), GS_Interrupt::PauseMenu);
}

} // namespace
