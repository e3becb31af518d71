#pragma once
// The numbers the gameplay HUD shows or places: the shown timer's text, the target's threat icon
// and where an arrow toward an off-screen objective sits on the screen's edge.
#include <cstdint>
#include <string>

// "mm:ss" of the time left, each part with a leading zero below 10; a timer past its end
// shows "00:00".
std::string FormatShownTimer(int32_t remainingMs);

constexpr int32_t NoThreatIcon = -1;
constexpr int32_t HighThreatFrame = 231;
constexpr int32_t ThreatFrame = 230;
// How many of the player's hits the target takes over how many of its hits the player takes:
// above 8 the high threat frame, from 3 the threat frame, else none. A zero health or damage on
// either side gives no icon (the ratio says nothing then).
int32_t ThreatIconFrame(float targetMaxHealth, float damageToTarget, float playerMaxHealth,
                        float targetDamage);

// An arrow on the left, right or bottom edge of a width x height screen, pointing from the
// centre toward (x, y). behind: the point lies behind the camera, so its projection is mirrored
// through the screen's centre first. False when the ray meets none of those edges.
struct EdgeArrow {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};
bool PlaceEdgeArrow(float x, float y, bool behind, float width, float height, EdgeArrow* out);
