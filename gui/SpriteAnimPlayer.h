#pragma once
// Plays one animation of a sprite over time and paints its current anim-frame. A tick is 30 ms,
// the unit of the anim-frame durations.
#include <cstdint>

class GlesSprite;

class SpriteAnimPlayer {
public:
    static constexpr int32_t Stopped = -1;
    static constexpr int32_t TickMs = 30;

    explicit SpriteAnimPlayer(GlesSprite* sprite = nullptr) : sprite(sprite) {}

    void Reset() { sprite = nullptr; }
    // An index outside the sprite's animations, or an animation without anim-frames, stops
    // the player.
    void SetAnim(int32_t animation, bool loop);
    void Update(int32_t dtMs);
    void Draw(float x, float y);
    void DrawAtPosition() { Draw(x, y); }
    void DrawAtOffset(float dx, float dy) { Draw(x + dx, y + dy); }
    void SetPosition(float newX, float newY) {
        x = newX;
        y = newY;
    }
    void SetBlendMode(int32_t mode) { blendMode = mode; }
    bool HasRestarted() const { return time <= previousTime; }

    bool IsPlaying() const { return animation != Stopped; }
    int32_t GetAnimation() const { return animation; }
    int32_t GetFrame() const { return frame; }
    int32_t GetTick() const { return tick; }
    float GetTime() const { return time; }
    GlesSprite* GetSprite() const { return sprite; }
    float GetX() const { return x; }
    float GetY() const { return y; }

private:
    GlesSprite* sprite = nullptr; // not owned
    int32_t animation = Stopped;
    float time = 0.0f;
    float previousTime = -1.0f;
    int32_t tick = 0;
    int32_t frame = 0;
    bool loop = false;
    float x = 0.0f;
    float y = 0.0f;
    int32_t blendMode = 0;
};
