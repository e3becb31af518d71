/*
 * Turns game events into achievement progress, unlocks and popups. Kills and added items are
 * matched against the record tables, while chests, headshots and level-ups have their own counters
 * or thresholds. All of them end in Unlock, which saves, reports and queues the achievement. The
 * queue is shown one popup at a time: currentPopup is the one on screen, or negative for none, and
 * ShowNextPopup alone moves it on. Update must run each step for the headshot window, the delayed
 * statistics save and the popup's buttons.
 */
#include "game/quests/AchievementManager.h"

#include "engine/core/Application.h"
#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/quests/QuestServices.h"
#include "gui/GameScreens.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/SpriteBatch.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <cstring>

namespace {

using namespace AchievementTables;

constexpr const char* UnlockSound = "sfx_ui_achievement";
constexpr const char* SelectSound = "sfx_ui_select";
constexpr int32_t UnlockTrackingEvent = 3027;
constexpr int32_t FirstLevelTrackingValue = 3616;
constexpr int32_t TextsPerAchievement = 3;
constexpr uint32_t PopupShadeColour = 0x88000000u;

// The popup page's elements: panels emptied for each popup, the name and description boxes,
// the icon, and how many elements a language change refreshes.
constexpr int32_t ClearedPanels[] = {0, 6, 4, 11, 8};
constexpr int32_t NameElement = 5;
constexpr int32_t DescriptionElement = 7;
constexpr int32_t IconElement = 3;
constexpr int32_t RefreshedElements = 14;
constexpr int32_t PopupFaceBase = 12;
constexpr int32_t PopupTextColour = 7;

// The share popup's texts of achievement i and its number.
constexpr int32_t ShareTitleText = 10564;
constexpr int32_t FirstShareCaptionText = 10240;
constexpr int32_t FirstShareLinkText = 11264;
constexpr int32_t FirstShareDescriptionText = 12288;
constexpr int32_t ShareNumber = 13759;
constexpr const char* ShareIconPath = "/games/mobile/kestrin/static/FB_";
constexpr const char* ShareIconSuffix = "x96.png";

// The achievements of a level index above these.
struct LevelAchievement {
    int32_t achievement;
    int32_t aboveLevel;
};
// The level index has to exceed the second number: achievement 9 unlocks from index 14.
constexpr LevelAchievement LevelAchievements[] = {{9, 13}, {10, 23}, {11, 38}, {12, 48}};

// Statistics that unlock achievements.
constexpr int32_t ChestsAchievement = 32;
constexpr int32_t ChestsForAchievement = 200;

const char* NameOf(const Entity* entity) {
    const PooledString* name = entity ? entity->GetName() : nullptr;
    return name ? name->c_str() : nullptr;
}

// A null on either side never matches, so an entity without a name cannot satisfy a record that
// asks for one.
bool Same(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

std::string Text(int32_t id) {
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(id) : nullptr;
    return std::string(text ? text : "");
}

// Without a world or a player the index counts as 0.
int32_t PlayerLevelIndex() {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    return player ? player->level : 0;
}

} // namespace

std::string AchievementManager::contentHost;

// Loading comes last, so that the file's statistics land on cleared fields and are not wiped
// again.
AchievementManager::AchievementManager() {
    ClearStats();
    BuildCollectMasks();
    page = GameScreens::Get().CreatePage(PopupLayout);
    // The game's save folder holds the file from the start, so that an unlock before the
    // game's own load of its progress is saved too.
    if (const Application* application = System::GetApplication();
        application && !application->GetSaveFolder().empty())
        Load(application->GetSaveFolder());
}

AchievementManager::~AchievementManager() = default;

void AchievementManager::DestroyInstance() {
    delete GetInstance();
}

// For a collect-all record the target is a bit mask of its names, otherwise a plain count. The
// mask must use the same bit per slot as CountKill and CountItem, which set 1 << j for slot j. An
// item record collects when its table target is above 1, and that number is then replaced by the
// mask.
void AchievementManager::BuildCollectMasks() {
    for (int32_t r = 0; r < KillRecordCount; ++r) {
        const KillRecord& record = KillRecords[r];
        killTargets[r] = (record.flags & KillCollectAll) ? NameMask(record.victims, KillVictimSlots)
                                                         : record.target;
    }
    for (int32_t r = 0; r < ItemRecordCount; ++r) {
        const ItemRecord& record = ItemRecords[r];
        itemTargets[r] = record.target > 1 ? NameMask(record.items, ItemNameSlots) : record.target;
    }
}

bool AchievementManager::IsUnlocked(int32_t n) const {
    return n >= 0 && n < Count && unlocked[n];
}

// Returns true only for the call that unlocks; a number out of range or already unlocked has no
// effect. The flag is set before SaveNow so that the save includes it.
bool AchievementManager::Unlock(int32_t n) {
    if (n < 0 || n >= Count || unlocked[n]) return false;
    unlocked[n] = true;
    SaveNow();
    QuestServices& services = QuestServices::Get();
    services.NotifyTrophy(TrophyIndex(n));
    queue.push_back(n);
    // Without force an open popup stays, and this achievement waits its turn in the queue.
    ShowNextPopup(false);
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(UnlockSound, 0.0f, 0.0f, 0.0f);
    // The level goes out as an offset: index 5 is sent as 3621.
    services.SendTrackingEvent(UnlockTrackingEvent,
                               {TrackingId(n), FirstLevelTrackingValue + PlayerLevelIndex()});
    return true;
}

// Only name texts match, which are TextsPerAchievement ids apart; the ids between them unlock
// nothing.
void AchievementManager::UnlockByName(const char* textName) {
    const TextTable* texts = TextTable::GetInstance();
    if (!texts || !textName) return;
    const int32_t id = texts->GetIndexByName(PooledString(textName));
    for (int32_t n = 0; n < Count; ++n)
        if (FirstNameText + TextsPerAchievement * n == id) {
            Unlock(n);
            return;
        }
}

// Every threshold is tested, so a jump over several levels still unlocks all those passed: index
// 24 asks for achievements 9 and 10. Repeats end in Unlock's own check.
void AchievementManager::OnLevelUp(int32_t levelIndex) {
    for (const LevelAchievement& passed : LevelAchievements)
        if (levelIndex > passed.aboveLevel) Unlock(passed.achievement);
}

// The count stops at 200, but the unlock is tried on each further chest, so a count that was
// already full still leads to it.
void AchievementManager::AddOpenedChest() {
    if (openedChests < ChestsForAchievement) ++openedChests;
    if (openedChests >= ChestsForAchievement) Unlock(ChestsAchievement);
}

void AchievementManager::OnKill(const Entity* weapon, const Entity* victim, bool riding) {
    OnKillByName(NameOf(weapon), NameOf(victim), riding);
}

// One kill may advance several records. Those of an unlocked achievement are skipped, so their
// progress stands still.
void AchievementManager::OnKillByName(const char* weapon, const char* victim, bool riding) {
    for (int32_t r = 0; r < KillRecordCount; ++r)
        if (!IsUnlocked(KillRecords[r].achievement)) CountKill(r, weapon, victim, riding);
}

// Riding, victim and weapon must all fit before any progress changes. A record without victim
// names takes any victim, and one without a weapon any weapon.
void AchievementManager::CountKill(int32_t r, const char* weapon, const char* victim, bool riding) {
    const KillRecord& record = KillRecords[r];
    if ((record.flags & KillWhileRiding) && !riding) return;
    const bool collectAll = record.flags & KillCollectAll;
    int32_t bit = 0;
    if (record.victims[0]) {
        for (int32_t j = 0; j < KillVictimSlots && record.victims[j]; ++j) {
            const int32_t mask = int32_t(1u << j);
            // Slots already collected are passed over, so a name listed in two slots needs two
            // kills: the first sets bit 1, the second bit 2.
            if (collectAll && (killProgress[r] & mask)) continue;
            if (Same(record.victims[j], victim)) {
                bit = mask;
                break;
            }
        }
        if (!bit) return;
    }
    if (record.weapon && !Same(record.weapon, weapon)) return;
    if (collectAll) {
        killProgress[r] |= bit;
        // Complete once every bit of the target is set, in whatever order the victims fell.
        if ((killProgress[r] & killTargets[r]) == killTargets[r]) Unlock(record.achievement);
        return;
    }
    if (++killProgress[r] >= killTargets[r]) {
        // Progress is held at the target, so the stored count never runs past it.
        killProgress[r] = killTargets[r];
        Unlock(record.achievement);
    }
}

void AchievementManager::OnItemAdded(const Entity* item) {
    OnItemAddedByName(NameOf(item));
}

// Saves after every item, even when no record matched it.
void AchievementManager::OnItemAddedByName(const char* item) {
    for (int32_t r = 0; r < ItemRecordCount; ++r)
        if (!IsUnlocked(ItemRecords[r].achievement)) CountItem(r, item);
    SaveNow();
}

// Works like CountKill, without the riding and weapon conditions. A record with no item names
// counts any item.
void AchievementManager::CountItem(int32_t r, const char* item) {
    const ItemRecord& record = ItemRecords[r];
    const bool collectAll = record.target > 1;
    int32_t bit = 0;
    if (record.items[0]) {
        for (int32_t j = 0; j < ItemNameSlots && record.items[j]; ++j) {
            const int32_t mask = int32_t(1u << j);
            if (collectAll && (itemProgress[r] & mask)) continue;
            if (Same(record.items[j], item)) {
                bit = mask;
                break;
            }
        }
        if (!bit) return;
    }
    if (collectAll) {
        itemProgress[r] |= bit;
        if ((itemProgress[r] & itemTargets[r]) == itemTargets[r]) Unlock(record.achievement);
        return;
    }
    if (++itemProgress[r] >= itemTargets[r]) {
        itemProgress[r] = itemTargets[r];
        Unlock(record.achievement);
    }
}

// Kills are judged when the window runs below zero, not when they happen. With 100 ms left and
// steps of 33 ms, that is the fourth update. However many headshots fell in the window, they add
// one to the row.
void AchievementManager::UpdateHeadshotNotice(int32_t stepMs) {
    headshotWindowMs -= stepMs;
    if (headshotWindowMs >= 0) return;
    headshotWindowMs = 0;
    // A headshot outweighs a plain kill in the same window; only a window with plain kills alone
    // breaks the row. With neither pending the row is kept.
    if (headshotPending) {
        if (headshotsInARow < HeadshotsInARow) ++headshotsInARow;
        if (headshotsInARow == HeadshotsInARow) Unlock(HeadshotsInARowAchievement);
    } else if (plainKillPending) {
        headshotsInARow = 0;
    }
    headshotPending = plainKillPending = false;
}

// The countdown runs in updates, not milliseconds, and only while statsChanged is set. Save clears
// both.
void AchievementManager::UpdateStatsSave() {
    if (statsChanged && --statsCountdown <= 0) SaveNow();
}

// The headshot window and the delayed save come before the early return, so they run without a
// popup too. The result is 1 when a popup was open at this point, even if its button has just
// closed it.
int32_t AchievementManager::Update(int32_t stepMs) {
    UpdateHeadshotNotice(stepMs);
    UpdateStatsSave();
    if (currentPopup < 0) return 0;
    GameScreens& screens = GameScreens::Get();
    if (page) page->Update(stepMs, 0, 0);
    // Only the first event is looked at; the rest are dropped below, so one step handles at most
    // one button.
    if (screens.GetEventCount() > 0) {
        const GuiElement* event = screens.GetEvent(0);
        if (event && event->GetType() == GuiElement::ButtonType)
            OnPopupButton(static_cast<const GuiButton*>(event)->GetTextId());
    }
    screens.ClearEvents();
    return 1;
}

void AchievementManager::OnPopupButton(int32_t textId) {
    const int32_t i = currentPopup;
    if (textId == ShareButtonText) {
        // Captions and links take two ids per achievement, descriptions one: achievement 3 uses
        // 10246 and 10247, 11270 and 11271, then 12291. ShowShare receives them by position, so
        // the order matters.
        const std::string texts[GameScreens::ShareTextCount] = {
            Text(ShareTitleText),
            Text(FirstShareCaptionText + 2 * i),
            Text(FirstShareCaptionText + 2 * i + 1),
            Text(FirstShareLinkText + 2 * i),
            Text(FirstShareLinkText + 2 * i + 1),
            Text(FirstShareDescriptionText + i)};
        GameScreens::Get().ShowShare(texts, GetShareIconAddress(i), ShareNumber);
        ShowNextPopup(true);
    } else if (textId == CloseButtonText) {
        if (SoundManager* sounds = SoundManager::GetInstance())
            sounds->PlaySound(SelectSound, 0.0f, 0.0f, 0.0f);
        ShowNextPopup(true);
    }
}

// With force the current popup is given up and the next one takes its place; without it, nothing
// happens while one is open or the queue is empty.
void AchievementManager::ShowNextPopup(bool force) {
    GameScreens& screens = GameScreens::Get();
    SoundManager* sounds = SoundManager::GetInstance();
    const bool menuOpen = screens.IsMenuOpen();
    if (!force && (currentPopup >= 0 || queue.empty())) return;
    if (force) {
        currentPopup = -1;
        if (queue.empty()) {
            // Looping sounds resume only after the last popup, and not while a menu is open.
            if (!menuOpen && sounds) sounds->ResumeLoopingSounds();
            return;
        }
    }
    currentPopup = queue.front();
    queue.erase(queue.begin());
    FillPopupPage(currentPopup);
    // Drops events left from before, so that a press meant for the previous popup cannot close
    // this one.
    screens.ClearEvents();
    if (!menuOpen && sounds) sounds->PauseLoopingSounds();
}

// Fills the one page that all popups share, so the panels are emptied first or earlier texts would
// remain. For achievement 2 the name is FirstNameText + 6 and the description FirstNameText + 8.
void AchievementManager::FillPopupPage(int32_t n) {
    if (!page) return;
    for (int32_t element : ClearedPanels) page->ClearScrollPanel(element);
    const std::string name = Text(FirstNameText + TextsPerAchievement * n);
    const std::string shown = Text(FirstNameText + TextsPerAchievement * n + 2);
    page->AddTextBoxFront(NameElement, name.c_str(), 1, 1, 1, PopupFaceBase, true, PopupTextColour,
                          false, false, false);
    page->AddTextBoxFront(DescriptionElement, shown.c_str(), 0, 1, 1, PopupFaceBase, true,
                          PopupTextColour, false, false, false);
    // The icon's frame number is the achievement number; an element that is no sprite is left
    // alone.
    if (auto* icon = dynamic_cast<GuiSprite*>(page->GetElement(IconElement)))
        icon->ShowFrameSized(n);
}

// Goes over elements 0 to 13 and refreshes the scroll panels among them.
void AchievementManager::RefreshListRows() {
    if (!page) return;
    for (int32_t e = 0; e < RefreshedElements; ++e)
        if (GuiElement* element = page->GetElement(e);
            element && element->GetType() == GuiElement::ScrollPanelType)
            element->RefreshTexts();
}

// While the screens show a popup of their own this one is not drawn, but it stays current and
// appears again afterwards. The shade covers the whole viewport and has to be drawn before the
// page.
void AchievementManager::DrawPopup() {
    if (GameScreens::Get().IsPopupVisible() || currentPopup < 0) return;
    if (Renderer* renderer = GetSpriteRenderer())
        if (const Rect* viewport = renderer->GetViewport())
            renderer->FillRect(Rect{0, 0, viewport->Width(), viewport->Height()}, PopupShadeColour);
    if (page) page->Draw(0, 0);
}

// Uses contentHost as it stands at the time of the call, so it must be set before anything is
// shared.
std::string AchievementManager::GetShareIconAddress(int32_t n) {
    return std::string("http://") + contentHost + ShareIconPath + ShareIconName(n) +
           ShareIconSuffix;
}
