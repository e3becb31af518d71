#pragma once
// A sprite picture (a frame, or an anim-frame of an animation) with its own position and angle,
// driven by a queue of timed, eased keyframes: moves, rotations and fades, played one after
// another, the time left over from a finished keyframe carried into the next.
#include <cstdint>
#include <memory>
#include <vector>

class GlesSprite;

struct SpriteTweenKeyframe {
    enum Kind : int32_t { Move = 0, FadeIn = 1, FadeOut = 2, Rotation = 3 };
    using Easing = float (*)(float t, float b, float c, float d);

    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    float fromAngle = 0, toAngle = 0;
    float progress = 0;
    float elapsed = 0;
    float duration = 0;
    int32_t kind = Move;
    Easing easing = nullptr;
};

// The easing curves by kind: 0 linear, 1 cubic ease-out, 2 back ease-out, 3 back ease-in-out.
// Any other kind eases linearly.
SpriteTweenKeyframe::Easing SpriteTweenEasing(int32_t kind);

class SpriteTween {
public:
    static constexpr float FadeFull = 100.0f;
    static constexpr float TwoPi = 6.2831855f;
    // The HUD draws its tweened pictures at half size.
    static constexpr float DrawScale = 0.5f;

    void Init(GlesSprite* sprite, int32_t animation, int32_t frame, float x, float y);
    bool HasKeyframes() const { return !keyframes.empty(); }
    void AddMove(const float to[2], float duration, int32_t easing);
    void AddRotation(float delta, float duration, int32_t easing);
    void AddFadeIn(float duration, int32_t easing);
    void AddFadeOut(float duration, int32_t easing);
    static void SetEasing(SpriteTweenKeyframe& keyframe, int32_t kind);
    // With addStepTime the head advances by the game's step; 0 when the queue is empty after.
    int32_t Update(bool addStepTime);
    // The same with an explicit step in seconds; a negative step takes the carried time.
    int32_t Advance(float stepSeconds);
    void Draw();

    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetAngle() const { return angle; }
    void SetAngle(float value) { angle = value; }
    float GetFade() const { return fade; }
    size_t GetKeyframeCount() const { return keyframes.size(); }

private:
    void Add(SpriteTweenKeyframe keyframe, int32_t easing);
    // True when the head finished.
    bool Step(SpriteTweenKeyframe& head);
    void Prepare(SpriteTweenKeyframe& head) const;

    std::vector<std::unique_ptr<SpriteTweenKeyframe>> keyframes;
    float carry = 0;
    GlesSprite* sprite = nullptr; // not owned
    int32_t animation = -1;
    int32_t frame = 0;
    float x = 0, y = 0;
    float fade = 0;
    float angle = 0;
};
