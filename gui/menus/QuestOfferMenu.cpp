/*
 * Shows the offered quest with its level, reward and cooldown, and ends in a close or a start. The
 * offered linker is asked for again wherever it is needed, and it may be null. Entering or
 * returning reads the cooldown and calls Refresh, which rebuilds the page; Update then renews the
 * timer and routes clicks to StepIteration, CloseOffer or StartQuest. Refresh itself ends in
 * Update with a step of 0, which returns before the timer and the clicks, so a rebuild never acts
 * on input.
 */
#include "gui/menus/QuestOfferMenu.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiElement.h"
#include "gui/GuiPage.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestMenuServices.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Languages 6 to 9 draw the name on a decoration of their own.
constexpr int32_t FirstWideLanguage = 6, LastWideLanguage = 9;
constexpr int32_t WideNameColour = 0, NameColour = 8, DescriptionColour = 7;
constexpr int32_t SmallDescriptionColour = 4, RewardColour = 6, IterationColour = 7;
constexpr int32_t ExperienceColour = 3, TimerColour = 4;
constexpr int32_t SecondsPerHour = 3600, SecondsPerMinute = 60;

void SetVisible(GuiElement* element, bool on) {
    if (element) element->SetVisible(on);
}

MapMenu* FindMapMenu() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<MapMenu>() : nullptr;
}

// A missing map menu counts as no active route.
bool IsRouteActive() {
    const MapMenu* map = FindMapMenu();
    return map && map->IsRouteActive();
}

QuestLinker* OfferedLinker() {
    return QuestMenuServices::Get().GetOfferedLinker();
}

bool IsCompletedLevel(const QuestLinker& linker, int32_t level) {
    // One bit per level, lowest first: a mask of binary 101 marks levels 0 and 2 as completed. The
    // range test keeps the shift between 0 and 63; levels outside it count as not completed.
    return level >= 0 && level < 64 && (linker.GetCompletedQuestLevels() >> level & 1u) != 0;
}

// Text 747 with the localised amount; the bare number when the text is not a fitting format.
std::string AmountLine(int32_t amount) {
    const TextTable* texts = TextTable::GetInstance();
    // Without a text table the amount is written as plain digits.
    std::string number = texts ? texts->FormatNumberLocal(static_cast<float>(amount), false)
                               : std::to_string(amount);
    std::string line;
    if (CheckedFormat(line, Menu::Text(QuestOfferMenu::AmountText), "s", number.c_str()))
        return line;
    return number;
}

GuiTextBox* AddBox(GuiPage& page, int32_t container, const char* text, int32_t colour) {
    return page.AddTextBoxFront(container, text, 0, 1, 1, 12, true, colour, false, false, false);
}

} // namespace

std::string QuestOfferMenu::FormatTimer(int32_t seconds) {
    const int32_t hours = seconds / SecondsPerHour;
    // Whole minutes less those already in the hours: 3725 seconds give 1 hour, 62 - 60 = 2 minutes
    // and 5 seconds, so 1:02:05.
    const int32_t minutes = seconds / SecondsPerMinute - hours * SecondsPerMinute;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds % SecondsPerMinute);
    return text;
}

int32_t QuestOfferMenu::SelectedIteration(const QuestLinker& linker) {
    return linker.GetQuestLevel();
}

void QuestOfferMenu::StepIteration(QuestLinker& linker, int32_t step) {
    const int32_t count = linker.GetQuestLevelCount();
    const int32_t requested = SelectedIteration(linker) + step;
    // Clamped to the existing levels: with 5 levels, stepping on from 4 asks for 5 and stays at 4.
    // The outer maximum also turns a count of 0 into level 0.
    const int32_t level = std::max(0, std::min(requested, count - 1));
    if (Quest* quest = linker.quest) {
        // Counts the requested step even when the level is already at its end and does not move.
        quest->browseCount += step;
        quest->level = level;
    }
    // The linker and its quest hold the level separately, so both are written to keep them equal.
    linker.level = level;
    // The reward entry follows the level, within the entries.
    linker.currentIteration =
        std::max(0, std::min(level, static_cast<int32_t>(linker.iterations.size()) - 1));
    // There can be fewer entries than levels: level 4 with 3 entries uses entry 2. An empty list
    // gives 0, which Refresh does not index.
    if (linker.quest && linker.quest->type == 0) {
        linker.progressDone = level;
        linker.progressTotal = count;
    }
}

void QuestOfferMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering && state != Returning) return;
    // Looping sounds go on while a route is active, as Draw then shows the map instead of the
    // scene.
    if (!IsRouteActive())
        if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PauseLoopingSounds();
    const QuestLinker* linker = OfferedLinker();
    // Read before Refresh, which takes cooldownSeconds as it stands to choose the timer elements.
    cooldownSeconds = linker ? linker->GetCooldownRemaining() : 0;
    Refresh();
}

// Rebuilds every text and visibility from the linker's present state. It copes with a null linker
// by using NoTextId, level 0 and a count of 0.
void QuestOfferMenu::Refresh() {
    GuiPage* page = GetPage();
    if (!page) return;
    QuestMenuServices& play = QuestMenuServices::Get();
    QuestLinker* linker = OfferedLinker();

    // Closing needs the linker's own permission, no free item pending and the services' consent,
    // all at once.
    const bool closable = linker && linker->enableCloseButton && !play.IsFreeItemPending() &&
                          play.IsOfferCloseAllowed();
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    // The two close buttons exclude each other: one for the offer alone on the stack, one for when
    // another menu is below it.
    const bool overAnother = menus && menus->GetStackSize() > 1;
    SetVisible(GetElement(CloseAloneButton), !overAnother && closable);
    SetVisible(GetElement(CloseOverButton), overAnother && closable);

    const TextTable* texts = TextTable::GetInstance();
    const int32_t language = texts ? texts->GetLanguage() : 0;
    const bool wide = language >= FirstWideLanguage && language <= LastWideLanguage;
    // The boxes are added anew below, so the panels are emptied first or the texts would pile up
    // with each rebuild.
    for (int32_t container : {NameContainer, DescriptionContainer, SmallDescriptionContainer,
                              RewardContainer, IterationContainer, ExperienceContainer})
        page->ClearScrollPanel(container);
    SetVisible(GetElement(WideLanguageDecoration), wide);
    AddBox(*page, NameBox, Text(linker ? linker->nameTextID : NoTextId),
           wide ? WideNameColour : NameColour);
    AddBox(*page, DescriptionBox, Text(linker ? linker->descriptionTextID : NoTextId),
           DescriptionColour);
    AddBox(*page, SmallDescriptionBox, Text(linker ? linker->smallDescriptionTextID : NoTextId),
           SmallDescriptionColour);

    const int32_t selected = linker ? SelectedIteration(*linker) : 0;
    const int32_t count = linker ? linker->GetQuestLevelCount() : 0;
    // Levels count from 0 and are shown from 1.
    AddBox(*page, IterationBox, std::to_string(selected + 1).c_str(), IterationColour);
    QuestLinker::Iteration entry;
    if (linker && !linker->iterations.empty()) {
        // An index outside the entries is reset in the linker itself, not just for this page.
        // Without entries the default-constructed entry supplies both amounts.
        if (linker->currentIteration < 0 ||
            linker->currentIteration >= static_cast<int32_t>(linker->iterations.size()))
            linker->currentIteration = 0;
        entry = linker->iterations[static_cast<size_t>(linker->currentIteration)];
    }
    AddBox(*page, RewardBox, AmountLine(entry.reward).c_str(), RewardColour);
    AddBox(*page, ExperienceBox, AmountLine(entry.experience).c_str(), ExperienceColour);

    const bool unlockAll = Quest::allQuestsUnlocked;
    // Moving on requires the shown level to be completed: with 3 levels and only level 0 done, the
    // arrow shows at level 0 and not at level 1. Unlocking all quests lifts that condition but not
    // the end of the list.
    const bool next =
        (unlockAll || (linker && IsCompletedLevel(*linker, selected))) && selected < count - 1;
    SetVisible(GetElement(NextArrow), next);
    SetVisible(GetElement(LastIterationElement), !next);
    SetVisible(GetElement(PreviousArrow), selected > 0);
    SetVisible(GetElement(FirstIterationElement), selected <= 0);

    page->ClearScrollPanel(TimerContainer);
    // The box belonged to the panel just cleared, so the pointer is dropped before UpdateTimer
    // could write through it.
    timerBox = nullptr;
    if (cooldownSeconds > 0) {
        // The box starts empty; the first UpdateTimer with a positive cooldown fills it.
        timerText.clear();
        timerBox = AddBox(*page, TimerBox, timerText.c_str(), TimerColour);
    }
    SetVisible(GetElement(CooldownElementB), cooldownSeconds > 0);
    SetVisible(GetElement(CooldownElementA), cooldownSeconds > 0);
    SetVisible(GetElement(NoCooldownElement), cooldownSeconds <= 0);
    for (int32_t element : UnlockedElements) SetVisible(GetElement(element), unlockAll);
    // Brings the new page up to date without advancing time.
    Update(0);
}

void QuestOfferMenu::UpdateTimer() {
    // Kept to catch the step in which the cooldown runs out. Going from 1 to 0 rebuilds the page
    // once, to swap the cooldown elements; later steps find 0 before and after and do nothing.
    const int32_t previous = cooldownSeconds;
    const QuestLinker* linker = OfferedLinker();
    cooldownSeconds = linker ? linker->GetCooldownRemaining() : 0;
    if (cooldownSeconds > 0) {
        timerText = FormatTimer(cooldownSeconds);
        // The box exists only if the cooldown was already running at the last Refresh.
        if (timerBox) timerBox->SetText(timerText.c_str());
    } else if (previous > 0) {
        Refresh();
    }
}

void QuestOfferMenu::CloseOffer() {
    QuestMenuServices& play = QuestMenuServices::Get();
    // The route stays on while a linked quest or a current step is still being followed.
    if (!play.HasLinkedQuest() && !play.HasCurrentStep())
        if (MapMenu* map = FindMapMenu()) map->SetRouteActive(false);
    PlaySound(BackSound);
    play.OnQuestOfferClosed(false, false, false);
    play.SetOfferAccepted(false);
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPop();
}

void QuestOfferMenu::StartQuest() {
    QuestMenuServices& play = QuestMenuServices::Get();
    // The cooldown starts before the two saves, so they run with it already set.
    if (QuestLinker* linker = OfferedLinker()) linker->StartCooldown();
    play.SaveQuests();
    play.SaveCommon();
    // Set before the close, which lets the waiting script run on and read it.
    play.SetOfferAccepted(true);
    PlaySound(BackSound);
    play.OnQuestOfferClosed(false, true, true);
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) {
        menus->DoCloseAll();
        menus->RequestCloseAll();
    }
}

int32_t QuestOfferMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    game.HideAdBanner();
    Menu::Update(dtMs);
    // Ends the call made by Refresh here; timer, back request and clicks need a step with time in
    // it.
    if (dtMs <= 0) return Running;
    UpdateTimer();
    // The back key closes the offer even while its close buttons are hidden.
    if (game.TakeBackRequest()) CloseOffer();
    // A refresh updates the page once more, which clears the step's clicks: they are taken first.
    std::vector<const GuiElement*> clicks;
    for (int32_t i = 0; i < GetEventCount(); ++i) clicks.push_back(GetEvent(i));
    // The collected pointers are only compared with the page's elements, never dereferenced, so a
    // rebuild during the loop does not matter to them.
    for (const GuiElement* element : clicks) {
        if (!element) continue;
        // Fetched for each click, since an earlier one may have closed or started the offer.
        QuestLinker* linker = OfferedLinker();
        if (element == GetElement(CloseAloneButton) || element == GetElement(CloseOverButton)) {
            CloseOffer();
        } else if (element == GetElement(NextArrow) || element == GetElement(PreviousArrow)) {
            if (linker) StepIteration(*linker, element == GetElement(NextArrow) ? 1 : -1);
            Refresh();
        } else if (element == GetElement(StartButton)) {
            StartQuest();
        } else if (element == GetElement(SkipButton)) {
            Inventory* inventory = Inventory::GetInstance();
            // The price is taken first and the quest starts only if that succeeds; otherwise the
            // popup names the price, and the offer stays open.
            if (inventory && inventory->AddMoney(-SkipPrice, Inventory::Cash)) {
                StartQuest();
            } else if (Popup* popup = Popup::GetInstance()) {
                popup->ShowNotEnoughCurrency(SkipPrice, Inventory::Cash);
            }
        }
    }
    return Finished;
}

void QuestOfferMenu::Draw(int32_t x, int32_t y) {
    if (IsRouteActive()) {
        // The qualified call draws the map through the base Menu::Draw, bypassing any override in
        // MapMenu.
        if (MapMenu* map = FindMapMenu()) map->Menu::Draw(x, y);
    } else {
        MenuServices::Get().DrawScene();
    }
    // The backdrop goes over the map or scene and under the offer's own page.
    PauseMenu::FillPanel(*this, BackdropPanel);
    Menu::Draw(x, y);
}
