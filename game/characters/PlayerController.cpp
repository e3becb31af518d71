#include "game/characters/PlayerController.h"

#include "world/Entity.h"

bool PlayerController::CanSavePlayer() const {
    if (!controlledPlayer) return false;
    const EntityClipBinding* binding = controlledPlayer->GetClipBinding();
    const bool inClip =
        binding && binding->clip && (controlledPlayer->GetFlags() & Entity::FlagClipPlaying) != 0;
    return !inClip;
}

void DestroyPlayerController() {
    delete PlayerController::GetInstance();
}
