/*
 * Runs the game's settings, tracking and reminder code against files in the test bed's save folder
 * and a recording host. SettingsRecord builds the expected settings bytes by hand, so the layout
 * is checked apart from the game's writer, while KeyValueFileWriter makes the old, short and
 * damaged files the game must cope with. Stopping and starting the same bed stands for a restart:
 * the files stay in the folder and the next start reads them. A test that wants to see what a load
 * does therefore writes its file after the start, or before it when the start itself is under
 * test.
 */
#include "app/game/Game.h"
#include "app/game/TimerRegistry.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/SaveFileSettings.h"
#include "sound/SoundManager.h"
#include "tests/support/GameTestBed.h"
#include "tools/lib/KeyValueFileWriter.h"
#include "tools/lib/StreamWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// The settings record as the game writes it.
std::vector<uint8_t> SettingsRecord(int32_t music, int32_t sound, float aimValue, uint8_t aim,
                                    int32_t language, uint8_t reminders, uint8_t pad) {
    std::vector<uint8_t> bytes;
    auto put32 = [&](uint32_t v) {
        // Lowest byte first, whatever the machine's own order: 250 becomes FA 00 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    };
    uint32_t aimBits = 0;
    // Copies the float's bit pattern without converting the value: 0.625f gives 3F200000, stored
    // as 00 00 20 3F.
    memcpy(&aimBits, &aimValue, 4);
    put32(uint32_t(music));
    put32(uint32_t(sound));
    put32(aimBits);
    // A single byte with no padding after it, so the language starts at offset 13 and the whole
    // record is 19 bytes. A struct copied as it lies in memory would usually not match.
    bytes.push_back(aim);
    put32(uint32_t(language));
    bytes.push_back(reminders);
    bytes.push_back(pad);
    return bytes;
}

class GameSaveTest : public ::testing::Test {
protected:
    std::string SettingsPath() const { return bed.saveFolder.File("save_settings"); }
    void WriteSettings(const KeyValueFileWriter& writer) {
        ASSERT_TRUE(writer.SaveFile(SettingsPath(), GetSaveScrambleByte()));
    }
    std::unique_ptr<KeyValueTable> ReadBack(const char* name) {
        auto table = std::make_unique<KeyValueTable>(name);
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed load
        // still hands back the table.
        EXPECT_EQ(table->Load(bed.saveFolder.Path()), 1);
        return table;
    }

    GameTestBed bed;
};

TEST_F(GameSaveTest, SettingsRoundTripAndApplyTheVolumes) {
    Game& game = bed.Start();
    game.musicVolume = 35;
    game.soundVolume = 250;
    game.aimOptionValue = 0.625f;
    game.aimOption = false;
    game.language = 5;
    game.remindersEnabled = false;
    game.padOption = true;
    game.SaveSettings();
    // The gain ends at 2.0 for a volume of 250, yet the volume itself is saved and read back as
    // 250.
    EXPECT_FLOAT_EQ(SoundManager::GetInstance()->GetSfxGain(), 2.0f);

    KeyValueTable table(Game::SettingsFile);
    ASSERT_EQ(table.Load(bed.saveFolder.Path()), 1);
    const KeyValue& data = table.GetValue(PooledString("data"));
    ASSERT_EQ(data.type, KeyValue::TypeBlob);
    std::vector<uint8_t> expected = SettingsRecord(35, 250, 0.625f, 0, 5, 0, 1);
    // Checked with ASSERT because the comparison below reads expected.size() bytes from the blob.
    ASSERT_EQ(data.blob->Size(), expected.size());
    EXPECT_EQ(memcmp(data.blob->Data(), expected.data(), expected.size()), 0);
    EXPECT_EQ(table.GetValue(PooledString("save_version")).GetInt(0), 106);
    // Written through a temporary file that is gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath() + ".tmp"));
    bed.Stop();

    Game& again = bed.Start();
    EXPECT_EQ(again.musicVolume, 35);
    EXPECT_EQ(again.soundVolume, 250);
    EXPECT_FLOAT_EQ(again.aimOptionValue, 0.625f);
    EXPECT_FALSE(again.aimOption);
    EXPECT_EQ(again.language, 5);
    EXPECT_FALSE(again.remindersEnabled);
    EXPECT_TRUE(again.padOption);
    EXPECT_FLOAT_EQ(SoundManager::GetInstance()->GetMusicGain(), 0.35f);
}

TEST_F(GameSaveTest, OtherVersionsAreReplacedWithTheCurrentSettings) {
    struct Case {
        const char* name;
        void (*version)(KeyValueFileWriter&);
    };
    const Case cases[] = {
        {"version 105", [](KeyValueFileWriter& w) { w.Int("save_version", 105); }},
        {"version as a string", [](KeyValueFileWriter& w) { w.String("save_version", "106"); }},
        {"no version", [](KeyValueFileWriter&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueFileWriter writer;
        c.version(writer);
        // A complete record in every case, so the version entry alone decides. Its music volume of
        // 10 and language of 2 differ from the expected 100 and 1 and would show if the record
        // were read.
        std::vector<uint8_t> old = SettingsRecord(10, 20, 0.5f, 1, 2, 1, 0);
        writer.Blob("data", old);
        WriteSettings(writer);

        // The start-up finds no valid settings; the host's language is used and the file is
        // written anew with version 106.
        bed.host.phoneLanguage = 1;
        Game& game = bed.Start();
        EXPECT_EQ(game.musicVolume, 100);
        EXPECT_EQ(game.language, 1);
        EXPECT_TRUE(game.IsSettingsSaveValid());

        // Loading an old file deletes it and writes the current settings.
        game.musicVolume = 60;
        // Puts the old file back over the one the start-up has just written.
        WriteSettings(writer);
        EXPECT_FALSE(game.IsSettingsSaveValid());
        game.LoadSettings();
        EXPECT_EQ(game.musicVolume, 60);
        auto table = ReadBack(Game::SettingsFile);
        EXPECT_EQ(table->GetValue(PooledString("save_version")).GetInt(0), 106);
        const KeyValue& data = table->GetValue(PooledString("data"));
        ASSERT_TRUE(data.blob);
        int32_t music = 0;
        // The music volume is the record's first field, so its first four bytes are enough.
        memcpy(&music, data.blob->Data(), 4);
        EXPECT_EQ(music, 60);
        bed.Stop();
        std::filesystem::remove(SettingsPath());
    }
}

TEST_F(GameSaveTest, MissingEmptyOrDamagedSettingsChangeNothing) {
    Game& game = bed.Start();
    std::filesystem::remove(SettingsPath());
    game.musicVolume = 42;
    game.LoadSettings();
    EXPECT_EQ(game.musicVolume, 42);
    // Loading does not create a missing file, unlike an old one, which is replaced.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    KeyValueFileWriter empty;
    WriteSettings(empty);
    EXPECT_FALSE(game.IsSettingsSaveValid());
    game.LoadSettings();
    EXPECT_EQ(game.musicVolume, 42);

    // A short record keeps the fields it lacks.
    KeyValueFileWriter shortRecord;
    shortRecord.Int("save_version", 106);
    // Six bytes: 7 0 0 0 is a whole music volume, but 9 0 is only half of the sound volume, so
    // that field is not taken and stays 100.
    shortRecord.Blob("data", {7, 0, 0, 0, 9, 0});
    WriteSettings(shortRecord);
    game.LoadSettings();
    EXPECT_EQ(game.musicVolume, 7);
    EXPECT_EQ(game.soundVolume, 100);

    // A truncated file reads as missing.
    std::vector<uint8_t> bytes = shortRecord.File(GetSaveScrambleByte());
    bytes.resize(bytes.size() - 3);
    FILE* file = fopen(SettingsPath().c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    EXPECT_FALSE(game.IsSettingsSaveValid());
    // The load before left 7 here, the same value the cut file carries, so only a different one
    // can show that it was not read.
    game.musicVolume = 42;
    game.LoadSettings();
    EXPECT_EQ(game.musicVolume, 42);
}

TEST_F(GameSaveTest, TrackingTimersRoundTrip) {
    Game& game = bed.Start();
    NamedTimer* quest = TimerRegistry::GetInstance()->GetOrCreate("quest_a");
    quest->AddTime(12.5f);
    int64_t started = quest->GetStartTime();
    game.SaveTracking();
    EXPECT_EQ(ReadBack(Game::TrackingFile)->GetEntryCount(), 1u); // no version
    bed.Stop();

    // Five seconds pass while no game runs; neither the elapsed 12.5 nor the start time may move.
    bed.clock.AdvanceMs(5000);
    bed.Start();
    NamedTimer* restored = TimerRegistry::GetInstance()->Find("quest_a");
    ASSERT_NE(restored, nullptr);
    EXPECT_FLOAT_EQ(restored->GetElapsed(), 12.5f);
    EXPECT_EQ(restored->GetStartTime(), started);
    EXPECT_NE(TimerRegistry::GetInstance()->Find("playTimeSession"), nullptr);
}

TEST_F(GameSaveTest, SaveOnStopSchedulesTheRemindersAndSavesTheTracking) {
    Game& game = bed.Start();
    game.SaveOnStop();
    EXPECT_TRUE(std::filesystem::exists(bed.saveFolder.File("save_tracking")));
    EXPECT_EQ(bed.host.cancels, 1);
    ASSERT_EQ(bed.host.notifications.size(), 6u);
    // In days, so the delays run from 3 * 86400 = 259200 to 31 * 86400 = 2678400 seconds; the
    // first two reminders share a day.
    const int32_t days[6] = {3, 3, 10, 17, 24, 31};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bed.host.notifications[i].delaySeconds, days[i] * 86400);
        EXPECT_EQ(bed.host.notifications[i].id, "13734");
    }

    game.shortReminders = true;
    game.ScheduleReminders();
    ASSERT_EQ(bed.host.notifications.size(), 6u);
    // The short delays are 60, 120 and so on up to 360 seconds. There are still six entries and
    // not twelve, because scheduling cancels the earlier ones first.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bed.host.notifications[i].delaySeconds, 60 * (i + 1));

    game.ScheduleReminder("Come|back|", "OK", 5, 42);
    EXPECT_EQ(bed.host.notifications.back().message, "Comeback");
    EXPECT_EQ(bed.host.notifications.back().id, "42");

    // A localised text becomes a format only with the conversion the caller supplies.
    EXPECT_EQ(Game::FormatFreeItemReminder("Your %s is free!", "horse"), "Your horse is free!");
    // More than the one expected conversion: the text comes back as it is, with nothing filled in.
    EXPECT_EQ(Game::FormatFreeItemReminder("%s%s%n", "horse"), "%s%s%n");
    EXPECT_EQ(Game::FormatFreeItemReminder(nullptr, "horse"), "");

    // With reminders off the old ones are still cancelled, and none is scheduled.
    game.SetRemindersEnabled(false);
    game.ScheduleReminders();
    // One cancel for each round of scheduling: SaveOnStop, the short delays and this one.
    EXPECT_EQ(bed.host.cancels, 3);
    EXPECT_TRUE(bed.host.notifications.empty());
}

} // namespace
