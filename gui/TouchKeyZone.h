#pragma once
// A rectangle of the 480-unit touch space that turns a touch going down inside it into a request
// of one InputState key; its end requests the key up. Edges belong to the zone.
#include <cstdint>

struct TouchRect {
    float left, top, right, bottom;

    bool Holds(float x, float y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

struct TouchKeyZone {
    TouchRect rect;
    int32_t key;
    // Only enabled zones catch touches; the player controller switches them.
    bool enabled = true;
};
