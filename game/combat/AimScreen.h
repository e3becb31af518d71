#pragma once
// What aiming reads of the view: the active camera, the two screen centres (the auto-aim's and
// the crosshair's) from the renderer's viewport, and whether the world's player rides.
class CameraNode;

namespace aim_screen {

// The camera manager's camera node, or null.
CameraNode* ActiveCamera();
// The viewport's centre as floats; false without a renderer.
bool AutoAimCentre(float& x, float& y);
// The same halved as integers first (an odd size loses its half pixel).
bool CrosshairCentre(float& x, float& y);
bool PlayerRides();

} // namespace aim_screen
