/*
 * Stacks its children on each Update and turns one finger's movement into a vertical offset. The
 * offset is base, the settled scroll, plus eased, which trails target during a drag; Commit folds
 * eased into base when the drag ends. Touches are handled before the children update, so the
 * enabled flag they receive belongs to the same step. children owns the elements, while
 * subContainers holds plain pointers to the lists and groups among them, so both must change
 * together.
 */
#include "gui/GuiScrollPanel.h"

#include "engine/core/Log.h"
#include "gui/GuiGroup.h"
#include "gui/GuiList.h"
#include "gui/InterfaceLevel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t WidthWord = 5;
constexpr int32_t HeightWord = 6;
constexpr int32_t ScrollableWord = 7;
constexpr float HalfScale = 0.5f;

bool IsRuntime(const GuiElement* element) {
    return element->GetIndex() == GuiElement::RuntimeIndex;
}

} // namespace

GuiScrollPanel::GuiScrollPanel(const InterfaceLevel* layout, int32_t recordIndex)
    : GuiElement(ScrollPanelType, layout, recordIndex) {}

GuiScrollPanel::~GuiScrollPanel() = default;

void GuiScrollPanel::Init() {
    x = Word(InterfaceLevel::XWord) * HalfScale;
    y = Word(InterfaceLevel::YWord) * HalfScale;
    width = Word(WidthWord) * HalfScale;
    height = Word(HeightWord) * HalfScale;
    scrollable = Word(ScrollableWord) != 0;
    rect = {x, y, x + width, y + height};
    dragState = Idle;
    target = eased = base = contentHeight = 0;
}

void GuiScrollPanel::AddList(GuiList* list) {
    list->SetRect(rect);
    subContainers.push_back(list);
    children.emplace_back(list);
}

void GuiScrollPanel::AddGroup(GuiGroup* group) {
    group->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    subContainers.push_back(group);
    children.emplace_back(group);
}

void GuiScrollPanel::AddSprite(GuiElement* sprite) {
    children.emplace_back(sprite);
}

void GuiScrollPanel::AddBoxElement(GuiElement* element) {
    element->SetGeometry(x, y, width, height);
    children.emplace_back(element);
}

// On failure the child is already deleted when null comes back, so callers must not touch it
// again. Its index is logged before the delete.
GuiElement* GuiScrollPanel::TakerOf(GuiElement* child) {
    if (!subContainers.empty()) return subContainers.back();
    LogPrintf("gui: element %d has no list or group to go in", child->GetIndex());
    delete child;
    return nullptr;
}

void GuiScrollPanel::AddChild(GuiElement* child) {
    if (GuiElement* taker = TakerOf(child)) taker->AddChild(child);
}

void GuiScrollPanel::AddTextChild(GuiElement* child) {
    if (GuiElement* taker = TakerOf(child)) taker->AddTextChild(child);
}

void GuiScrollPanel::RemoveChild(GuiElement* child) {
    // The plain pointer goes first, because erasing from children destroys the element.
    std::erase(subContainers, child);
    std::erase_if(children, [child](const std::unique_ptr<GuiElement>& owned) {
        return owned.get() == child;
    });
}

void GuiScrollPanel::Clear() {
    // Walks a copy, since RemoveChild erases from subContainers during the loop.
    for (GuiElement* sub : std::vector<GuiElement*>(subContainers)) {
        if (IsRuntime(sub))
            RemoveChild(sub);
        else
            sub->ClearRuntimeChildren();
    }
    // Collects pointers first for the same reason. Surviving lists and groups were cleared in the
    // loop above and are skipped here.
    std::vector<GuiElement*> rest;
    for (const std::unique_ptr<GuiElement>& child : children) rest.push_back(child.get());
    for (GuiElement* child : rest) {
        if (IsRuntime(child))
            RemoveChild(child);
        else if (std::find(subContainers.begin(), subContainers.end(), child) ==
                 subContainers.end())
            child->ClearRuntimeChildren();
    }
    base = 0;
}

// Uses contentHeight from the last Update. From ScrollToStart with height 300 and content 600,
// base travels from 300 to -600, which takes 900 / 0.03 = 30000 ms.
bool GuiScrollPanel::AutoScroll(int32_t dtMs) {
    if (touch) return false;
    base -= AutoScrollSpeed * static_cast<float>(dtMs);
    if (base >= -contentHeight) return false;
    base = -contentHeight;
    return true;
}

void GuiScrollPanel::Update(int32_t dtMs, int32_t ox, int32_t oy) {
    if (!visible) return;
    // A step of zero time skips touch handling, so enabled keeps its previous value.
    if (dtMs > 0) HandleTouchAt(ox, oy);
    // Closes a third of the gap per call, whatever dtMs is: with target 90, eased goes 0, 30, 50,
    // 63.3.
    eased += (target - eased) * EaseFactor;
    contentHeight = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        GuiElement* child = children[i].get();
        child->SetEnabled(enabled);
        child->SetPosition(x, y + contentHeight + eased + base, true, true);
        child->Update(dtMs, ox, oy);
        // An expanded group fills what the later children leave. Its own height is subtracted here
        // because it is added back after the branch: in a panel 400 high with 60 units of later
        // children, the next child starts at 340.
        if (child->GetType() == GroupType && !static_cast<GuiGroup*>(child)->IsCollapsed()) {
            float below = 0;
            for (size_t j = i + 1; j < children.size(); ++j) below += children[j]->GetHeight();
            contentHeight = height - child->GetHeight() - below;
            static_cast<GuiGroup*>(child)->SetRect(rect.left, child->GetY(), rect.right,
                                                   rect.bottom - below);
        }
        contentHeight += child->GetHeight();
    }
}

void GuiScrollPanel::HandleTouchAt(int32_t ox, int32_t oy) {
    enabled = true;
    switch (dragState) {
    case Idle:
        // A new press is only recorded in this step; Press first looks at it on the next one.
        if (TouchManager* touches = TouchManager::GetInstance()) {
            const auto dx = static_cast<float>(ox), dy = static_cast<float>(oy);
            const TouchRect shifted{rect.left + dx, rect.top + dy, rect.right + dx,
                                    rect.bottom + dy};
            touch = touches->FindTouchInRect(shifted, TouchManager::Down);
        }
        if (!touch) {
            enabled = false;
            return;
        }
        dragState = Pressed;
        pointerId = touch->pointer;
        return;
    case Pressed:
        Press(touch);
        return;
    case Dragging:
        Drag();
        return;
    default:
        return;
    }
}

void GuiScrollPanel::Press(TouchManager::Slot* slot) {
    // The slot pointer is kept between steps, so the pointer id tells whether it still belongs to
    // the same finger.
    if (!slot || slot->pointer != pointerId) {
        dragState = Idle;
        touch = nullptr;
        return;
    }
    if (scrollable && (slot->state & TouchManager::Move)) {
        // The distance already moved is remembered so that the content does not jump when the drag
        // begins: a start at 6 and a later 16 give (16 - 6) * 1.4 = 14.
        dragStart = slot->curY - slot->downY;
        if (std::fabs(dragStart) > DragThreshold) {
            // Content shorter than the panel makes the first term negative, so the range falls
            // back to the current offset, which is 0 when unscrolled.
            range = std::max(contentHeight - height, std::fabs(base));
            dragState = Dragging;
            for (GuiElement* sub : subContainers) sub->SetInactive();
        }
        return;
    }
    if (slot->state & (TouchManager::Up | TouchManager::Cancel)) {
        dragState = Idle;
        touch = nullptr;
    }
}

void GuiScrollPanel::Drag() {
    if (touch && touch->pointer == pointerId && (touch->state & TouchManager::Move)) {
        target = (touch->curY - touch->downY - dragStart) * DragGain;
        // Holds target + base between -range and 0. With range 200 and base -150, a target of -80
        // becomes -50.
        if (target + base > 0) target = -base;
        if (target + base < -range) target = -range - base;
        return;
    }
    Commit();
}

void GuiScrollPanel::Commit() {
    // Takes eased rather than target, so the content stays where it was last placed and the rest
    // of the easing is dropped.
    base += eased;
    eased = target = 0;
    dragState = Idle;
    touch = nullptr;
    if (scrollable)
        for (GuiElement* sub : subContainers) sub->Reset();
}

void GuiScrollPanel::Animate(int32_t dtMs) {
    for (const std::unique_ptr<GuiElement>& child : children) child->Animate(dtMs);
}

void GuiScrollPanel::Draw(int32_t ox, int32_t oy) {
    if (!visible) return;
    for (const std::unique_ptr<GuiElement>& child : children)
        if (child->IsVisible()) child->Draw(ox, oy);
}

void GuiScrollPanel::Reset() {
    dragState = Idle;
    touch = nullptr;
    base = target = eased = 0;
    for (GuiElement* sub : subContainers) sub->Reset();
}

// Unlike Reset, this leaves base, target and eased alone.
void GuiScrollPanel::SetInactive() {
    dragState = Idle;
    touch = nullptr;
    for (GuiElement* sub : subContainers) sub->SetInactive();
}

GuiElement* GuiScrollPanel::FindByValue(int32_t wanted) {
    for (GuiElement* sub : subContainers)
        if (GuiElement* found = sub->FindByValue(wanted)) return found;
    return nullptr;
}

void GuiScrollPanel::RefreshTexts() {
    for (const std::unique_ptr<GuiElement>& child : children) child->RefreshTexts();
}
