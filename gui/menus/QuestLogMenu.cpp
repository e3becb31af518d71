/*
 * Builds the journal page from the global linker list and rebuilds it when the selection or tab
 * changes. SelectTab stores the tab, then SelectLinker stores the quest and rebuilds the groups
 * and the details, in that order because both rebuilds read both values. Entering picks a default
 * tab and quest. Update runs the base step first, then handles a pending abandon answer, the back
 * request and the clicks, which are matched to quests and headers by text id. The selected linker
 * is static and not owned, so ForgetWorld must drop it when its world goes.
 */
#include "gui/menus/QuestLogMenu.h"

#include "engine/core/Utf8Cut.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "gui/GlesSprite.h"
#include "gui/GuiElement.h"
#include "gui/GuiGroup.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestMenuServices.h"
#include "render/driver/Renderer.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>

namespace {

// Button styles of the tab headers and of the quests in a group.
constexpr int32_t CurrentHeaderStyle = 1099, OpenHeaderStyle = 1072, ClosedHeaderStyle = 1009;
constexpr int32_t SelectedQuestStyle = 1027, QuestStyle = 1018;
constexpr int32_t CompletedHeaderIcon = 14;
// The scroll panels the detail panel is rebuilt in.
constexpr int32_t DetailPanels[] = {5, 7, 9, 18};
constexpr int32_t HeaderFrameCurrent = 0, HeaderFrameOther = 1;
// Drawn after the hub below and after the header sprite.
constexpr int32_t HeaderSpriteEntry = 5;
constexpr const char* DoneFormat = "(x) %s";
constexpr const char* OpenFormat = "( ) %s";

// A started linker of type 0 stays out of the started group and is never the default pick there.
bool ListedAsStarted(const QuestLinker* linker) {
    return linker->IsStarted() && linker->type != 0;
}

// Either sign is enough, so a linker completed once and started again can stand in both groups.
bool ListedAsCompleted(const QuestLinker* linker) {
    return linker->completions > 0 || linker->IsCompleted();
}

// The last linker of the list that passes, or null.
template <class Pass>
QuestLinker* LastLinker(Pass pass) {
    // No early exit: a later match replaces an earlier one, so matches at positions 1 and 4 give
    // position 4.
    QuestLinker* found = nullptr;
    for (QuestLinker* linker : QuestLinker::linkers.Items())
        if (pass(linker)) found = linker;
    return found;
}

// Null without a running main quest; callers pass that on as an empty selection.
QuestLinker* CurrentLinker() {
    return Quest::runningMainQuest ? Quest::runningMainQuest->linker : nullptr;
}

// The text cut to fit a buffer of that size, terminator included, at a character boundary.
std::string CutToBuffer(std::string text, size_t bufferSize) {
    // Size 0 is handled apart because bufferSize - 1 would wrap to the largest size_t. A size of
    // 40 passes a limit of 39.
    return bufferSize == 0 ? std::string() : CutUtf8(std::move(text), bufferSize - 1);
}

std::string Line(const char* format, const char* text, size_t bufferSize) {
    std::string line(format);
    // The text is spliced in, not formatted, so percent signs in it stay literal. The format must
    // contain %s, or find returns npos and replace throws.
    line.replace(line.find("%s"), 2, text);
    return CutToBuffer(std::move(line), bufferSize);
}

void SetVisible(GuiElement* element, bool on) {
    if (element) element->SetVisible(on);
}

// A new group in the tab panel with its header button.
GuiGroup* AddHeader(GuiPage& page, int32_t iconA, int32_t aux, int32_t textId, int32_t style) {
    // The header's text id doubles as the tab value, which is how HandleClick recognises a click
    // on it.
    GuiGroup* group = page.AddGroup(QuestLogMenu::TabPanel, true, 0, 0);
    page.AddButton(QuestLogMenu::TabPanel, iconA, -1, -1, 1, aux, textId, style, -1, -1, false);
    return group;
}

void AddQuestButton(GuiPage& page, const QuestLinker* linker, const QuestLinker* selected) {
    page.AddButton(QuestLogMenu::TabPanel, -1, -1, -1, 1, 0, linker->nameTextID,
                   linker == selected ? SelectedQuestStyle : QuestStyle, -1, -1, false);
}

} // namespace

// Only the world recorded with the selection clears it; the end of another world leaves it alone.
void QuestLogMenu::ForgetWorld(const World* world) {
    if (selectedWorld != world) return;
    selected = nullptr;
    selectedWorld = nullptr;
}

void QuestLogMenu::SelectLinker(QuestLinker* linker) {
    selected = linker;
    // The world is recorded together with the linker so that ForgetWorld can match it; an empty
    // selection belongs to no world.
    selectedWorld = linker ? World::GetInstance() : nullptr;
    BuildTabs();
    ShowSelectedQuest();
}

// Needs tab and selected to be set already: they decide the header styles, the open group and the
// highlighted quest.
void QuestLogMenu::BuildTabs() {
    GuiPage* page = GetPage();
    if (!page) return;
    SetVisible(GetElement(HeaderElement), false);
    page->ClearScrollPanel(TabPanel);
    if (Quest::runningMainQuest)
        AddHeader(*page, -1, 0, CurrentTab,
                  tab == CurrentTab ? CurrentHeaderStyle : ClosedHeaderStyle);

    // Serves both list groups; header is the text id shown and also the tab value that opens the
    // group.
    const auto addGroup = [&](int32_t iconA, int32_t aux, int32_t header,
                              bool (*listed)(const QuestLinker*)) {
        // A group without a listed quest gets no header at all.
        if (!LastLinker(listed)) return;
        GuiGroup* group = AddHeader(*page, iconA, aux, header,
                                    tab == header ? OpenHeaderStyle : ClosedHeaderStyle);
        for (QuestLinker* linker : QuestLinker::linkers.Items())
            if (listed(linker)) AddQuestButton(*page, linker, selected);
        if (group && tab == header) group->SetCollapsed(false);
    };
    addGroup(-1, 0, StartedTab, ListedAsStarted);
    addGroup(CompletedHeaderIcon, 1, CompletedTab, ListedAsCompleted);
}

void QuestLogMenu::ShowSelectedQuest() {
    GuiPage* page = GetPage();
    if (!page) return;
    // Cleared before the test for a selection, so that an empty selection leaves blank panels
    // instead of the previous quest's details.
    for (int32_t panel : DetailPanels) page->ClearScrollPanel(panel);
    SetVisible(GetElement(DetailElementA), false);
    SetVisible(GetElement(DetailElementB), false);
    progress.clear();
    if (!selected) return;
    const QuestLinker& linker = *selected;

    page->AddTextBoxFront(NameContainer, Text(linker.nameTextID), 1, 1, 1, 1063, false, 0, true,
                          false, true);
    page->AddTextBoxFront(DescriptionContainer, Text(linker.descriptionTextID), 0, 1, 1, 12, false,
                          7, false, false, false);
    SetVisible(GetElement(DetailElementA), true);
    SetVisible(GetElement(DetailElementB), true);
    // Hidden first, because a linker without a quest skips the block below that could show it.
    SetVisible(GetElement(AbandonButton), false);

    // The running quest counts as current only under its own tab; viewed from another tab it
    // cannot be abandoned and may show its win message.
    const bool current =
        tab == CurrentTab && linker.quest && linker.quest == Quest::runningMainQuest;
    if (linker.quest) {
        SetVisible(GetElement(AbandonButton), current && QuestMenuServices::Get().CanLeaveQuest());
        if (tab == CurrentTab || tab == StartedTab) {
            // Done objectives first, then the open ones, each in list order.
            for (const int32_t wanted : {QuestStep::StateDone, QuestStep::StateActive})
                for (const QuestStep* step : linker.quest->steps)
                    if (step && step->showInJournal && step->state == wanted)
                        page->AddTextBoxFront(
                            ObjectiveContainer,
                            Line(wanted == QuestStep::StateDone ? DoneFormat : OpenFormat,
                                 Text(step->objectiveTextID), ObjectiveSize)
                                .c_str(),
                            0, 1, 1, 12, true, 7, false, false, false);
        }
    }
    // A quest completed before and running again shows no win message under the current tab, where
    // its objectives stand.
    if (!current && ListedAsCompleted(&linker))
        page->AddTextBoxFront(ObjectiveContainer, Text(linker.customWinMessageTextID), 0, 1, 1, 12,
                              false, 7, false, false, false);

    const int32_t count = linker.GetQuestLevelCount();
    // With fewer than two levels there is nothing to count, and progress stays empty from the
    // clear above.
    if (count < 2) return;
    int32_t text = 0, value = 0;
    if (linker.type == 0) {
        text = LevelProgressText;
        // The current tab counts the level being played, the others the level reached: level 2 of
        // 5 reads 3/5 under the current tab and 2/5 elsewhere.
        value = linker.GetQuestLevel() + (tab == CurrentTab ? 1 : 0);
    } else if (linker.type == 1 || linker.type == 2) {
        text = HiddenProgressText;
        value = linker.GetQuestLevel();
    } else {
        return;
    }
    // Large enough for two full ints: at most 11 characters each, plus space, slash and
    // terminator, makes 25.
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, " %d/%d", std::min(value, count), count);
    // The minimum absorbs the added one: level 5 of 5 gives 6 and still shows 5/5. The cut takes
    // the end of the line, so an overlong label loses its numbers first.
    progress = CutToBuffer(std::string(Text(text)) + numbers, ProgressSize);
    page->AddTextBoxFront(ProgressContainer, progress.c_str(), 0, 1, 1, 1063, true, 0, false, false,
                          true);
}

// The tab must be stored first, since SelectLinker rebuilds the page from it.
void QuestLogMenu::SelectTab(int32_t newTab, QuestLinker* linker) {
    tab = newTab;
    SelectLinker(linker);
}

void QuestLogMenu::SetState(int32_t state) {
    Menu::SetState(state);
    // Other states keep the current tab and selection.
    if (state != Entering && state != Active && state != Returning) return;
    // Order of preference: the running main quest, then the last started linker, then the last
    // completed one, which may be null and leaves the details empty.
    if (Quest::runningMainQuest) {
        SelectTab(CurrentTab, CurrentLinker());
    } else if (QuestLinker* started = LastLinker(ListedAsStarted)) {
        SelectTab(StartedTab, started);
    } else {
        SelectTab(CompletedTab, LastLinker(ListedAsCompleted));
    }
    BuildTabs();
}

// Ends only the first thing found: the running quest through its linker, else the followed step,
// else the linked quest.
void QuestLogMenu::AbandonCurrentQuest() {
    QuestMenuServices& play = QuestMenuServices::Get();
    if (QuestLinker* linker = CurrentLinker())
        play.StopQuest(linker, 0);
    else if (play.HasCurrentStep())
        play.ClearCurrentStep();
    else if (play.HasLinkedQuest())
        play.ClearLinkedQuest();
}

bool QuestLogMenu::HandleClick(GuiElement* element) {
    // Quest names are looked up before the buttons and headers, and the first linker with the
    // clicked name wins. Elements without a text id skip the lookup, so they cannot match a
    // linker.
    const int32_t textId = TextIdOf(element);
    if (textId != NoTextId)
        for (QuestLinker* linker : QuestLinker::linkers.Items())
            if (linker->nameTextID == textId) {
                PlaySound(SelectSound);
                SelectLinker(linker);
                ShowSelectedQuest();
                return true;
            }
    if (textId == BackButtonText) {
        PlaySound(BackSound);
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPop();
    } else if (textId == CurrentTab) {
        SelectTab(CurrentTab, CurrentLinker());
    } else if (textId == StartedTab) {
        SelectTab(StartedTab, LastLinker(ListedAsStarted));
    } else if (textId == CompletedTab) {
        SelectTab(CompletedTab,
                  LastLinker([](const QuestLinker* linker) { return linker->completions > 0; }));
    } else if (element && element == GetElement(AbandonButton)) {
        PlaySound(SelectSound);
        // Only marks the question as pending; Update reads the answer in a later step and abandons
        // then.
        abandonQuestion = true;
        if (Popup* popup = Popup::GetInstance())
            popup->ShowMessage3B(Text(AbandonQuestionText), Text(YesText), Text(NoText));
    }
    return false;
}

int32_t QuestLogMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    game.HideAdBanner();
    Menu::Update(dtMs);
    // The answer is read once the question has closed (the popup is modal in the game; a step
    // of the log while it is still open waits).
    const Popup* popup = Popup::GetInstance();
    // A missing popup counts as closed, so the pending question is dropped without abandoning
    // anything.
    if (abandonQuestion && !(popup && popup->IsActive())) {
        abandonQuestion = false;
        if (popup && popup->GetLastAnswer() == 1) {
            PlaySound(ConfirmSound);
            AbandonCurrentQuest();
        }
    }
    if (game.TakeBackRequest()) {
        PlaySound(BackSound);
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPop();
    }
    // Stops after a click on a quest, which has just rebuilt the page; other clicks let the loop
    // go on.
    for (int32_t i = 0; i < GetEventCount(); ++i)
        if (HandleClick(GetEvent(i))) break;
    if (auto* header = dynamic_cast<GuiSprite*>(GetElement(HeaderElement)))
        header->ShowFrameSized(tab == CurrentTab ? HeaderFrameCurrent : HeaderFrameOther);
    return Finished;
}

void QuestLogMenu::Draw(int32_t x, int32_t y) {
    // The hub stays drawn underneath, the game and its HUD with it.
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // Painted first so that the journal covers it; without the pause menu on hand the journal is
    // drawn alone.
    if (Menu* pause = menus ? menus->FindMenu(PauseMenu::Id) : nullptr) pause->Draw(x, y);
    SpriteBank* bank = SpriteBank::GetInstance();
    if (GlesSprite* below = bank ? bank->GetSprite(PauseMenu::BelowSpriteEntry) : nullptr) {
        // The sprites are flushed between layers, so what is queued below is painted before the
        // dimming panel and the header go over it.
        below->Flush();
        below->BeginPaint();
    }
    PauseMenu::FillPanel(*this, DimmedPanel);
    if (GuiElement* header = GetElement(HeaderElement)) header->Draw(x, y);
    if (GlesSprite* sprite = bank ? bank->GetSprite(HeaderSpriteEntry) : nullptr) {
        sprite->Flush();
        sprite->BeginPaint();
    }
    if (GuiPage* page = GetPage()) page->Draw(0, 0);
    // Sends out what the page has queued, as the last layer of the menu.
    if (Renderer* renderer = GetSpriteRenderer()) renderer->FlushQueue();
}
