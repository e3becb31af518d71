/*
 * Picks the minimap's fitting values by comparing the viewport's exact size with a fixed table,
 * and falls back to one chosen row when none matches.
 */
#include "gui/hud/MinimapScreenClass.h"

#include <array>
#include <cstddef>

namespace {

constexpr int32_t Shift = 5;

// A limit of 4225 is a radius of 65 pixels. Rows that do not clamp routes leave the box at zero.
constexpr std::array<MinimapScreenClass, 12> Classes{{
    {1024, 552, 0.8f, true, 4225, 900, 790, Shift},
    {1024, 600, 0.9f, true, 5476, 910, 780, Shift},
    {1024, 580, 0.843f, true, 5041, 905, 790, Shift},
    {960, 540, 0.843f, true, 5041, 905, 790, Shift},
    {854, 480, 0.843f, true, 4900, 905, 785, Shift},
    {800, 480, 0.9f, true, 5184, 910, 770, Shift},
    {1280, 800, 0.9375f, true, 5476, 910, 780, Shift},
    {1196, 720, 0.9f, true, 5476, 910, 780, Shift},
    {1280, 720, 0.843f, true, 5041, 905, 790, Shift},
    {1280, 752, 0.9f, true, 5476, 910, 780, Shift},
    {960, 640, 1.0f, false, 0, 0, 0, 0},
    {480, 320, 1.0f, false, 0, 0, 0, 0},
}};
// A zero-based row index, so adding or moving rows above it changes the fallback.
constexpr size_t DefaultClass = 9;

} // namespace

const MinimapScreenClass& MinimapScreenClass::Of(int32_t width, int32_t height) {
    for (const MinimapScreenClass& screen : Classes)
        if (screen.width == width && screen.height == height) return screen;
    return Classes[DefaultClass];
}
