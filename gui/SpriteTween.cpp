/*
 * Moves, turns and fades a sprite picture by working through a queue of keyframes. The Add methods
 * append keyframes; Advance gives time to the head, lets Step write the resulting position, angle
 * or fade, and drops the head once it is finished. The surplus time goes through carry to the next
 * keyframe, which Prepare first rebases on the state reached. Draw then paints with the current
 * position and angle.
 */
#include "gui/SpriteTween.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "gui/GlesSprite.h"

namespace {

constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = 2.5949094f;

// All curves take the elapsed time t, the start b, the total change c and the duration d.
float Linear(float t, float b, float c, float d) {
    return b + c * t / d;
}

float CubicOut(float t, float b, float c, float d) {
    // Runs from -1 to 0, so the curve starts fast and slows down: at half time it is 1 - 0.125 =
    // 87.5% of the way.
    const float u = t / d - 1.0f;
    return b + c * (u * u * u + 1.0f);
}

float BackOut(float t, float b, float c, float d) {
    // Goes past the target and comes back: at half time u is -0.5 and the result is about 1.088 of
    // the change, and at the end exactly 1.
    const float u = t / d - 1.0f;
    return b + c * (1.0f + u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot));
}

float BackInOut(float t, float b, float c, float d) {
    // Each half spans one unit of u. The first backs away before going forward, about 10% of the
    // change at a quarter of the time; the second overshoots and settles. They meet at half the
    // change.
    float u = t / (d / 2.0f);
    if (u < 1.0f)
        return b + (c / 2.0f) * u * u * ((BackInOutOvershoot + 1.0f) * u - BackInOutOvershoot);
    u -= 2.0f;
    return b + (c / 2.0f) * (u * u * ((BackInOutOvershoot + 1.0f) * u + BackInOutOvershoot) + 2.0f);
}

float StepSeconds() {
    const Application* application = System::GetApplication();
    // Without an application the step is 0 and the tween stands still.
    return application ? application->GetStepTime().seconds : 0.0f;
}

} // namespace

SpriteTweenKeyframe::Easing SpriteTweenEasing(int32_t kind) {
    switch (kind) {
    case 1:
        return CubicOut;
    case 2:
        return BackOut;
    case 3:
        return BackInOut;
    default:
        return Linear;
    }
}

// Sets the picture and its starting state only; keyframes already queued and the carried time are
// kept.
void SpriteTween::Init(GlesSprite* newSprite, int32_t newAnimation, int32_t newFrame, float newX,
                       float newY) {
    sprite = newSprite;
    animation = newAnimation;
    frame = newFrame;
    x = newX;
    y = newY;
    angle = 0;
    fade = 0;
}

void SpriteTween::SetEasing(SpriteTweenKeyframe& keyframe, int32_t kind) {
    keyframe.easing = SpriteTweenEasing(kind);
}

void SpriteTween::Add(SpriteTweenKeyframe keyframe, int32_t easing) {
    SetEasing(keyframe, easing);
    keyframes.push_back(std::make_unique<SpriteTweenKeyframe>(keyframe));
}

void SpriteTween::AddMove(const float to[2], float duration, int32_t easing) {
    SpriteTweenKeyframe k;
    k.kind = SpriteTweenKeyframe::Move;
    // These start values count for a keyframe added to an empty queue. One that waits behind
    // others gets new ones from Prepare.
    k.fromX = x;
    k.fromY = y;
    k.toX = to[0];
    k.toY = to[1];
    k.duration = duration;
    Add(k, easing);
}

void SpriteTween::AddRotation(float delta, float duration, int32_t easing) {
    SpriteTweenKeyframe k;
    k.kind = SpriteTweenKeyframe::Rotation;
    k.fromAngle = angle;
    k.toAngle = angle + delta;
    k.duration = duration;
    Add(k, easing);
}

void SpriteTween::AddFadeIn(float duration, int32_t easing) {
    SpriteTweenKeyframe k;
    k.kind = SpriteTweenKeyframe::FadeIn;
    k.duration = duration;
    Add(k, easing);
}

void SpriteTween::AddFadeOut(float duration, int32_t easing) {
    SpriteTweenKeyframe k;
    k.kind = SpriteTweenKeyframe::FadeOut;
    k.duration = duration;
    Add(k, easing);
}

int32_t SpriteTween::Update(bool addStepTime) {
    return addStepTime ? Advance(StepSeconds()) : Advance(-1.0f);
}

int32_t SpriteTween::Advance(float stepSeconds) {
    // Only the first keyframe of a call receives the step; the ones after it receive what the
    // previous one left. With 0.4 of 0.5 s elapsed, a step of 0.2 finishes the head and starts the
    // next at 0.1 s.
    bool addStep = stepSeconds >= 0;
    while (!keyframes.empty()) {
        SpriteTweenKeyframe& head = *keyframes.front();
        if (addStep) {
            head.elapsed += stepSeconds;
        } else {
            head.elapsed += carry;
            carry = 0;
        }
        if (!Step(head)) return 1;
        keyframes.erase(keyframes.begin());
        if (!keyframes.empty()) Prepare(*keyframes.front());
        addStep = false;
    }
    return 0;
}

bool SpriteTween::Step(SpriteTweenKeyframe& k) {
    if (k.kind < SpriteTweenKeyframe::Move || k.kind > SpriteTweenKeyframe::Rotation) return false;
    // Strictly greater: a keyframe that lands exactly on its duration stays at the head until the
    // next advance.
    const bool finished = k.elapsed > k.duration;
    if (finished) carry = k.elapsed - k.duration;
    switch (k.kind) {
    case SpriteTweenKeyframe::Move:
        if (finished) {
            x = k.toX;
            y = k.toY;
        } else {
            x = k.easing(k.elapsed, k.fromX, k.toX - k.fromX, k.duration);
            y = k.easing(k.elapsed, k.fromY, k.toY - k.fromY, k.duration);
        }
        break;
    case SpriteTweenKeyframe::Rotation:
        if (finished) {
            // Brought back into 0 to TwoPi only at the end, so a turn can run past a full circle
            // while it plays: an end angle of 7 becomes about 0.72.
            angle = k.toAngle;
            while (angle > TwoPi) angle -= TwoPi;
            while (angle < 0) angle += TwoPi;
        } else {
            angle = k.easing(k.elapsed, k.fromAngle, k.toAngle - k.fromAngle, k.duration);
        }
        break;
    case SpriteTweenKeyframe::FadeIn:
        if (finished) {
            fade = FadeFull;
        } else {
            k.progress = fade = k.elapsed / k.duration;
        }
        break;
    case SpriteTweenKeyframe::FadeOut:
        if (finished) {
            fade = 0;
        } else {
            k.progress = k.elapsed / k.duration;
            fade = FadeFull - k.progress;
        }
        break;
    }
    return finished;
}

// A move keeps its absolute target and only its start changes. A rotation keeps its amount
// instead: two turns of 1 queued at angle 0 are both stored as 0 to 1, and the second becomes 1 to
// 2 here.
void SpriteTween::Prepare(SpriteTweenKeyframe& k) const {
    if (k.kind == SpriteTweenKeyframe::Move) {
        k.fromX = x;
        k.fromY = y;
    } else if (k.kind == SpriteTweenKeyframe::Rotation) {
        k.toAngle = angle + (k.toAngle - k.fromAngle);
        k.fromAngle = angle;
    }
}

void SpriteTween::Draw() {
    if (!sprite) return;
    uint32_t flags = 0;
    if (angle != 0) {
        sprite->SetRotation(0, 0, angle);
        flags = SpritePaintFlag::Centred;
    }
    sprite->SetScale(DrawScale, DrawScale, DrawScale);
    // A negative animation means that frame is a plain frame of the sprite, not an anim-frame.
    if (animation >= 0)
        sprite->PaintAnimFrameF(animation, frame, x, y, flags, 0, 0);
    else
        sprite->PaintFrameF(frame, x, y, flags, 0, 0);
    // The rotation is stored in the sprite, so it is cleared for later paints.
    if (angle != 0) sprite->SetRotation(0, 0, 0);
}
