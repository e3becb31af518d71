/*
 * Narrows the clip rectangle for the object's lifetime, then restores the earlier state.
 */
#include "gui/NestedClip.h"

#include "gui/SpriteClip.h"

#include <algorithm>

NestedClip::NestedClip(const float box[4]) : wasClipping(IsClipEnabled()) {
    float cut[4] = {box[0], box[1], box[2], box[3]};
    if (wasClipping) {
        GetClipRect(saved);
        // The overlap is kept: 0 to 100 inside 40 to 160 leaves 40 to 100.
        cut[0] = std::max(cut[0], saved[0]);
        cut[1] = std::max(cut[1], saved[1]);
        cut[2] = std::min(cut[2], saved[2]);
        cut[3] = std::min(cut[3], saved[3]);
    }
    SetClipRect(cut);
}

NestedClip::~NestedClip() {
    if (wasClipping)
        SetClipRect(saved);
    else
        ClearClipRect();
}
