/*
 * Steps through the anim-frames of one animation and paints the current one. SetAnim starts an
 * animation, Update turns milliseconds into ticks and moves the frame on, and Draw paints the
 * frame Update left. A running time is kept beside the tick, so a restart shows as time that has
 * not grown.
 */
#include "gui/SpriteAnimPlayer.h"

#include "gui/GlesSprite.h"

namespace {

bool IsTimeless(const GlesSprite& sprite, int32_t animation) {
    for (int32_t i = 0; i < sprite.GetAnimLength(animation); ++i)
        if (sprite.GetAnimFrameTime(animation, i) > 0) return false;
    return true;
}

} // namespace

void SpriteAnimPlayer::SetAnim(int32_t index, bool loops) {
    if (!sprite || index < 0 || index >= sprite->GetAnimationCount() ||
        sprite->GetAnimLength(index) == 0) {
        animation = Stopped;
        return;
    }
    animation = index;
    time = 0.0f;
    // Below the starting time of 0, so HasRestarted is false right after a start.
    previousTime = -1.0f;
    tick = 0;
    frame = 0;
    loop = loops;
}

void SpriteAnimPlayer::Update(int32_t dtMs) {
    if (animation == Stopped || !sprite) return;
    previousTime = time;
    time += float(dtMs) / float(TickMs);
    tick += dtMs / TickMs;
    const int32_t length = sprite->GetAnimLength(animation);
    int32_t duration = sprite->GetAnimFrameTime(animation, frame);
    // A loop of anim-frames that all last 0 ticks would never end: it stays where it is.
    if (loop && IsTimeless(*sprite, animation)) return;
    while (tick >= duration) {
        if (!loop && tick == duration) return;
        tick -= duration;
        if (++frame >= length) {
            if (loop) {
                frame = 0;
                time = float(tick);
            } else {
                // Takes back the overshoot: 6 ticks on a last frame of 4 leave 2, so tick returns
                // to 4 and time drops by 2.
                const int32_t remaining = tick;
                frame = length - 1;
                tick = sprite->GetAnimFrameTime(animation, frame);
                time -= float(remaining);
                previousTime = time;
                return;
            }
        }
        duration = sprite->GetAnimFrameTime(animation, frame);
    }
}

void SpriteAnimPlayer::Draw(float drawX, float drawY) {
    if (animation == Stopped || !sprite) return;
    sprite->SetBlendMode(blendMode);
    sprite->PaintAnimFrameF(animation, frame, drawX, drawY, 0, 0, 0);
    // The mode is set on the sprite itself, so it is put back for the next painter.
    sprite->SetBlendMode(0);
}
