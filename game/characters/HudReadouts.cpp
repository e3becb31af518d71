/*
 * Turns game values into what the HUD draws: a timer text, an icon frame and an arrow's place on
 * the screen edge. The arrow comes from crossing the line between centre and target with the left,
 * right and bottom edges in turn. The routines keep no state, so they can be called in any order.
 */
#include "game/characters/HudReadouts.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t MsPerMinute = 60000;
constexpr int32_t MsPerSecond = 1000;
constexpr float HighThreatRatio = 8.0f;
constexpr float ThreatRatio = 3.0f;
// Slack in the length sums that decide whether a crossing lies on both segments.
constexpr float OnSegmentSlack = 0.01f;
constexpr float LeftInset = 50.0f;
constexpr float RightInset = 20.0f;
constexpr float BottomInset = 20.0f;

float Distance(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

// Where the segment from (cx, cy) to (px, py) crosses the edge (ex0, ey0)-(ex1, ey1), when it
// does.
bool Cross(float cx, float cy, float px, float py, float ex0, float ey0, float ex1, float ey1,
           float* ix, float* iy) {
    const float dx = px - cx, dy = py - cy;
    const float ex = ex1 - ex0, ey = ey1 - ey0;
    const float denominator = dx * ey - dy * ex;
    // Parallel lines have a zero cross product and no single crossing; leaving here also avoids
    // the division.
    if (denominator == 0.0f) return false;
    const float t = ((ex0 - cx) * ey - (ey0 - cy) * ex) / denominator;
    *ix = cx + t * dx;
    *iy = cy + t * dy;
    // A point lies on a segment when its distances to both ends add up to the segment's length.
    // The lines may cross beyond either segment, so both are tested.
    const bool onRay = std::fabs(Distance(cx, cy, *ix, *iy) + Distance(*ix, *iy, px, py) -
                                 Distance(cx, cy, px, py)) <= OnSegmentSlack;
    const bool onEdge = std::fabs(Distance(ex0, ey0, *ix, *iy) + Distance(*ix, *iy, ex1, ey1) -
                                  Distance(ex0, ey0, ex1, ey1)) <= OnSegmentSlack;
    return onRay && onEdge;
}

} // namespace

std::string FormatShownTimer(int32_t remainingMs) {
    if (remainingMs < 0) remainingMs = 0;
    const int32_t minutes = remainingMs / MsPerMinute;
    // 125999 ms gives 2 minutes and 125 - 120 = 5 seconds, shown as "02:05"; the part second is
    // dropped.
    const int32_t seconds = remainingMs / MsPerSecond - 60 * minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return std::string(text);
}

int32_t ThreatIconFrame(float targetMaxHealth, float damageToTarget, float playerMaxHealth,
                        float targetDamage) {
    if (!(targetMaxHealth > 0.0f && damageToTarget > 0.0f && playerMaxHealth > 0.0f &&
          targetDamage > 0.0f))
        return NoThreatIcon;
    // A target of 100 health taking 10 a hit lasts 10 hits; a player of 100 taking 50 lasts 2. The
    // ratio 5 gives ThreatFrame.
    const float ratio = (targetMaxHealth / damageToTarget) / (playerMaxHealth / targetDamage);
    if (ratio > HighThreatRatio) return HighThreatFrame;
    if (ratio >= ThreatRatio) return ThreatFrame;
    return NoThreatIcon;
}

bool PlaceEdgeArrow(float x, float y, bool behind, float width, float height, EdgeArrow* out) {
    const float cx = width * 0.5f, cy = height * 0.5f;
    if (behind) {
        x = 2.0f * cx - x;
        y = 2.0f * cy - y;
    }
    float ix = 0.0f, iy = 0.0f;
    // The first edge met wins, so a bottom corner counts as left or right. A point on the screen
    // ends its segment before any edge and gives no arrow, as does one straight above.
    if (Cross(cx, cy, x, y, 0.0f, 0.0f, 0.0f, height, &ix, &iy)) {
        ix += LeftInset;
    } else if (Cross(cx, cy, x, y, width, 0.0f, width, height, &ix, &iy)) {
        ix -= RightInset;
    } else if (Cross(cx, cy, x, y, 0.0f, height, width, height, &ix, &iy)) {
        iy -= BottomInset;
    } else {
        return false;
    }
    out->x = ix;
    out->y = iy;
    // Taken from the centre to the point after mirroring, not from the inset position, so the
    // inset does not bend the direction.
    out->angle = std::atan2(y - cy, x - cx);
    return true;
}
