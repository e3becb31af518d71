#pragma once
// Touch forwarders that take a point in virtual coordinates straight to the touch manager,
// with x brought into the touch manager's 480-unit width: divided by the whole-number scale of
// the virtual width (2 for 960, 1 for 480); y passes unchanged. They do nothing before the
// game exists. The host's own touch path goes through the game instead.
int ScaledTouchScale(int virtualWidth);
void ScaledTouchMove(int x, int y, int pointer);
void ScaledTouchDown(int x, int y, int pointer);
void ScaledTouchUp(int x, int y, int pointer);
