#pragma once
// Touch forwarders that take a point in virtual coordinates straight to the touch manager,
// brought into the touch manager's space: both coordinates divided by the touch scale of the
// virtual width (TouchSpace.h), as the game's own touch path does. They do nothing before the
// game exists. The host's own touch path goes through the game instead.
void ScaledTouchMove(int x, int y, int pointer);
void ScaledTouchDown(int x, int y, int pointer);
void ScaledTouchUp(int x, int y, int pointer);
// Frees every touch slot of the game's touch manager (the social shares' reset).
void ClearGameTouches();
