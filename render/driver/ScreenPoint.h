#pragma once
// A point on the screen, in pixels from the viewport's top left corner.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};
