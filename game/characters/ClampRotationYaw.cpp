/*
 * Measures how far the heading lies past the arc's start, then moves a heading outside to the
 * nearer end.
 */
#include "game/characters/ClampRotationYaw.h"

#include <cmath>

namespace {
constexpr float FullTurn = 6.28318531f;
} // namespace

Quat ClampRotationYaw(const Quat& rotation, float minimum, float maximum) {
    const float arc = maximum - minimum;
    if (!(arc < FullTurn)) return rotation;
    Vec3 angles;
    QuaternionToEuler(rotation, angles);
    // The heading as the turn past minimum, in [0, 2 pi).
    float past = std::fmod(angles.z - minimum, FullTurn);
    if (past < 0.0f) past += FullTurn;
    if (past <= arc) return rotation;
    // With an arc from 0 to 1, heading 2 is 1 past the end and about 4.28 before the start, so it
    // becomes 1.
    const float heading = past - arc < FullTurn - past ? maximum : minimum;
    Quat out;
    QuaternionFromEuler(out, angles.x, angles.y, heading);
    return out;
}
