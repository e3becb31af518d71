#pragma once
// Limits where a character may turn: the heading of a rotation kept inside an arc of headings.
#include "engine/core/Quat.h"

// The rotation with its heading (Euler angle about z) limited to [minimum, maximum], angles
// taken modulo 2 pi; a heading outside goes to the nearer end of the arc. Pitch and roll are
// kept, and a rotation already inside (or an arc of a full turn) comes back unchanged.
Quat ClampRotationYaw(const Quat& rotation, float minimum, float maximum);
