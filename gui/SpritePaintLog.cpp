/*
 * Appends a snapshot of each noted paint to a caller's vector, and does nothing while none is
 * installed.
 */
#include "gui/SpritePaintLog.h"

#include "gui/Sprite.h"
#include "gui/SpriteClip.h"

namespace {
std::vector<SpritePaint>* paintLog = nullptr;
}

void SetSpritePaintLog(std::vector<SpritePaint>* log) {
    paintLog = log;
}

void NoteSpritePaint(const Sprite& sprite, int32_t frame, float x, float y) {
    if (!paintLog) return;
    // Stores the sprite's address, not a copy of the sprite.
    SpritePaint paint{&sprite, frame, x, y, sprite.colour, sprite.scale[0], sprite.scale[1]};
    paint.clipped = IsClipEnabled();
    if (paint.clipped) GetClipRect(paint.clip);
    paintLog->push_back(paint);
}
