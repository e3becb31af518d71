/*
 * Builds a paged grid of achievement cells and keeps the details panel, the highlighted cell and
 * an optional progress band in step with one shown index. Key presses arrive through a static
 * handler that only changes the shared selection and page request; Update later turns the page,
 * then rebuilds the details if the selection moved. Clicks come back as element values, which
 * BuildGrid set to the achievement numbers.
 */
#include "gui/menus/AchievementsMenu.h"

#include "game/quests/AchievementManager.h"
#include "gui/Font.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/SettingsMenu.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Each achievement has three texts from the manager's first name text on: its name, its
// description and its unlock text; its icon is the frame of its number.
constexpr int32_t TextsPerAchievement = 3;
constexpr int32_t TextFont = 0, TextAlign = 1, NoFace = -1, TextColour = -1;

// Without a manager every achievement counts as locked, so the grid still builds, with locked
// icons.
bool IsUnlocked(int32_t n) {
    const AchievementManager* achievements = AchievementManager::GetInstance();
    return achievements && achievements->IsUnlocked(n);
}

void ShowFrame(GuiElement* element, int32_t frame) {
    if (auto* sprite = dynamic_cast<GuiSprite*>(element)) sprite->ShowFrameSized(frame);
}

} // namespace

// Moves within a page change the selection at once; a step across a page's side only leaves a
// request for Update. Places 0 to 5 of a page are its upper row and 6 to 11 its lower: Down from
// 14 (place 2) gives 20, and Up from 20 gives 14.
void AchievementsMenu::OnKey(int32_t direction) {
    int32_t& s = keySelection;
    const int32_t c = s % PerPage; // negative for no selection: no column
    switch (direction) {
    case Up:
        if (c > 5) s = std::max(s - Columns, 0);
        break;
    case Down:
        // The last page holds only 72 to 75, so Down from 73 would reach 79 and is held at 75.
        if (c <= 5) s = std::min(s + Columns, Count - 1);
        break;
    case Left:
        // Without a selection there is no column, so nothing to move or page from.
        if ((c >= 1 && c <= 5) || c > 6)
            --s;
        else if (c == 0 || c == 6)
            pageRequest = -1;
        break;
    case Right:
        if (c < 0 || s > Count - 2) break;
        if (c == 5 || c == 11)
            pageRequest = 1;
        else
            ++s;
        break;
    default:
        break;
    }
}

GuiList* AchievementsMenu::GetGrid() const {
    return dynamic_cast<GuiList*>(GetElement(GridElement));
}

void AchievementsMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state == Entering || state == Returning) BuildGrid();
}

void AchievementsMenu::BuildGrid() {
    GuiPage* page = GetPage();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!page) return;
    for (int32_t container : ClearedContainers) page->ClearScrollPanel(container);
    if (GuiElement* none = GetElement(NoEventElement)) none->value = -1;
    GuiList* grid = GetGrid();
    // This runs again on each return to the menu, so the earlier cells must go first or the list
    // would hold them twice.
    if (grid) grid->ClearRuntimeChildren();
    for (int32_t i = 0; grid && menus && i < Count; ++i) {
        std::unique_ptr<GuiPage> cell = menus->CreatePage(CellLevelIndex);
        if (!cell) break;
        ShowFrame(cell->GetElement(CellIconElement), IsUnlocked(i) ? i : LockedFrame);
        // The cell carries its number: Update reads it from a click, and ShowAchievement compares
        // it to pick the highlighted frame.
        if (GuiElement* value = cell->GetElement(CellValueElement)) value->value = i;
        grid->AddItem(cell.release());
    }
    // The details restart at the first achievement; a key selection elsewhere is shown again by
    // the next Update, which sees that it differs from shownIndex.
    ShowAchievement(0);
}

void AchievementsMenu::ShowAchievement(int32_t i) {
    GuiPage* page = GetPage();
    if (!page || i < 0 || i >= Count) return;
    for (int32_t container : {NameOld, DescriptionOld, UnlockOld, CounterOld})
        page->ClearScrollPanel(container);
    shownIndex = i;
    char counter[16];
    std::snprintf(counter, sizeof counter, "%d/%d", i + 1, Count);
    counterText = counter;
    const auto add = [&](int32_t container, const char* text) {
        if (GetElement(container))
            page->AddTextBox(container, text, TextFont, TextAlign, TextAlign, NoFace, true,
                             TextColour, false, false, false);
    };
    add(CounterContainer, counterText.c_str());
    // For achievement 2 the texts start 6 after the first name text: name at 6, description at 7,
    // unlock text at 8.
    const int32_t firstText = AchievementManager::FirstNameText + TextsPerAchievement * i;
    add(NameContainer, Text(firstText));
    add(DescriptionContainer, Text(firstText + 1));
    if (IsUnlocked(i)) add(UnlockContainer, Text(firstText + 2));
    if (const GuiList* grid = GetGrid())
        for (GuiElement* item : grid->GetDisplay())
            if (auto* cell = dynamic_cast<GuiPage*>(item)) {
                const GuiElement* value = cell->GetElement(CellValueElement);
                ShowFrame(cell->GetElement(CellFrameElement),
                          value && value->value == i ? SelectedCellFrame : CellFrame);
            }
    page->Update(0, 0, 0);
}

void AchievementsMenu::TurnPage() {
    const GuiList* grid = GetGrid();
    const int32_t p = grid ? grid->GetPage() : 0;
    const int32_t request = pageRequest;
    // Cleared before the bounds test, so a request past the first or last page is dropped rather
    // than tried again each step.
    pageRequest = 0;
    if ((request < 0 && p <= 0) || (request > 0 && p >= LastPage)) return;
    const int32_t target = p + request;
    if (GuiList* list = GetGrid()) {
        const auto& cells = list->GetDisplay();
        const size_t first = static_cast<size_t>(target * PerPage);
        if (first < cells.size()) list->ScrollToItem(cells[first]);
    }
    // Seven cells lead from the end of a row to the start of the same row on the next page: 5 to
    // 12, 11 to 18, and back with -7. From 71 the sum is 78, held at 75 because the last page has
    // no lower row.
    keySelection = std::clamp(keySelection + 7 * request, 0, Count - 1);
}

int32_t AchievementsMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    game.HideAdBanner();
    if (game.GetInputMode() == 0) {
        // ClearSelection equals Count, so unless a page turn clamps it first, the range test
        // further down makes it NoSelection in this same call. The details stay on the achievement
        // last shown.
        if (keySelection != NoSelection) keySelection = ClearSelection;
    } else if (keySelection == NoSelection) {
        keySelection = 0;
    }
    Menu::Update(dtMs);
    if (game.TakeBackRequest()) {
        PlaySound(BackSound);
        if (menus) menus->RequestPop();
    }
    if (pageRequest != 0) TurnPage();
    // The details are rebuilt only when the key selection moved off the one shown.
    if (keySelection >= 0 && keySelection < Count) {
        if (keySelection != shownIndex) ShowAchievement(keySelection);
    } else if (keySelection >= Count)
        keySelection = NoSelection;
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const GuiElement* clicked = GetEvent(i);
        if (!clicked) continue;
        if (clicked->value == -1 && TextIdOf(clicked) == CloseText) {
            PlaySound(BackSound);
            if (menus) menus->RequestPop();
        } else if (clicked->value >= 0 && clicked->value < Count) {
            // A value outside the cells' numbers is no achievement: ignored.
            PlaySound(SelectSound);
            ShowAchievement(clicked->value);
            // An active key selection follows the click; left behind, it would differ from
            // shownIndex and the next Update would switch the details back.
            if (keySelection != NoSelection) keySelection = clicked->value;
        }
    }
    return Finished;
}

void AchievementsMenu::Draw(int32_t x, int32_t y) {
    PauseMenu::DrawBelow(x, y);
    PauseMenu::FillPanel(*this);
    Menu::Draw(x, y);
    const AchievementManager* achievements = AchievementManager::GetInstance();
    Renderer* renderer = GetSpriteRenderer();
    TextRenderer* text = TextRenderer::GetInstance();
    if (!SettingsMenu::achievementProgress || !achievements || !renderer || !text) return;
    if (shownIndex < 0 || shownIndex >= Count) return;
    const Rect* viewport = renderer->GetViewport();
    if (!viewport) return;
    const std::string progress = achievements->GetProgressText(shownIndex);
    const int32_t h = static_cast<int32_t>(
        text->GetTextHeight(progress.c_str(), static_cast<int32_t>(progress.size()), TextFont));
    // The band is two text heights plus 5 tall: with a text height of 20 in a viewport 720 high it
    // begins at 675. It is filled before the string so that the text lies on top.
    renderer->FillRect(
        Rect{0, viewport->Height() - 5 - 2 * h, viewport->Width(), viewport->Height()},
        ProgressBandColour);
    text->DrawString(progress.c_str(), viewport->Width() / 2, viewport->Height(),
                     TextAnchor::HCenter | TextAnchor::Bottom, TextFont, 0, 0, 0);
}
