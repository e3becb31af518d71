#pragma once
// The forward and up axes of the current render scene, which the particle kinds copy when one
// of them is made; the copies stay as they were while no render scene is current.
#include "engine/core/Vec3.h"

// The current scene's axes; false, leaving both unchanged, when no scene is current.
bool CurrentSceneAxes(Vec3& forward, Vec3& up);
