// The loader over a level file in a temporary working folder, as the game reads levels from
// the SD game folder: its frame waits, the memory-purge block, the texture quality, the hand
// over to the gameplay, level changes and the level the continue state resumes.
#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Interrupt.h"
#include "app/game/GS_LoadLevel.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/StateDataRegistry.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/quests/AchievementManager.h"
#include "gui/GuiLevelManager.h"
#include "gui/InterfaceManager.h"
#include "gui/LoadingScreen.h"
#include "render/driver/TextureFilterLevel.h"
#include "render/effects/TextureManager.h"
#include "scene/CollisionWorld.h"
#include "scene/ModelManager.h"
#include "tests/support/GameTestBed.h"
#include "tests/world/LevelFileFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace {

class GameLoadLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinObjectClasses();
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(sd.Path().c_str()), 0);
        game = &bed.Start();
    }
    void TearDown() override {
        bed.Stop();
        ASSERT_EQ(chdir(previous), 0);
    }

    // A level of count decos under "levels/<name>.bquarn".
    void WriteLevel(const std::string& name, int32_t count) {
        LevelFile file;
        FolderRecordDesc root;
        for (int32_t i = 0; i < count; ++i)
            root.children.push_back(EntityChild(1, 10 + i, file.S("deco" + std::to_string(i))));
        file.level.roots = {FolderRoot(0, root)};
        file.level.types = {{1, file.S("deco"), 0}};
        const std::vector<uint8_t> bytes = file.Bytes();
        sd.Write("levels/" + name + ".bquarn", std::string(bytes.begin(), bytes.end()));
    }
    // Updates, each after a frame, until the gameplay state is current; the updates it took.
    static int RunLoaderToPlay(int limit = 1000) {
        for (int updates = 1; updates <= limit; ++updates) {
            GameStateStack::Render();
            GameStateStack::Update();
            if (dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())) return updates;
        }
        return -1;
    }
    void Frame() {
        bed.clock.AdvanceMs(Game::NominalStepMs);
        game->Tick();
    }
    GS_LoadLevel* StartLoader(const std::string& path) {
        auto* loader = new GS_LoadLevel(path);
        GameStateStack::ChangeState(loader);
        return loader;
    }
    void WriteLastLevel(const KeyValue& value) {
        KeyValueTable table(Game::LastLevelFile);
        table.SetValue(PooledString("last_level"), value);
        ASSERT_TRUE(table.Save(bed.saveFolder.Path()));
    }
    bool SaveExists(const std::string& name) const {
        return std::filesystem::exists(bed.saveFolder.File(name));
    }

    TempDir sd;
    GameTestBed bed;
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

    for (int i = 0; i < 5; ++i) GameStateStack::Update();
    EXPECT_EQ(loader->GetStep(), 0) << "no step before a frame was drawn";
    GameStateStack::Render();
    GameStateStack::Update();
    EXPECT_EQ(loader->GetStep(), 1);
    for (int i = 0; i < 100 && loader->GetStep() < GS_LoadLevel::LastStep; ++i)
        GameStateStack::Update();
    ASSERT_EQ(loader->GetStep(), GS_LoadLevel::LastStep);
    EXPECT_NE(StateDataRegistry::GetInstance(), nullptr);
    EXPECT_EQ(GuiLevelManager::GetInstance()->GetPackage(), "gui");
    EXPECT_EQ(CollisionWorld::GetInstance()->rayFlags, 0x1FFFu);
    EXPECT_EQ(GS_LoadLevel::cameraCollisionMask, 0x11FFFu);
    ASSERT_NE(World::GetInstance(), nullptr);
    EXPECT_EQ(World::GetInstance()->GetLevelName(), "a04");

    for (int i = 0; i < 5; ++i) GameStateStack::Update();
    EXPECT_EQ(GS_GamePlay::GetInstance(), nullptr) << "the last step waits for a frame too";
    GameStateStack::Render();
    GameStateStack::Update();
    EXPECT_EQ(GameStateStack::GetCurrent(), GS_GamePlay::GetInstance());
    EXPECT_NE(GS_GamePlay::GetInstance(), nullptr);
    EXPECT_FALSE(LoadingScreen::GetInstance()->IsLoaded());
    EXPECT_EQ(ModelManager::GetInstance()->housekeepingEnabled, 1);
    EXPECT_TRUE(TextureManager::GetInstance()->streamingEnabled);
    EXPECT_FALSE(GS_GamePlay::warmUp);
    EXPECT_EQ(GS_GamePlay::warmUpCounter, GS_GamePlay::WarmUpDoneCount);
}

TEST_F(GameLoadLevelTest, AMemoryPurgeBlocksTheStepsInBlocksOfAHundredUpdates) {
    WriteLevel("a04", 1);
    Frame(); // the frame loop's time base
    GS_LoadLevel* loader = StartLoader("levels/a04.bquarn");
    game->OnLowMemory(0, 0);
    GS_GamePlay::adBannerShown = true;
    // One logic step a frame: the first finds the purge running and waits a block of updates,
    // while the frame loop counts the purge down.
    Frame();
    EXPECT_EQ(loader->GetStep(), 0);
    EXPECT_FALSE(GS_GamePlay::adBannerShown) << "the opening actions still run";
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
    for (const char* path : {"levels/missing.bquarn", "/etc/passwd", "levels/../a04.bquarn", ""}) {
        StartLoader(path);
        ASSERT_GT(RunLoaderToPlay(), 0) << path;
        ASSERT_NE(World::GetInstance(), nullptr) << path;
        EXPECT_EQ(World::GetInstance()->entities.GetCount(), 0u) << path;
        GameStateStack::DestroyAll();
        EXPECT_EQ(World::GetInstance(), nullptr) << "the gameplay owns the World";
    }
}

TEST_F(GameLoadLevelTest, AChangeOfLevelLeavesOnlyTheNewLoader) {
    WriteLevel("a04", 2);
    WriteLevel("a05", 1);
    WriteLastLevel([] {
        KeyValue path(KeyValue::TypeString);
        path.text = "levels/a04.bquarn";
        return path;
    }());
    // Init entered the continue state; it and its loader stay in the ring.
    ASSERT_GT(RunLoaderToPlay(), 3);
    EXPECT_EQ(World::GetInstance()->GetLevelName(), "a04");

    GameStateStack::ChangeState(new GS_ChangeLevel("a05"));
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

TEST_F(GameLoadLevelTest, TheLastLevelFileChoosesTheLevelToResume) {
    struct Case {
        const char* name;
        const char* bytes; // null: a table with the value below
        int32_t type;
        const char* expected;
        bool savesDeleted;
    };
    const Case cases[] = {
        {"missing", nullptr, KeyValue::TypeNone, "levels/a04.bquarn", true},
        {"damaged", "\x01\x02", KeyValue::TypeNone, "levels/a04.bquarn", false},
        {"empty", "", KeyValue::TypeNone, "levels/a04.bquarn", false},
        {"an integer", nullptr, KeyValue::TypeInteger, "", false},
        {"a string", nullptr, KeyValue::TypeString, "levels/a05.bquarn", false},
    };
    for (const Case& c : cases) {
        KeyValueTable common("save_common");
        common.SetValue(PooledString("save_version"), KeyValue(KeyValue::TypeInteger));
        ASSERT_TRUE(common.Save(bed.saveFolder.Path()));
        std::filesystem::remove(bed.saveFolder.File(Game::LastLevelFile));
        if (c.bytes) {
            bed.saveFolder.Write(Game::LastLevelFile, c.bytes);
        } else if (c.type != KeyValue::TypeNone) {
            KeyValue value(c.type);
            value.text = "levels/a05.bquarn";
            WriteLastLevel(value);
        }
        EXPECT_EQ(game->LoadLastLevel(), c.expected) << c.name;
        EXPECT_EQ(!SaveExists("save_common"), c.savesDeleted) << c.name;
    }
}

TEST_F(GameLoadLevelTest, TheContinueStateStartsTheFirstLevelForALastLevelWithoutText) {
    WriteLastLevel(KeyValue(KeyValue::TypeInteger));
    for (int i = 0; i < 3; ++i) GameStateStack::Update();
    ASSERT_NE(dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent()), nullptr);
    EXPECT_EQ(GS_LoadLevel::GetLevelPath(), "levels/a04.bquarn");
}

TEST_F(GameLoadLevelTest, SuspendAndFocusPauseTheWorldInPlay) {
    WriteLevel("a04", 1);
    StartLoader("levels/a04.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    game->Suspend();
    EXPECT_TRUE(World::GetInstance()->paused);
    game->OnFocusGained();
    EXPECT_FALSE(World::GetInstance()->paused);
}

TEST_F(GameLoadLevelTest, AnInterruptionInPlayOpensThePauseMenuAndUnpausesTheWorldAtItsEnd) {
    WriteLevel("a04", 1);
    StartLoader("levels/a04.bquarn");
    ASSERT_GT(RunLoaderToPlay(), 0);
    auto* achievements = new AchievementManager();
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    game->Suspend();
    game->OnContextRestored();
    EXPECT_TRUE(GS_GamePlay::warmUp);
    Frame();
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
    EXPECT_TRUE(World::GetInstance()->paused);
    Frame();
    Frame();
    EXPECT_FALSE(World::GetInstance()->paused);
    EXPECT_EQ(GameStateStack::GetCurrent(), gameplay);
    InterfaceManager::GetInstance()->Update(Game::NominalStepMs);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), GS_Interrupt::PauseMenu);
    delete achievements;
}

} // namespace
