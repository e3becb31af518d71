/*
 * Places cells in a grid, turns its pages by swipe and passes calls on to the cells. In an update,
 * touches move the target offset, the shown offset eases towards it, the buttons run their press
 * logic and the layout then places the cells from the shown offset. The display vector holds the
 * children in the order they were added and decides their cells; the other vectors hold ownership
 * or a subset of it. The cell layout has to be set before the rectangle, and the rectangle before
 * buttons are added, because each step uses the values of the one before.
 */
#include "gui/GuiList.h"

#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiTextBox.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteClip.h"
#include "gui/TouchManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float EasePerMs = 0.01f;
constexpr float MinDrag = 2.0f;
constexpr float SettledDistance = 4.0f;
constexpr int32_t DotSpacing = 6;

// Frees the run-time children of an owning vector and keeps those built from layout records, in
// their order.
template <class Owned>
void DestroyRuntime(std::vector<Owned>& children) {
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const Owned& child) {
                                      return child->GetIndex() == GuiElement::RuntimeIndex;
                                  }),
                   children.end());
}

} // namespace

GuiList::GuiList(const InterfaceLevel* level, int32_t recordIndex)
    : GuiElement(ListType, level, recordIndex) {}

GuiList::~GuiList() {
    // Items are raw pointers, so the run-time ones are deleted here; the two unique_ptr vectors
    // free their own children.
    ClearRuntimeChildren();
}

void GuiList::Init() {
    // Positions and cell sizes are halved, so a cell width word of 120 gives 60; the counts and
    // flags are taken as they are.
    posX = Word(2) * 0.5f;
    posY = Word(3) * 0.5f;
    SetCellLayout(Word(5) * 0.5f, Word(6) * 0.5f, Word(7), Word(8));
    buttonModeWord = Word(9);
    noPaging = Word(10);
    dotX = Word(11);
    dotY = Word(12);
    clipExtra = Word(13);
    centre = Word(14) != 0;
    swipe = SwipeNone;
    pointerId = -1;
}

void GuiList::SetCellLayout(float cellWidth, float cellHeight, int32_t columns,
                            int32_t rowsPerPage) {
    cellW = cellWidth;
    cellH = cellHeight;
    // A grid needs a cell across and down; a layout word of 0 or less would divide by zero.
    cols = std::max(columns, 1);
    rows = std::max(rowsPerPage, 1);
}

void GuiList::SetRect(const TouchRect& area) {
    rect = touchRect = area;
    width = area.right - area.left;
    height = area.bottom - area.top;
    // The space left over is shared among one more gap than there are cells: height 200 with 3
    // rows of 50 leaves 50 for 4 gaps, 12.5 each. A later SetCellLayout does not work the gaps out
    // again.
    vgap = (height - rows * cellH) / (rows + 1);
    hgap = (width - cols * cellW) / (cols + 1);
}

void GuiList::SetPosition(float x, float y, bool, bool) {
    posX = x;
    posY = y;
}

void GuiList::AddChild(GuiElement* child) {
    if (auto* button = dynamic_cast<GuiButton*>(child)) {
        button->SetArea(rect);
        // The mode is handed over when the button is added, so SetButtonMode reaches only buttons
        // added after it.
        button->SetMode(buttonModeWord);
        pressable.push_back(button);
    }
    child->SetParent(this);
    buttons.emplace_back(child);
    display.push_back(child);
}

void GuiList::AddTextChild(GuiElement* child) {
    if (auto* box = dynamic_cast<GuiTextBox*>(child))
        box->SetArea(rect.left, rect.top, rect.right, rect.bottom);
    child->SetParent(this);
    textBoxes.emplace_back(child);
    display.push_back(child);
}

void GuiList::AddItem(GuiElement* item) {
    item->SetParent(this);
    items.push_back(item);
    display.push_back(item);
}

void GuiList::RefreshTexts() {
    for (GuiElement* child : display) child->RefreshTexts();
}

void GuiList::ClearRuntimeChildren() {
    selection.clear();
    // The borrowed pointers go first: these tests read each child's index, which must happen
    // before the owners below destroy it.
    std::erase_if(display,
                  [](const GuiElement* child) { return child->GetIndex() == RuntimeIndex; });
    std::erase_if(pressable,
                  [](const GuiButton* button) { return button->GetIndex() == RuntimeIndex; });
    DestroyRuntime(buttons);
    DestroyRuntime(textBoxes);
    std::erase_if(items, [](GuiElement* item) {
        if (item->GetIndex() != RuntimeIndex) return false;
        delete item;
        return true;
    });
}

void GuiList::SetInactive() {
    for (GuiElement* child : display) child->SetInactive();
    inactive = true;
}

void GuiList::Reset() {
    for (GuiElement* child : display) child->Reset();
    // Marking comes after the loop, so the general reset cannot undo it.
    for (GuiElement* child : selection) child->MarkSelected();
}

void GuiList::Animate(int32_t dtMs) {
    for (GuiElement* child : display)
        if (child->GetType() == PageType) child->Animate(dtMs);
}

void GuiList::SelectItem(GuiElement* child) {
    if (buttonModeWord != GuiButton::Selectable) return;
    // The earlier choice is reset before it is forgotten, which leaves one selected child at most.
    for (GuiElement* selected : selection) selected->Reset();
    selection.clear();
    selection.push_back(child);
}

GuiElement* GuiList::FindItemByValue(int32_t wanted) const {
    // When several children share a value, the one added first is returned.
    for (GuiElement* child : display)
        if (child->value == wanted) return child;
    return nullptr;
}

void GuiList::ScrollToItem(const GuiElement* child) {
    const auto found = std::find(display.begin(), display.end(), child);
    if (found == display.end()) return;
    // Child 7 in a grid of 2 columns and 3 rows is in row 3, so on page 1. Setting both offsets
    // makes the list jump there without a slide.
    page = static_cast<int32_t>(found - display.begin()) / cols / rows;
    target = shown = -width * page;
}

void GuiList::ResetScroll() {
    drag = target = shown = 0;
    page = 0;
}

void GuiList::ShowPage(int32_t n) {
    const int32_t perPage = cols * rows;
    // Rounds up: 7 children at 6 per page make 2 pages.
    pageCount = perPage > 0 ? (static_cast<int32_t>(display.size()) + perPage - 1) / perPage : 0;
    page = n;
    target = -width * static_cast<float>(n);
}

void GuiList::Track(float px, int32_t pointer) {
    pointerId = pointer;
    if (lastX > 0)
        drag = px - lastX;
    else
        startX = px;
    // SwipeNone lasts until a release sets SwipeUndecided again. From a start at 100, moving from
    // 120 to 130 means the previous page; going back to 115 cancels it, as does a finger that
    // stays still for a step.
    if (swipe != SwipeNone) {
        if (std::fabs(px - startX) <= SwipeThreshold)
            swipe = SwipeUndecided;
        else if (px > startX)
            swipe = px >= lastX ? SwipePrevious : SwipeNone;
        else
            swipe = px <= lastX ? SwipeNext : SwipeNone;
    }
    if (px == lastX) swipe = SwipeNone;
    lastX = px;
}

void GuiList::Release() {
    pointerId = -1;
    // This runs on each timed step without a touch, but lastX is cleared below, so one swipe turns
    // one page.
    if (lastX > 0) {
        if (swipe == SwipeNext) ++page;
        if (swipe == SwipePrevious) --page;
        drag = 0;
        swipe = SwipeUndecided;
        target = -page * width;
    }
    target = std::min(target, 0.0f);
    const int32_t perPage = cols * rows;
    pageCount = (static_cast<int32_t>(display.size()) + perPage - 1) / perPage;
    // Holds the target to the last page, with one unit to spare: 3 pages of width 200 stop at
    // -401. The page number may still be one too far; Slide corrects it from the shown offset.
    target =
        std::max(target, -static_cast<float>(static_cast<int32_t>((pageCount - 1) * width)) - 1);
    lastX = NoTouchX;
}

void GuiList::HandleTouch() {
    if (noPaging != 0) return;
    TouchManager* touches = TouchManager::GetInstance();
    TouchManager::Slot* slot =
        touches ? touches->FindTouchInRect(touchRect, TouchManager::AnyState) : nullptr;
    if (!slot) {
        Release();
        return;
    }
    if (pointerId != -1 && pointerId != slot->pointer) return; // another finger
    Track(slot->curX, slot->pointer);
}

void GuiList::Slide(int32_t dtMs) {
    if (std::fabs(drag) >= MinDrag) {
        // The last finger movement carries on after a drag and fades: a 20 ms step keeps 0.8 of
        // it, and below MinDrag it no longer counts.
        target += drag;
        drag *= 1.0f - EasePerMs * dtMs;
    }
    shown += (target - shown) * (EasePerMs * dtMs);
    // Children are inactive while the list moves and are reset once when it has settled.
    if (std::fabs(shown - target) > SettledDistance) {
        SetInactive();
    } else if (inactive) {
        Reset();
        inactive = false;
    }
    if (width == 0) return;
    // Picks the nearest page: with width 200, an offset of -250 gives page 1 and -310 gives page
    // 2.
    const int32_t p = -static_cast<int32_t>((shown - width * 0.5f) / width);
    if (p != page && p >= 0 && p < pageCount) {
        page = p;
        // The finger has already dragged the list to another page, so its release must not turn
        // one more.
        if (lastX != NoTouchX) swipe = SwipeNone;
    }
}

void GuiList::LayOut(int32_t dtMs) {
    const auto count = static_cast<int32_t>(display.size());
    // Two cells of 60 with gaps of 12 in a width of 300 are moved right by 78.
    const float centring =
        centre && pageCount == 1
            ? static_cast<float>(static_cast<int32_t>((width - count * (hgap + cellW)) * 0.5f))
            : 0.0f;
    int32_t c = 0, r = 0, n = 0, previousRow = -1;
    contentHeight = 0;
    for (GuiElement* child : display) {
        if (r != previousRow) contentHeight += cellH + vgap;
        previousRow = r;
        // Cells of other pages are placed but not updated.
        if (noPaging == 1 || n == page) child->Update(dtMs, 0, 0);
        // With a gap of 12 and cells of 60, the first three columns start 10, 88 and 160 into the
        // page.
        const float gap = c == 0 ? hgap * 0.5f : hgap * (c + 1);
        const float x = posX + shown + centring + hgap / 3 + c * cellW + n * width + gap;
        const float y = posY + r * cellH + (r + 1) * vgap;
        // A text box takes no geometry: it is placed at its cell, in screen units as the
        // buttons are, and keeps the height of its text.
        if (child->GetType() == TextBoxType)
            child->SetPosition(x, y, false, false);
        else
            child->SetGeometry(x, y, cellW, cellH);
        if (++c == cols) {
            c = 0;
            ++r;
            // Without paging the rows go on downwards and the page number stays 0.
            if (noPaging == 0 && r == rows) {
                r = 0;
                ++n;
            }
        }
    }
}

// The buttons are touched at the offset of the page they are on, where they are drawn: 0 for a
// menu's page, the cell's place for a page that is itself a cell of an outer list.
void GuiList::Update(int32_t dtMs, int32_t ox, int32_t oy) {
    if (!visible) return;
    if (dtMs > 0) HandleTouch();
    if (noPaging == 0) Slide(dtMs);
    // The press logic comes after Slide, which may have made the buttons inactive, and before
    // LayOut, so it works with the places of the previous layout. A step of 0 ms only slides and
    // places.
    if (dtMs > 0) {
        for (GuiButton* button : pressable) {
            button->SetEnabled(enabled);
            button->HandleTouch(static_cast<float>(ox), static_cast<float>(oy), dtMs);
        }
    }
    LayOut(dtMs);
}

// The cells are placed in screen coordinates by the layout, so they are drawn at the page's
// offset alone, as they are touched; the clip is the list's own place at that offset, where the
// cells land (a list on a card that is itself a cell of an outer list lies at the card's place).
void GuiList::Draw(int32_t ox, int32_t oy) {
    // The extra width is split between both sides: 10 adds 5 left and 5 right.
    if (clip)
        SetClipRectXYWH(static_cast<int32_t>(ox + posX - clipExtra * 0.5f),
                        static_cast<int32_t>(oy + posY), static_cast<int32_t>(clipExtra + width),
                        static_cast<int32_t>(height));
    for (GuiElement* child : display) child->Draw(ox, oy);
    if (clip) ClearClipRect();
    if (noPaging == 0 && pageCount > 1) DrawDots();
}

void GuiList::DrawDots() {
    SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* dots = bank ? bank->GetSprite(DotEntry) : nullptr;
    if (!dots) return;
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    dots->GetFrameRectEx(DotFrame, 0, &rx, &ry, &rw, &rh);
    const int32_t step = static_cast<int32_t>(rw * 0.5f) + DotSpacing;
    // A step of 16 and 3 pages start the row 24 left of the centre.
    int32_t x = static_cast<int32_t>(posX + width * 0.5f - (pageCount * step) / 2);
    const auto y = static_cast<int32_t>(posY + height - ry * 0.5f);
    for (int32_t i = 0; i < pageCount; ++i, x += step)
        dots->PaintFrameF(i == page ? CurrentDotFrame : DotFrame, x + dotX * 0.5f, y + dotY * 0.5f,
                          0);
}
