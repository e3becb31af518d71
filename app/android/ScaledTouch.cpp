#include "app/android/ScaledTouch.h"

#include "app/android/Glue.h"
#include "app/game/TouchSpace.h"
#include "gui/TouchManager.h"
#include "platform/VirtualResolution.h"

namespace {
enum class Kind { Move, Down, Up };

void Forward(Kind kind, int x, int y, int pointer) {
    GlueAppHold app; // keeps the game and its touch manager alive until the push is done
    if (!app) return;
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return;
    // Both axes, as the game's own touch path scales them: the touch manager works in a space
    // 480 units wide.
    const float scale = float(TouchScale(GetVirtualWidth()));
    const int scaledX = int(float(x) / scale);
    const int scaledY = int(float(y) / scale);
    switch (kind) {
    case Kind::Move:
        touches->PushTouchMove(pointer, scaledX, scaledY);
        break;
    case Kind::Down:
        touches->PushTouchDown(pointer, scaledX, scaledY);
        break;
    case Kind::Up:
        touches->PushTouchUp(pointer, scaledX, scaledY);
        break;
    }
}
} // namespace

void ScaledTouchMove(int x, int y, int pointer) {
    Forward(Kind::Move, x, y, pointer);
}

void ScaledTouchDown(int x, int y, int pointer) {
    Forward(Kind::Down, x, y, pointer);
}

void ScaledTouchUp(int x, int y, int pointer) {
    Forward(Kind::Up, x, y, pointer);
}

// Called on the game thread, where the touch manager lives as long as the game.
void ClearGameTouches() {
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
}
