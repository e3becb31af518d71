#pragma once
// The 76 achievements: created by the World's set-up, deleted by the game's shutdown through the
// instance pointer. It counts the statistics and the kill and item records that unlock them,
// unlocks each once (saving its file, telling the host, queueing its popup, playing a sound and
// sending a tracking event), shows the queued popups one after another and formats the
// progress texts of the achievements menu. Its file "save_a" in the save folder holds the
// unlocked flags and the statistics.
#include "engine/core/InstanceHolder.h"
#include "game/quests/AchievementTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Entity;
class GuiPage;
class Stream;
class WritableStream;

class AchievementManager : public InstanceHolder<AchievementManager> {
public:
    using KillRecord = AchievementTables::KillRecord;
    static constexpr int32_t Count = AchievementTables::AchievementCount;
    static constexpr int32_t KillRecordCount = AchievementTables::KillRecordCount;
    static constexpr int32_t ItemRecordCount = AchievementTables::ItemRecordCount;

    static constexpr const char* FileName = "save_a";
    // The file's keys: the unlocked flags, the statistics, their older name and a version that
    // is read and ignored.
    static constexpr const char* FlagsKey = "save_a";
    static constexpr const char* StatsKey = "stats";
    static constexpr const char* OldStatsKey = "ach";
    static constexpr const char* StatsVersionKey = "stats_version";
    // The statistics blob: 5 counters, then the progress of every kill and item record.
    static constexpr uint32_t StatsSize = 4 * (5 + KillRecordCount + ItemRecordCount);
    static constexpr uint32_t FlagsSize = 4 + Count;

    // The interface layout of the popup and its elements.
    static constexpr int32_t PopupLayout = 24;
    static constexpr int32_t ShareButtonText = 682;
    static constexpr int32_t CloseButtonText = 681;
    static constexpr int32_t FirstNameText = 6144;

    AchievementManager();
    virtual ~AchievementManager();

    // Deletes the instance, if any.
    static void DestroyInstance();

    // Once a logic step: the headshot window, the save of changed statistics, then the shown
    // popup's page and its buttons.
    // 1 while a popup is shown, else 0.
    int32_t Update(int32_t stepMs = 0);
    void DrawPopup();
    // Shows the oldest queued unlock; without force only when none is shown.
    void ShowNextPopup(bool force);
    // After a language change: the texts of the popup page's scroll panels.
    void RefreshListRows();
    int32_t GetCurrentPopup() const { return currentPopup; }
    bool IsPopupShown() const { return currentPopup >= 0; }
    const std::vector<int32_t>& GetQueue() const { return queue; }

    // Writes the achievements file in the save folder, which is kept for the saves of later
    // unlocks; false when it cannot be written.
    bool Save(const std::string& folder);
    bool SaveNow() { return Save(saveFolder); }
    // Reads it back; a missing or unreadable file resets the statistics and keeps the flags.
    void Load(const std::string& folder);
    void WriteStats(WritableStream& stream) const;
    // Reads what WriteStats writes; a short blob fills the fields it holds, the rest are 0.
    void ReadStats(Stream& stream);

    // Unlocks achievement n once; true when it was locked until now.
    bool Unlock(int32_t n);
    // The achievement whose name text has that id name; nothing when none has.
    void UnlockByName(const char* textName);
    bool IsUnlocked(int32_t n) const;

    // A kill by the player: the definitions of the weapon and the victim (either may be null).
    void OnKill(const Entity* weapon, const Entity* victim, bool riding);
    void OnKillByName(const char* weapon, const char* victim, bool riding);
    // An item added to the inventory with notify set (its entity name counts); saves the file.
    void OnItemAdded(const Entity* item);
    void OnItemAddedByName(const char* item);

    // The weapons whose every upgrade was bought.
    void AddCompleteWeapon() { ++completeWeaponCount; }
    int32_t GetCompleteWeaponCount() const { return completeWeaponCount; }
    // After a level-up: the achievements of the levels passed.
    void OnLevelUp(int32_t levelIndex);
    // A chest opened; more than 199 unlock their achievement.
    void AddOpenedChest();
    int32_t GetOpenedChests() const { return openedChests; }

    // The headshot notice that the damage receiver and the player's missed shots write: once
    // its window runs out, a pending headshot kill adds to the headshots in a row (ten unlock
    // the achievement) and a pending miss ends the row. Update runs it with the step's length.
    void UpdateHeadshotNotice(int32_t stepMs);
    static constexpr int32_t HeadshotsInARowAchievement = 1;
    static constexpr int32_t HeadshotsInARow = 10;
    static constexpr int32_t HeadshotWindowMs = 200;
    bool headshotPending = false;
    bool plainKillPending = false;
    int32_t headshotWindowMs = 0;
    int32_t headshotsInARow = 0;

    // The menu's progress line of achievement n.
    std::string GetProgressText(int32_t n) const;
    // The debug menu: every locked count record and statistic one short of its achievement.
    void DebugSetNearCompletion();
    // Every statistic and record progress 0.
    void ResetStats();

    int32_t GetKillProgress(int32_t record) const { return killProgress[record]; }
    int32_t GetKillTarget(int32_t record) const { return killTargets[record]; }
    int32_t GetItemProgress(int32_t record) const { return itemProgress[record]; }
    int32_t GetItemTarget(int32_t record) const { return itemTargets[record]; }
    static int32_t GetTrophyIndex(int32_t n) { return AchievementTables::TrophyIndex(n); }
    // "http://", the content host setting, then the icon's path.
    static std::string GetShareIconAddress(int32_t n);
    static std::string contentHost;

    int32_t GetLoadCount() const { return loadCount; }
    const GuiPage* GetPage() const { return page.get(); }
    int32_t GetResetCount() const { return resetCount; }
    int32_t GetSaveCount() const { return saveCount; }
    // The distance the player has walked, in units.
    float walkedDistance = 0.0f;
    // The player's shots that hit nothing.
    int32_t missedShots = 0;
    // Changed statistics are written once the countdown of steps runs out, so a burst of
    // misses costs one write of the file.
    static constexpr int32_t StatsSaveCountdown = 200;
    void UpdateStatsSave();
    void MarkStatsChanged() {
        statsChanged = true;
        statsCountdown = StatsSaveCountdown;
    }
    bool statsChanged = false;
    int32_t statsCountdown = 0;

private:
    void BuildCollectMasks();
    void ClearStats();
    // Fills the popup page with achievement n.
    void FillPopupPage(int32_t n);
    void OnPopupButton(int32_t textId);
    void CountKill(int32_t record, const char* weapon, const char* victim, bool riding);
    void CountItem(int32_t record, const char* item);
    std::string CollectedList(const char* const* names, int32_t slots, int32_t mask,
                              const char* prefix) const;

    std::vector<int32_t> queue;
    int32_t currentPopup = -1;
    bool unlocked[Count] = {};
    int32_t completeWeaponCount = 0;
    int32_t openedChests = 0;
    int32_t killProgress[KillRecordCount] = {};
    int32_t killTargets[KillRecordCount] = {};
    int32_t itemProgress[ItemRecordCount] = {};
    int32_t itemTargets[ItemRecordCount] = {};
    std::unique_ptr<GuiPage> page;
    std::string saveFolder;
    int32_t loadCount = 0;
    int32_t resetCount = 0;
    int32_t saveCount = 0;
};
