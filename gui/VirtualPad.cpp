/*
 * Turns one touch, or held hardware keys, into an angle, a strength and a walk limit flag, then
 * maps these to key requests on InputState. Update must run before UpdateDirection in a step,
 * because the latter reads the strength and flag that Update leaves and takes the angle from its
 * caller. While a touch is followed, the pad holds a pointer into TouchManager's own slots and
 * also writes to that slot. Hardware keys set the same angle and strength, which a touch outside
 * the dead zone overwrites on the next Update.
 */
#include "gui/VirtualPad.h"

#include "gui/GlesSprite.h"
#include "gui/InputState.h"
#include "gui/SpriteBank.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.1415927f;
constexpr float TwoPi = 6.2831855f;
constexpr float DegreesToRadians = 0.017453292f;
// Sector 0 begins at -22 degrees.
constexpr float FirstSectorStart = -0.38397244f;
constexpr int32_t FallbackSector = 2;
constexpr float FadeInPerMs = 0.005f;
constexpr float FadeOutPerMs = 0.002f;
constexpr float StrengthPerUnit = 0.033333335f;
constexpr float StrengthEpsilon = 0.0001f;
constexpr int32_t PadSpriteEntry = 1;
constexpr int32_t BaseFrame = 0;
constexpr int32_t KnobFrame = 6;

void Press(InputState& input, int32_t key) {
    if (!input.IsKeyDown(key)) input.SetKeyDown(key);
}

void Release(InputState& input, int32_t key) {
    if (input.IsKeyDown(key)) input.SetKeyUp(key);
}

} // namespace

VirtualPad::VirtualPad(int32_t padMode) : mode(padMode) {
    const float x = padMode == 1 ? 105.0f : 65.0f;
    const float y = padMode == 1 ? 300.0f : 253.0f;
    home[0] = centre[0] = x;
    home[1] = centre[1] = y;
}

// A negative coordinate keeps that axis. The resulting centre also becomes home, where the pad
// returns after fading out. Alpha, timers and held hardware keys stay as they are.
void VirtualPad::Reset(int32_t x, int32_t y) {
    strength = 0;
    angle = 0;
    beyondWalk = false;
    touch = nullptr;
    active = true;
    if (x >= 0) centre[0] = static_cast<float>(x);
    if (y >= 0) centre[1] = static_cast<float>(y);
    for (int i = 0; i < 2; ++i) home[i] = basePos[i] = knobPos[i] = centre[i];
}

void VirtualPad::Update(int32_t stepMs) {
    if (active) UpdateTouch(stepMs);
}

// Only a slot still in state Down is taken, so a finger that slides into the zone later does not
// start the stick.
bool VirtualPad::TakeTouch() {
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return false;
    TouchManager::Slot* found = touches->FindClaimedTouch(PadZoneKey, TouchManager::Down, 0);
    if (!found && floatingPad)
        found = touches->FindTouchInCircle(centre[0], centre[1], FloatingCatchRadius,
                                           TouchManager::Down);
    if (!found) return false;
    touch = found;
    shortTap = false;
    heldMs = 0;
    // Starting from the down point gives zero deflection in the first step, even if the finger has
    // already moved.
    found->curX = found->downX;
    found->curY = found->downY;
    centre[0] = found->downX;
    centre[1] = found->downY;
    fadeDelayMs = FadeDelayMs;
    // Measured from touch start to touch start, not from release: a second touch 200 ms after the
    // first counts, unless a double tap was reported in the last 500 ms.
    if (sinceDoubleTapMs > DoubleTapGapMs && sinceTouchStartMs < DoubleTapMs) {
        doubleTap = true;
        sinceDoubleTapMs = 0;
    }
    sinceTouchStartMs = 0;
    return true;
}

// Waits out the delay first, then loses 0.002 per ms, so a fully opaque pad takes 500 ms to
// vanish.
void VirtualPad::Fade(int32_t stepMs) {
    if (alpha <= 0) return;
    if (fadeDelayMs > 0) {
        fadeDelayMs -= stepMs;
        return;
    }
    alpha -= static_cast<float>(stepMs) * FadeOutPerMs;
    if (alpha <= 0) {
        alpha = 0;
        // The centre goes home only once the pad is invisible, so no jump is seen.
        centre[0] = home[0];
        centre[1] = home[1];
    }
}

// Inside the dead zone the knob still moves with the finger, but angle, strength and beyondWalk
// are left for the caller to settle.
bool VirtualPad::FollowTouch() {
    const float dx = touch->curX - touch->downX;
    const float dy = touch->curY - touch->downY;
    basePos[0] = centre[0];
    basePos[1] = centre[1];
    const float distance = std::sqrt(dx * dx + dy * dy);
    knobPos[0] = centre[0] + dx;
    knobPos[1] = centre[1] + dy;
    if (distance < DeadZone) return false;
    beyondWalk = distance > WalkRadius;
    // Screen y grows downwards, so dy is negated to make up a positive angle.
    angle = std::atan2(-dy, dx);
    // The pad trails the finger by half the excess: at distance 60 the centre moves 10 units
    // towards it. The slot's down point moves along, so the next step measures from the new
    // centre.
    if (floatingPad && distance > DragRadius) {
        centre[0] += (distance - DragRadius) * 0.5f * std::cos(angle);
        centre[1] += (DragRadius - distance) * 0.5f * std::sin(angle);
        touch->downX = centre[0];
        touch->downY = centre[1];
    }
    if (distance > KnobRadius) {
        knobPos[0] = basePos[0] + KnobRadius * std::cos(angle);
        knobPos[1] = basePos[1] - KnobRadius * std::sin(angle);
        strength = 1.0f;
    } else {
        // Linear up to the knob's reach: 15 units give 0.5 and 30 give 1.
        strength = distance * StrengthPerUnit;
        if (std::fabs(strength) < StrengthEpsilon) strength = 0;
    }
    return true;
}

void VirtualPad::UpdateTouch(int32_t stepMs) {
    doubleTap = false;
    sinceDoubleTapMs += stepMs;
    sinceTouchStartMs += stepMs;
    bool following = false;
    if (touch) {
        heldMs += stepMs;
        alpha = std::min(1.0f, alpha + static_cast<float>(stepMs) * FadeInPerMs);
        if (touch->state == TouchManager::Up || touch->state == TouchManager::Free) {
            touch = nullptr;
            shortTap = heldMs < ShortTapMs;
            heldMs = 0;
        } else {
            following = true;
        }
    } else if (TakeTouch()) {
        following = true;
    } else {
        Fade(stepMs);
    }
    if (following) {
        // A deflected touch returns here, so the reset below cannot wipe its strength.
        if (FollowTouch()) return;
    } else {
        basePos[0] = centre[0];
        basePos[1] = centre[1];
        // The knob springs back by half the remaining way each step: 20 units off, then 10, then
        // 5.
        knobPos[0] += (centre[0] - knobPos[0]) * 0.5f;
        knobPos[1] += (centre[1] - knobPos[1]) * 0.5f;
    }
    // Dead zone or no touch: the hardware keys keep the angle and strength they set.
    if (HasHardwareDirection()) {
        heldMs += stepMs;
    } else {
        strength = 0;
        beyondWalk = false;
    }
}

// Wraps the angle into one turn and returns the first 45-degree sector that contains it; a value
// on a shared border goes to the lower sector.
int32_t VirtualPad::SectorOf(float value) {
    while (std::fabs(value) > Pi) value += value > 0 ? -TwoPi : TwoPi;
    // Shifts the range to run from -22 to 338 degrees. Down, at -90, becomes 270 and falls in
    // sector 6 (248 to 293), which is key 32.
    if (value < FirstSectorStart) value += TwoPi;
    float lower = FirstSectorStart;
    for (int32_t i = 0; i < SectorCount; ++i) {
        const float upper = static_cast<float>(45 * i + 23) * DegreesToRadians;
        if (value >= lower && value <= upper) return i;
        lower = upper;
    }
    // Reached when no comparison holds, as for NaN.
    return FallbackSector;
}

void VirtualPad::SetDirectionKeys(int32_t kind, int32_t sectorIndex) {
    InputState* input = InputState::GetInstance();
    if (!input) return;
    if (kind <= 0) {
        Release(*input, DeflectedKey);
        Release(*input, WalkKey);
        Release(*input, RunKey);
    } else {
        Press(*input, DeflectedKey);
        if (kind == 1) {
            Press(*input, WalkKey);
            Release(*input, RunKey);
        } else {
            Release(*input, WalkKey);
            Press(*input, RunKey);
        }
    }
    for (int32_t i = 0; i < SectorCount; ++i) {
        if (i == sectorIndex)
            Press(*input, FirstSectorKey + i);
        else
            Release(*input, FirstSectorKey + i);
    }
}

void VirtualPad::UpdateDirection(float stickAngle) {
    sector = SectorOf(stickAngle);
    // A touch resting in the dead zone has strength 0 and releases the keys unless a hardware
    // direction is held.
    if ((touch && strength != 0) || HasHardwareDirection())
        SetDirectionKeys(beyondWalk ? 2 : 1, sector);
    else
        SetDirectionKeys(0, NoSector);
}

void VirtualPad::KeyDown(int32_t key) {
    // Masking with 31 puts key 32 on bit 0, which is DownBit; keys 26, 28 and 30 keep their own
    // numbers.
    hardwareKeys |= 1u << (key & 31);
    ApplyHardwareKeys();
}

void VirtualPad::KeyUp(int32_t key) {
    hardwareKeys &= ~(1u << (key & 31));
    ApplyHardwareKeys();
    // Must be read before heldMs is cleared. The time restarts only when the last direction key is
    // up, so rolling from one key to another counts as one hold.
    shortTap = heldMs < ShortTapMs;
    if (!HasHardwareDirection()) heldMs = 0;
}

// Opposite keys do not cancel: up wins over down, and right over left. Any direction means full
// strength beyond the walk limit, hence RunKey. With none held the angle keeps its last value.
void VirtualPad::ApplyHardwareKeys() {
    const bool up = hardwareKeys & UpBit;
    const bool down = hardwareKeys & DownBit;
    const bool right = hardwareKeys & RightBit;
    const bool left = hardwareKeys & LeftBit;
    if (!up && !down && !right && !left) {
        beyondWalk = false;
        strength = 0;
        return;
    }
    beyondWalk = true;
    strength = 1.0f;
    float degrees = 0;
    if (up)
        degrees = right ? 45.0f : left ? 135.0f : 90.0f;
    else if (down)
        degrees = right ? 315.0f : left ? 225.0f : 270.0f;
    else
        degrees = right ? 0.0f : 180.0f;
    angle = degrees * DegreesToRadians;
}

void VirtualPad::Draw() const {
    if (alpha <= 0) return;
    SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* sprite = bank ? bank->GetSprite(PadSpriteEntry) : nullptr;
    if (!sprite) return;
    const auto alphaByte = static_cast<uint32_t>(alpha * 255.0f);
    // Alpha goes in the top byte over white; 0.5 becomes 127.
    sprite->colour = alphaByte << 24 | 0x00FFFFFFu;
    sprite->PaintFrame(BaseFrame, static_cast<int32_t>(basePos[0]),
                       static_cast<int32_t>(basePos[1]), 0);
    sprite->PaintFrame(KnobFrame, static_cast<int32_t>(knobPos[0]),
                       static_cast<int32_t>(knobPos[1]), 0);
}
