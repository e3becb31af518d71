#pragma once
// The screen classes the minimap fits itself to, picked by the viewport's pixel size: the width
// share of the map quad and the pixel box that keeps route vertices inside the frame.
#include <cstdint>

struct MinimapScreenClass {
    int32_t width = 0;
    int32_t height = 0;
    float quadWidthFactor = 1.0f;
    bool clampsRoutes = false;
    int32_t limit = 0; // squared pixel distance from the centre
    int32_t maxX = 0;
    int32_t minX = 0;
    int32_t shift = 0;

    // The class of a viewport of that size; unknown sizes take the 1280x752 class.
    static const MinimapScreenClass& Of(int32_t width, int32_t height);
};
