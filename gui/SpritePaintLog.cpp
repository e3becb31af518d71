#include "gui/SpritePaintLog.h"

#include "gui/Sprite.h"

namespace {
std::vector<SpritePaint>* paintLog = nullptr;
}

void SetSpritePaintLog(std::vector<SpritePaint>* log) {
    paintLog = log;
}

void NoteSpritePaint(const Sprite& sprite, int32_t frame, float x, float y) {
    if (!paintLog) return;
    paintLog->push_back({&sprite, frame, x, y, sprite.colour, sprite.scale[0], sprite.scale[1]});
}
