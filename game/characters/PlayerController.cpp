#include "game/characters/PlayerController.h"

void DestroyPlayerController() {
    delete PlayerController::GetInstance();
}
