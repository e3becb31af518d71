/*
 * Turns a touch into a knob position and a percentage, and draws the knob there. SetGeometry
 * supplies the track that SetValue and HandleTouch measure against, so it has to run before them.
 * It also puts the knob back at the left edge without changing value.
 */
#include "gui/GuiSlider.h"

#include "gui/GlesSprite.h"
#include "gui/InterfaceLevel.h"
#include "gui/SpriteBank.h"
#include "gui/TouchManager.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SpriteWord = 5;
constexpr int32_t KnobFrameWord = 6;
constexpr float HalfScale = 0.5f;
constexpr float QuarterScale = 0.25f;
constexpr float Percent = 100.0f;

} // namespace

GuiSlider::GuiSlider(const InterfaceLevel* layout, int32_t recordIndex)
    : GuiElement(SpriteType, layout, recordIndex) {}

void GuiSlider::Init() {
    x = Word(InterfaceLevel::XWord) * HalfScale;
    y = Word(InterfaceLevel::YWord) * HalfScale;
    sprite = Word(SpriteWord);
    knobFrame = Word(KnobFrameWord);
    value = 0;
    dragging = released = false;
}

GlesSprite* GuiSlider::Knob() const {
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(sprite + 1) : nullptr;
}

void GuiSlider::SetGeometry(float gx, float gy, float w, float h) {
    rect = {gx, gy, gx + w, gy + h};
    x = knobX = gx;
    int32_t fx = 0, fy = 0, kw = 0, kh = 0;
    if (GlesSprite* knob = Knob()) knob->GetFrameRectEx(knobFrame, 0, &fx, &fy, &kw, &kh);
    // A quarter of the frame width is half of the knob as drawn at half scale: a frame 40 wide
    // adds 10 units at each end. Without a sprite nothing is added.
    touchRect = {gx - kw * QuarterScale, gy, gx + w + kw * QuarterScale, gy + h};
    y = gy + kh * QuarterScale;
}

void GuiSlider::HoldKnob() {
    // The inner max keeps the bounds ordered, as std::clamp requires, when the box has a negative
    // width.
    knobX = std::clamp(knobX, rect.left, std::max(rect.left, rect.right));
}

void GuiSlider::SetValue(float v) {
    value = v;
    knobX = x + Width() * 0.01f * v;
    HoldKnob();
}

void GuiSlider::HandleTouch() {
    released = false;
    TouchManager* touches = TouchManager::GetInstance();
    TouchManager::Slot* slot =
        touches ? touches->FindTouchInRect(touchRect, TouchManager::Down | TouchManager::Move)
                : nullptr;
    if (slot) {
        // The grab distance matters only for taking hold; once dragging, the knob follows the
        // finger however far it jumps.
        if (dragging || std::fabs(knobX - slot->curX) < GrabDistance) {
            dragging = true;
            knobX = slot->curX;
        }
        HoldKnob();
        if (Width() != 0) value = (knobX - x) * Percent / Width();
        return;
    }
    if (!dragging) return;
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(ReleaseSound, 0, 0, 0);
    dragging = false;
    // Stays true for one step, as the next HandleTouch clears it.
    released = true;
}

void GuiSlider::Draw(int32_t ox, int32_t oy) {
    if (GlesSprite* knob = Knob()) {
        knob->SetScale(HalfScale, HalfScale, HalfScale);
        knob->PaintFrameF(knobFrame, ox + knobX, oy + y, 0);
    }
    if (!dragging) return;
    SpriteBank* bank = SpriteBank::GetInstance();
    if (GlesSprite* mark = bank ? bank->GetSprite(DragMarkEntry) : nullptr)
        mark->PaintFrameF(DragMarkFrame, knobX, y, 0);
}
