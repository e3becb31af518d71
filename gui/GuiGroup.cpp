/*
 * Runs a group in passes: Update handles scrolling and presses, then the header's open or fold
 * switch, then the layout that moves the children and measures the content. Touch handling and
 * drawing work from the latest measured sizes and positions. buttons and textBoxes own the
 * elements, while children and selection hold plain pointers to them. SetRect has to come before
 * children are added, because they are given the rectangle as they arrive.
 */
#include "gui/GuiGroup.h"

#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiSettings.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceLevel.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/SpritePaintFlag.h"
#include "gui/TouchManager.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t CollapsibleWord = 5;
constexpr int32_t LayoutWord = 6;
constexpr int32_t ButtonModeWord = 7;
constexpr float HalfScale = 0.5f;

// Children drawn lower than twice the virtual screen height are off screen.
float DrawLimit() {
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return 0;
    return 2 * GetGuiSettings().uiPositionScale * static_cast<float>(viewport->Height());
}

} // namespace

GuiGroup::GuiGroup(const InterfaceLevel* layout, int32_t recordIndex)
    : GuiElement(GroupType, layout, recordIndex) {}

GuiGroup::~GuiGroup() {
    selection.clear();
    ClearRuntimeChildren();
}

void GuiGroup::Init() {
    x = Word(InterfaceLevel::XWord) * HalfScale;
    y = Word(InterfaceLevel::YWord) * HalfScale;
    collapsible = Word(CollapsibleWord) != 0;
    layoutMode = Word(LayoutWord);
    buttonMode = Word(ButtonModeWord);
    collapsed = true;
    lastTouchY = NoTouchY;
}

void GuiGroup::Setup(bool isCollapsible, int32_t mode, int32_t buttonsMode) {
    collapsible = isCollapsible;
    layoutMode = mode;
    buttonMode = buttonsMode;
    collapsed = true;
    lastTouchY = NoTouchY;
}

void GuiGroup::SetRect(float left, float top, float right, float bottom) {
    rect = {left, top, right, bottom};
    width = right - left;
    height = bottom - top;
}

// The child must really be a GuiButton, since the cast is unchecked. A later SetRect does not pass
// the new area on to buttons already added.
void GuiGroup::AddChild(GuiElement* child) {
    auto* button = static_cast<GuiButton*>(child);
    button->SetArea(rect);
    button->SetMode(buttonMode);
    button->SetParent(this);
    buttons.emplace_back(button);
    children.push_back(button);
}

void GuiGroup::AddTextChild(GuiElement* child) {
    auto* box = static_cast<GuiTextBox*>(child);
    box->SetArea(rect.left, rect.top, rect.right, rect.bottom);
    textBoxes.emplace_back(box);
    children.push_back(box);
}

void GuiGroup::SelectButton(GuiButton* button) {
    if (buttonMode != GuiButton::Selectable) return;
    for (GuiElement* selected : selection) selected->Reset();
    selection.clear();
    selection.push_back(button);
}

void GuiGroup::Update(int32_t dtMs, int32_t ox, int32_t oy) {
    if (!visible) return;
    // A zero or negative dtMs still lays the children out but takes no input. HandleTouch needs
    // the contentHeight of the previous pass, so it has to run before the sizes are zeroed below.
    if (dtMs > 0) {
        HandleTouch();
        PressButtons(dtMs, ox, oy);
    }
    contentWidth = contentHeight = 0;
    // Comes after PressButtons, which may have just put the header in the Clicked state, and
    // before LayOut, so that the section opens or folds in the same pass.
    ToggleHeader();
    LayOut(dtMs, ox, oy);
}

void GuiGroup::PressButtons(int32_t dtMs, int32_t ox, int32_t oy) {
    if (ShowsHeaderOnly()) {
        buttons.front()->HandleTouch(static_cast<float>(ox), static_cast<float>(oy), dtMs);
        return;
    }
    // Only a button whose position lies inside the group's box gets touches, so one scrolled out
    // of it can't be pressed.
    for (const std::unique_ptr<GuiButton>& button : buttons)
        if (rect.Holds(button->GetX(), button->GetY()))
            button->HandleTouch(static_cast<float>(ox), static_cast<float>(oy), dtMs);
}

void GuiGroup::ToggleHeader() {
    if (!collapsible || !HasButtons() || buttons.front()->GetState() != GuiButton::Clicked) return;
    GuiButton* header = buttons.front().get();
    // The click is used up here, so that one press doesn't switch the section again on the next
    // pass.
    header->Reset();
    collapsed = !collapsed;
    if (!collapsed)
        if (SoundManager* sounds = SoundManager::GetInstance())
            sounds->PlaySound(OpenSound, 0, 0, 0);
    for (const std::unique_ptr<GuiButton>& button : buttons)
        if (button.get() != header) button->Reset();
}

void GuiGroup::LayOut(int32_t dtMs, int32_t ox, int32_t oy) {
    if (ShowsHeaderOnly()) {
        GuiButton* header = buttons.front().get();
        header->SetPosition(x, y, true, false);
        header->Update(dtMs, ox, oy);
        contentHeight += header->GetHeight();
        return;
    }
    const GuiElement* header = collapsible && HasButtons() ? buttons.front().get() : nullptr;
    const GuiElement* firstButton = HasButtons() ? buttons.front().get() : nullptr;
    for (GuiElement* child : children) {
        if (!child->IsVisible()) continue;
        switch (layoutMode) {
        case Column: {
            // The header stays put while the rest moves by whole units. With y 10, a header 30
            // high and scroll -12.7, the next child lands at 10 + 30 + 8 - 12 = 36. The shift is
            // kept out of contentHeight, so scrolling doesn't alter the measured size.
            const float shift = header && child != header ? std::trunc(scroll) : 0.0f;
            child->SetPosition(x, y + contentHeight + shift, true, false);
            child->Update(dtMs, ox, oy);
            contentHeight += child->GetHeight();
            if (child == firstButton) contentHeight += FirstButtonGap;
            break;
        }
        // FitToContent comes first because the width added below depends on it. Row and Stacked
        // leave contentHeight at 0, so GetHeight returns 0 for them.
        case Row:
            child->FitToContent();
            child->SetPosition(x + contentWidth, y, false, true);
            child->Update(dtMs, ox, oy);
            contentWidth += child->GetContentWidth();
            break;
        case Stacked:
            child->FitToContent();
            child->SetPosition(x, y, true, true);
            child->Update(dtMs, ox, oy);
            break;
        default:
            break;
        }
    }
}

void GuiGroup::HandleTouch() {
    if (!collapsible || collapsed || !HasButtons() || contentHeight <= height) return;
    TouchManager* touches = TouchManager::GetInstance();
    TouchManager::Slot* slot =
        touches ? touches->FindTouchInRect(rect, TouchManager::AnyState) : nullptr;
    if (!slot) {
        lastTouchY = NoTouchY;
        return;
    }
    // The first contact just records the finger, so the content doesn't jump. After that scroll
    // follows it between height - contentHeight and 0: with height 200 and content 300, a move
    // from 150 to 120 takes scroll from 0 to -30, and -100 is the lowest value.
    if (lastTouchY >= 0) {
        scroll = std::min(scroll + (slot->curY - lastTouchY), 0.0f);
        scroll = std::max(scroll, height - contentHeight);
    }
    lastTouchY = slot->curY;
}

void GuiGroup::Draw(int32_t ox, int32_t oy) {
    if (!visible) return;
    GuiButton* header = collapsible && HasButtons() ? buttons.front().get() : nullptr;
    if (header && collapsed) {
        header->DrawEx(ox, oy, true);
        return;
    }
    if (collapsible) {
        float clip[4] = {rect.left, rect.top, rect.right, rect.bottom};
        if (header) clip[1] = header->GetY() + header->GetHeight();
        SetClipRect(clip);
    }
    const float limit = DrawLimit();
    for (GuiElement* child : children) {
        if (child == header || !child->IsVisible()) continue;
        const float top = child->GetY();
        if (top > -child->GetHeight() && top < limit) child->Draw(ox, oy);
    }
    if (!collapsible) return;
    // The header lies above the clipped area, so the clip has to go before it is drawn.
    ClearClipRect();
    if (!header) return;
    header->Draw(ox, oy);
    DrawThumb();
}

void GuiGroup::DrawThumb() {
    GuiButton* header = buttons.front().get();
    const float headerHeight = header->GetHeight();
    // Both sizes leave out the header, so content - box equals contentHeight - height, the full
    // scroll range. The return below also keeps that range from being a zero divisor.
    const float content = contentHeight - headerHeight;
    const float box = height - headerHeight;
    if (content <= box) return;
    SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* sprite = bank ? bank->GetSprite(ThumbEntry) : nullptr;
    if (!sprite) return;
    int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    sprite->GetFrameRectEx(ThumbFrame, 0, &fx, &fy, &fw, &fh);
    const auto tw = static_cast<int32_t>(fw * HalfScale);
    const auto th = static_cast<int32_t>(fh * HalfScale);
    sprite->SetScale(HalfScale, HalfScale, HalfScale);
    const auto px = static_cast<int32_t>(x + width + tw / 2);
    // Maps scroll to the thumb's centre. With box 170, content 240 and a thumb 20 high, scroll -35
    // is half the range of 70: 0.5 * 150 + 10 = 85 below the header's bottom edge.
    const auto py = static_cast<int32_t>(std::fabs(scroll) / (content - box) * (box - th) +
                                         th * HalfScale + header->GetY() + headerHeight);
    sprite->PaintFrame(ThumbFrame, px, py, SpritePaintFlag::Centred);
    sprite->SetScale(HalfScale, HalfScale, HalfScale);
}

void GuiGroup::Animate(int32_t dtMs) {
    for (GuiElement* child : children) child->Animate(dtMs);
}

void GuiGroup::Reset() {
    selection.clear();
    for (const std::unique_ptr<GuiButton>& button : buttons) button->Reset();
}

void GuiGroup::SetInactive() {
    for (const std::unique_ptr<GuiButton>& button : buttons) button->SetInactive();
}

void GuiGroup::SetEnabled(bool on) {
    enabled = on;
    for (const std::unique_ptr<GuiButton>& button : buttons) button->SetEnabled(on);
}

// The plain pointer lists are filtered first: isRuntime reads each element, which must still
// exist, and erasing from buttons or textBoxes destroys it.
void GuiGroup::ClearRuntimeChildren() {
    auto isRuntime = [](const GuiElement* child) { return child->GetIndex() == RuntimeIndex; };
    std::erase_if(children, isRuntime);
    std::erase_if(selection, isRuntime);
    std::erase_if(buttons, [&](const std::unique_ptr<GuiButton>& b) { return isRuntime(b.get()); });
    std::erase_if(textBoxes,
                  [&](const std::unique_ptr<GuiTextBox>& b) { return isRuntime(b.get()); });
}

GuiElement* GuiGroup::FindByValue(int32_t wanted) {
    for (const std::unique_ptr<GuiButton>& button : buttons)
        if (button->value == wanted) return button.get();
    return nullptr;
}

void GuiGroup::RefreshTexts() {
    for (GuiElement* child : children) child->RefreshTexts();
}
