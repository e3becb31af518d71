/*
 * Drives an achievement manager through kills, items, level-ups, named unlocks and popup clicks,
 * then checks what it counts, shows, saves and reports. A recording services object is installed
 * before the manager is built, so each trophy and tracking event lands in lists the tests compare.
 * The second fixture writes save files of its own making into the same temporary folder and lets a
 * manager load them. Several tests set the manager's public counters directly instead of playing
 * up to them.
 */
#include "game/quests/AchievementManager.h"

#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/PooledString.h"
#include "engine/core/SaveFileSettings.h"
#include "engine/core/TextTable.h"
#include "game/quests/QuestServices.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/Popup.h"
#include "sound/SoundManager.h"
#include "tests/support/InstalledGameScreens.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tools/lib/AchievementsFileWriter.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Keeps trophies and tracking events in call order, so a test can check both what was reported and
// that nothing was reported twice.
struct RecordingServices : QuestServices {
    void NotifyTrophy(int32_t trophy) override { trophies.push_back(trophy); }
    void SendTrackingEvent(int32_t type, const std::vector<int32_t>& values) override {
        events.push_back({type, values});
    }
    std::vector<int32_t> trophies;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
};

// Members are built before the constructor body runs, so the folder, sounds, menus and popup exist
// by the time the manager is created and loads.
class AchievementManagerTest : public ::testing::Test {
protected:
    AchievementManagerTest() {
        auto owned = std::make_unique<RecordingServices>();
        // The raw pointer is taken before ownership moves into Install; it is for reading the
        // recorded lists while those services stay installed.
        services = owned.get();
        QuestServices::Install(std::move(owned));
        achievements = std::make_unique<AchievementManager>();
        achievements->Load(folder.Path());
    }
    ~AchievementManagerTest() override {
        // The manager goes first, so that it never outlives the services it reports to.
        achievements.reset();
        QuestServices::Install(nullptr);
    }

    // Clicks a popup button with that text id and runs one step.
    int32_t Click(int32_t textId) {
        // The button lives on the stack and only its address is pushed, so the events must be
        // cleared before returning. The result is 1 for a step that began with a popup up, even
        // when the click closed the last one.
        GuiButton button;
        button.SetTextId(textId);
        menus.PushEvent(&button);
        const int32_t shown = achievements->Update(40);
        menus.ClearEvents();
        return shown;
    }

    // Either name may be null, for a kill without a known weapon or victim. Repeats are separate
    // calls, because the manager counts calls.
    void Kill(const char* weapon, const char* victim, bool riding = false, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) achievements->OnKillByName(weapon, victim, riding);
    }

    TempDir folder;
    SoundManager sounds;
    PlayedSounds played{sounds};
    test_support::InstalledGameScreens screens;
    InterfaceManager menus;
    Popup popup;
    RecordingServices* services = nullptr;
    std::unique_ptr<AchievementManager> achievements;
};

TEST_F(AchievementManagerTest, AnUnlockSavesTellsTheHostQueuesAPopupAndTracksOnce) {
    const int32_t saves = achievements->GetSaveCount();
    ASSERT_TRUE(achievements->Unlock(0));
    EXPECT_EQ(achievements->GetSaveCount(), saves + 1);
    EXPECT_EQ(services->trophies, std::vector<int32_t>{2});
    EXPECT_EQ(achievements->GetCurrentPopup(), 0);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"sfx_ui_achievement"});
    ASSERT_EQ(services->events.size(), 1u);
    EXPECT_EQ(services->events[0].first, 3027);
    EXPECT_EQ(services->events[0].second, (std::vector<int32_t>{3502, 3616}));

    // Three refusals: already unlocked, one past the last index, and negative. None may save,
    // notify or track, so the totals from the first unlock must still stand.
    EXPECT_FALSE(achievements->Unlock(0));
    EXPECT_FALSE(achievements->Unlock(AchievementManager::Count));
    EXPECT_FALSE(achievements->Unlock(-1));
    EXPECT_EQ(achievements->GetSaveCount(), saves + 1);
    EXPECT_EQ(services->trophies.size(), 1u);
    EXPECT_EQ(services->events.size(), 1u);
}

// Trophy 0 is shared by several achievements, so a trophy does not identify its achievement.
TEST_F(AchievementManagerTest, TrophyIndicesAndTrackingIds) {
    const std::pair<int32_t, int32_t> trophies[] = {{0, 2},   {1, 22},  {5, 1},  {19, 0},
                                                    {20, 19}, {27, 27}, {28, 0}, {75, 0}};
    for (const auto& [n, trophy] : trophies)
        EXPECT_EQ(AchievementManager::GetTrophyIndex(n), trophy) << n;
    // 3502 to 3581, each once, without 3522, 3526, 3534 and 3578.
    std::set<int32_t> ids;
    for (int32_t n = 0; n < AchievementManager::Count; ++n)
        ids.insert(AchievementTables::TrackingId(n));
    // A set drops repeats, so its size equals Count only if all ids differ. The range holds 80
    // numbers; less the four gaps, 76 remain, which is also the count stored at the start of the
    // saved flags.
    EXPECT_EQ(ids.size(), size_t(AchievementManager::Count));
    EXPECT_EQ(*ids.begin(), 3502);
    EXPECT_EQ(*ids.rbegin(), 3581);
    for (int32_t gap : {3522, 3526, 3534, 3578}) EXPECT_EQ(ids.count(gap), 0u) << gap;
}

TEST_F(AchievementManagerTest, HeadshotWindows) {
    // Sets the state a headshot kill leaves behind, then lets one update of 240 settle the window.
    auto headshotKill = [&] {
        achievements->headshotPending = true;
        achievements->plainKillPending = false;
        achievements->headshotWindowMs = AchievementManager::HeadshotWindowMs;
        achievements->UpdateHeadshotNotice(240);
    };
    // Leaves headshotPending alone and runs no update, so it can be laid over a pending headshot
    // in the same window.
    auto miss = [&] {
        achievements->plainKillPending = true;
        achievements->headshotWindowMs = AchievementManager::HeadshotWindowMs;
    };
    for (int i = 0; i < 9; ++i) headshotKill();
    EXPECT_EQ(achievements->headshotsInARow, 9);
    miss();
    achievements->UpdateHeadshotNotice(240);
    EXPECT_EQ(achievements->headshotsInARow, 0) << "a miss in a later window ends the row";

    // A headshot kill and a miss in one window count as a headshot.
    achievements->headshotPending = true;
    miss();
    achievements->UpdateHeadshotNotice(240);
    EXPECT_EQ(achievements->headshotsInARow, 1);
    // The shared window counted 1, and eight more make 9, one short of the ten needed; the next
    // one unlocks.
    for (int i = 0; i < 8; ++i) headshotKill();
    EXPECT_FALSE(achievements->IsUnlocked(1));
    headshotKill();
    EXPECT_TRUE(achievements->IsUnlocked(1));
    EXPECT_EQ(achievements->GetProgressText(1), "ACHIEVEMENT UNLOCKED");
}

TEST_F(AchievementManagerTest, CollectAllKillRecordsSetOneBitPerListedVictim) {
    // The victim stands at place 15 of record 0, counted from 0, hence the single bit 1 << 15.
    Kill(nullptr, "NPCD_WerewolfC");
    EXPECT_TRUE(achievements->IsUnlocked(27));
    EXPECT_EQ(achievements->GetKillProgress(0), 1 << 15);

    // Two kills of A set the same bit once and B sets the next, so progress is 1 | 2 = 3. The
    // target 7 covers three names only; C adds the missing 4 and completes it.
    Kill("Revolver", "NPCD_Outlaw_Classic_A", false, 2);
    Kill(nullptr, "NPCD_Outlaw_Classic_B");
    Kill(nullptr, "NPCD_Outlaw_Mexicans_A"); // after the empty slot: never collected
    EXPECT_FALSE(achievements->IsUnlocked(4));
    EXPECT_EQ(achievements->GetKillProgress(2), 3);
    EXPECT_EQ(achievements->GetKillTarget(2), 7);
    Kill(nullptr, "NPCD_Outlaw_Classic_C");
    EXPECT_TRUE(achievements->IsUnlocked(4));
}

TEST_F(AchievementManagerTest, WeaponAndRidingConditionsOfCountRecords) {
    Kill("Blade_Scythe", "NPCD_Coyote", false, 3);
    EXPECT_EQ(achievements->GetKillProgress(16), 0) << "on foot";
    EXPECT_EQ(achievements->GetKillProgress(13), 3);
    // Record 16 asks for the scythe and for riding but not for a victim, so null counts. The three
    // kills on foot added nothing, which makes the tenth riding kill the one that unlocks.
    Kill("Blade_Scythe", nullptr, true, 9);
    EXPECT_FALSE(achievements->IsUnlocked(73));
    Kill("Blade_Scythe", nullptr, true);
    EXPECT_TRUE(achievements->IsUnlocked(73));
    EXPECT_EQ(achievements->GetKillProgress(16), 10);

    Kill("Special_Impaler", "NPCD_Buffalo");
    EXPECT_FALSE(achievements->IsUnlocked(29)) << "another weapon";
    Kill("Special_Crucificator", "NPCD_Buffalo");
    EXPECT_TRUE(achievements->IsUnlocked(29));
    // The sum of all kills in this test: 3 on foot, 9 and 1 riding, then 2 buffaloes, 15 in all.
    EXPECT_EQ(achievements->GetKillProgress(8), 15) << "any weapon, any victim, none too";
}

TEST_F(AchievementManagerTest, AnAddedItemCountsForEveryRecordInOrderAndSaves) {
    const int32_t saves = achievements->GetSaveCount();
    achievements->OnItemAddedByName("ITEM_Unknown");
    EXPECT_EQ(achievements->GetSaveCount(), saves + 1) << "saved though nothing changed";

    // One item completes two records. Achievement 75 comes up first and takes the popup, so 24 has
    // to wait in the queue.
    achievements->OnItemAddedByName("ITEM_XP_Million");
    EXPECT_TRUE(achievements->IsUnlocked(75));
    EXPECT_TRUE(achievements->IsUnlocked(24));
    EXPECT_EQ(achievements->GetCurrentPopup(), 75);
    EXPECT_EQ(achievements->GetQueue(), std::vector<int32_t>{24});

    achievements->OnItemAddedByName("ITEM_cloth_Head_Outlaw");
    EXPECT_EQ(achievements->GetItemProgress(2), 1 << 18);
    // A collect-all target has one bit per listed name: 28 names here, 19 in the next record.
    EXPECT_EQ(achievements->GetItemTarget(2), (1 << 28) - 1);
    EXPECT_EQ(achievements->GetItemTarget(3), (1 << 19) - 1);
}

TEST_F(AchievementManagerTest, ScriptsUnlockByTheIdNameOfTheNameText) {
    TextPackWriter pack(1);
    // Name texts lie three ids apart, one group per achievement. The text right after a name
    // belongs to the same group, yet its id must not unlock anything.
    constexpr uint16_t NameOf40 = AchievementManager::FirstNameText + 3 * 40;
    pack.SetText(0, NameOf40, "Fort of death");
    pack.SetId("ACH_FORT_DEATH", NameOf40);
    pack.SetText(0, NameOf40 + 1, "below the name");
    pack.SetId("ACH_FORT_DEATH_TEXT", NameOf40 + 1);
    ASSERT_TRUE(pack.Save(folder.File("texts")));
    // The table is never handed to the manager; it only has to be loaded and alive while names are
    // looked up.
    TextTable texts;
    texts.SetPackName(PooledString(folder.File("texts").c_str()));
    ASSERT_TRUE(texts.Load(0));

    // Lookup is exact: the id of a neighbouring text, another letter case and an unknown id all
    // unlock nothing.
    for (const char* name : {"ACH_FORT_DEATH_TEXT", "ach_fort_death", "MISSING", ""})
        achievements->UnlockByName(name);
    achievements->UnlockByName(nullptr);
    EXPECT_TRUE(services->trophies.empty());
    achievements->UnlockByName("ACH_FORT_DEATH");
    EXPECT_TRUE(achievements->IsUnlocked(40));
    // Achievement 40 has trophy 0, and the host is told all the same.
    EXPECT_EQ(services->trophies, std::vector<int32_t>{0});
}

// Each level is given in a single call, so a jump to 49 must also unlock everything passed on the
// way. Levels 13 and 14, and 38 and 39, pin the exact steps for achievements 9 and 11.
TEST_F(AchievementManagerTest, LevelUpsPassTheLevelAchievements) {
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {
        {13, {}},      {14, {9}},         {24, {9, 10}},
        {38, {9, 10}}, {39, {9, 10, 11}}, {49, {9, 10, 11, 12}}};
    for (const auto& [level, expected] : cases) {
        // Unlocks stay for good, so each level needs a manager without any.
        AchievementManager fresh;
        fresh.OnLevelUp(level);
        std::vector<int32_t> unlocked;
        for (int32_t n = 9; n <= 12; ++n)
            if (fresh.IsUnlocked(n)) unlocked.push_back(n);
        EXPECT_EQ(unlocked, expected) << level;
    }
}

TEST_F(AchievementManagerTest, PopupsFollowEachOtherAndTheShareButtonOpensTheSharePopup) {
    // This is static and outlives the test, so it is cleared again at the end.
    AchievementManager::contentHost = std::string("static.example");
    achievements->Unlock(2);
    achievements->Unlock(3);
    EXPECT_EQ(achievements->GetCurrentPopup(), 2);
    EXPECT_EQ(achievements->GetQueue(), std::vector<int32_t>{3});
    // Drops the sounds of the two unlocks, leaving only the click's sound to compare.
    played.Clear();

    EXPECT_EQ(Click(AchievementManager::CloseButtonText), 1);
    EXPECT_EQ(achievements->GetCurrentPopup(), 3);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"sfx_ui_select"});

    // Sharing closes the achievement popup and opens the general one. The queue is empty by now,
    // so the next step reports nothing shown.
    EXPECT_EQ(Click(AchievementManager::ShareButtonText), 1);
    EXPECT_FALSE(achievements->IsPopupShown());
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetShareText(Popup::ShareTextCount - 1),
              "http://static.example/games/mobile/kestrin/static/FB_TopOfTheFoodx96.png");
    EXPECT_EQ(popup.GetShareNumber(), 13759);
    EXPECT_EQ(achievements->Update(40), 0);
    AchievementManager::contentHost.clear();
}

TEST_F(AchievementManagerTest, ProgressTexts) {
    achievements->walkedDistance = 1234.5f;
    achievements->missedShots = 17;
    Kill(nullptr, "NPCD_Dancer_Female", false, 2);
    // The wording and spacing differ by kind of achievement, and the distance is printed with two
    // decimals against a target with one. Achievement 13 shows the bare form, without a label.
    const std::pair<int32_t, const char*> cases[] = {
        {37, "DISTANCE COUNT: 1234.50 / 15000.0"},
        {25, "MISS COUNT: 17 / 10000"},
        {14, "KILL COUNT : 2/250"},
        {24, "ITEM COUNT : 0/1"},
        {22, "GOLD COUNT: 0 / 50000"},
        {1, "CONSECUTIVE HEADSHOT COUNT: 0 / 10"},
        {5, "MAX UPGRADE COUNT: 0 / 5"},
        {32, "CHEST COUNT: 0 / 200"},
        {13, "0 / 1"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(achievements->GetProgressText(n), text) << n;
}

TEST_F(AchievementManagerTest, CollectedListsMarkTheCollectedNamesAndWrapAfterSeventyCharacters) {
    Kill(nullptr, "NPCD_Coyote");
    const std::string text = achievements->GetProgressText(3);
    EXPECT_EQ(text.find("NPCD_"), std::string::npos);
    // Colour f05 marks a collected name and f01 one still missing; f00 ends either. Searching
    // backwards from position 0 makes this a test of how the text starts.
    EXPECT_EQ(text.rfind("#f01Buffalo#f00, #f05Coyote#f00, #f01GrizzlyBear#f00", 0), 0u);
    size_t names = 0, lineNames = 0, lines = 1;
    // Each pass takes one coloured name. In "#f01Buffalo#f00" the mark is at 0 and the end at 11,
    // so 11 - 4 gives 7 letters. Jumping past the end mark keeps it from being read as another
    // name. Only letters of names count towards the 70, not marks or separators.
    for (size_t at = 0; (at = text.find("#f0", at)) != std::string::npos;) {
        const size_t end = text.find("#f00", at + 4);
        if (end == std::string::npos) break;
        ++names;
        lineNames += end - (at + 4);
        at = end + 4;
        if (at < text.size() && text[at] == '\n') {
            EXPECT_LE(lineNames, 70u);
            lineNames = 0;
            ++lines;
        }
    }
    EXPECT_EQ(names, 17u);
    EXPECT_GE(lines, 2u);
    // The outlaws behind the empty slot are listed, never collected.
    EXPECT_NE(achievements->GetProgressText(4).find("#f01Outlaw_TopHat_C#f00"), std::string::npos);
    EXPECT_EQ(achievements->GetProgressText(28).find("ITEM_"), std::string::npos);
}

TEST_F(AchievementManagerTest, NearCompletionWaitsForTheEarlierAchievements) {
    achievements->Unlock(6);
    // Open counters are put one short of their target. With 6 unlocked, record 9 moves up to 4999,
    // while record 10 still waits for 7.
    achievements->DebugSetNearCompletion();
    EXPECT_EQ(achievements->GetKillProgress(8), 0) << "achievement 6 is unlocked";
    EXPECT_EQ(achievements->GetKillProgress(9), 4999);
    EXPECT_EQ(achievements->GetKillProgress(10), 0) << "achievement 7 is locked";
    EXPECT_EQ(achievements->GetKillProgress(3), 0) << "achievement 38 is locked";
    EXPECT_EQ(achievements->GetKillProgress(12), 15);
    EXPECT_EQ(achievements->GetKillProgress(0), 0) << "collect-all records stay";
    EXPECT_EQ(achievements->walkedDistance, 14999.0f);
    EXPECT_EQ(achievements->GetOpenedChests(), 199);
    EXPECT_EQ(achievements->missedShots, 9999);
    // The counter stood at 199 of 200, so one real chest must be enough to unlock.
    achievements->AddOpenedChest();
    EXPECT_TRUE(achievements->IsUnlocked(32));
}

class AchievementFileTest : public AchievementManagerTest {
protected:
    // The scramble byte must be the one the manager uses, or the file would not read back. A
    // failed assertion leaves only this helper; the calling test goes on.
    void Write(const AchievementsFile& file) {
        ASSERT_TRUE(file.Save(folder.File(AchievementManager::FileName), GetSaveScrambleByte()));
    }
    // Destroys the manager and loads a new one from the folder, so what it knows can only come
    // from the file. References from an earlier call are dead afterwards.
    AchievementManager& Reloaded() {
        achievements.reset();
        achievements = std::make_unique<AchievementManager>();
        achievements->Load(folder.Path());
        return *achievements;
    }
};

TEST_F(AchievementFileTest, SavedFlagsAndStatisticsReadBack) {
    achievements->Unlock(40);
    achievements->missedShots = 12;
    achievements->walkedDistance = 77.25f;
    achievements->AddCompleteWeapon();
    Kill(nullptr, "NPCD_Crow", false, 4);
    achievements->OnItemAddedByName("ITEM_weap_Gatling");
    ASSERT_TRUE(achievements->SaveNow());

    // Reads the file without the manager, so that a mistake made alike in saving and loading would
    // still show.
    KeyValueTable table(AchievementManager::FileName);
    ASSERT_EQ(table.Load(folder.Path()), 1);
    const KeyValue& flags = table.GetValue(PooledString(AchievementManager::FlagsKey));
    // The blob is a 4-byte count followed by one byte per achievement: 4 + 76 = 80, which puts the
    // flag of achievement 40 at byte 44.
    ASSERT_TRUE(flags.blob && flags.blob->Size() == 80u);
    EXPECT_EQ(flags.blob->Data()[0], 76);
    EXPECT_EQ(flags.blob->Data()[4 + 40], 1);

    const AchievementManager& back = Reloaded();
    EXPECT_TRUE(back.IsUnlocked(40));
    EXPECT_FALSE(back.IsUnlocked(39));
    EXPECT_EQ(back.missedShots, 12);
    EXPECT_EQ(back.walkedDistance, 77.25f);
    EXPECT_EQ(back.GetCompleteWeaponCount(), 1);
    EXPECT_EQ(back.GetKillProgress(7), 4);
    // The last of the 19 bits in this record's target.
    EXPECT_EQ(back.GetItemProgress(3), 1 << 18);
}

TEST_F(AchievementFileTest, TheOlderKeyFillsTheStatisticsWhenTheNewOneIsMissingOrEmpty) {
    AchievementsFile file;
    file.withStats = false;
    file.withOldStats = true;
    file.misses = 321;
    file.killProgress[5] = 1;
    file.statsVersion = 7;
    Write(file);
    EXPECT_EQ(Reloaded().missedShots, 321);
    EXPECT_EQ(achievements->GetKillProgress(5), 1);

    // Now both keys are in the file, but the new one has no bytes; the misses must still come from
    // the older key.
    file.withStats = true;
    file.statsLength = 0;
    Write(file);
    EXPECT_EQ(Reloaded().missedShots, 321) << "an empty \"stats\" falls back too";
}

TEST_F(AchievementFileTest, ShortBlobsFillWhatTheyHoldAndZeroTheRest) {
    AchievementsFile file;
    std::fill(file.unlocked.begin(), file.unlocked.end(), 1);
    file.misses = 5;
    file.headshotStreak = 6;
    file.itemProgress[4] = 9;
    // The count and ten flags, so achievements 0 to 9 read as unlocked and 10 onwards as locked.
    file.flagsLength = 4 + 10;
    file.statsLength = 6; // the misses and half of the streak
    Write(file);
    const AchievementManager& back = Reloaded();
    EXPECT_TRUE(back.IsUnlocked(9));
    EXPECT_FALSE(back.IsUnlocked(10));
    EXPECT_EQ(back.missedShots, 5);
    // Two of the four bytes are there; a value cut in half reads as 0 and is not pieced together.
    EXPECT_EQ(back.headshotsInARow, 0);
    EXPECT_EQ(back.GetItemProgress(4), 0);

    file.flagsLength = 2; // not even the count
    // Without a set length the statistics are written whole again, so the item progress of 9 comes
    // back although the flags are lost.
    file.statsLength.reset();
    Write(file);
    EXPECT_FALSE(Reloaded().IsUnlocked(0));
    EXPECT_EQ(achievements->GetItemProgress(4), 9);
}

TEST_F(AchievementFileTest, AnUnreadableFileResetsTheStatisticsAndKeepsTheFlags) {
    achievements->Unlock(12);
    achievements->missedShots = 40;
    // A valid file with the right scramble byte, cut to half its bytes, so only its length is
    // wrong.
    const std::vector<uint8_t> whole = AchievementsFile{}.File(GetSaveScrambleByte());
    const std::string cut(whole.begin(), whole.begin() + long(whole.size() / 2));
    folder.Write(AchievementManager::FileName, cut);
    // Loads into the same manager on purpose: a new one would have no unlocked flag to keep.
    achievements->Load(folder.Path());
    EXPECT_EQ(achievements->missedShots, 0);
    EXPECT_TRUE(achievements->IsUnlocked(12));

    // Values of the wrong type are no blobs: nothing is read from them.
    KeyValueFileWriter table;
    table.Int("save_a", 1);
    table.String("stats", "text");
    ASSERT_TRUE(table.SaveFile(folder.File(AchievementManager::FileName), GetSaveScrambleByte()));
    // Unlike the cut file, this one can be read, so the statistics are not reset and the 3 must
    // survive the load.
    achievements->missedShots = 3;
    achievements->Load(folder.Path());
    EXPECT_TRUE(achievements->IsUnlocked(12));
    EXPECT_EQ(achievements->missedShots, 3);
}

} // namespace
