#pragma once
// A record of the sprite frames painted while a log is installed: tests and benchmarks read what
// a screen painted (which sprite, frame, where, in which colour, scale and clip) without a GPU
// readback.
#include <cstdint>
#include <vector>

class Sprite;

struct SpritePaint {
    const Sprite* sprite = nullptr;
    int32_t frame = 0;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t colour = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // The clip rectangle in force (virtual units x0, y0, x1, y1), when one is.
    bool clipped = false;
    float clip[4] = {};
};

// Installs the log the painters append to (null stops recording); the caller owns it.
void SetSpritePaintLog(std::vector<SpritePaint>* log);
// Appends one paint to the installed log, if any.
void NoteSpritePaint(const Sprite& sprite, int32_t frame, float x, float y);
