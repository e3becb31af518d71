#include "app/game/GameWorldEnvironment.h"

#include "app/game/GS_GamePlay.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/LensFlare.h"
#include "sound/SoundManager.h"

bool GameWorldEnvironment::IsDaytime() const {
    const LensFlare* flare = LensFlare::GetInstance();
    return !flare || flare->IsDay();
}

bool GameWorldEnvironment::FollowSound(int32_t soundId, const Vec3& /*position*/) {
    const SoundManager* sounds = SoundManager::GetInstance();
    return sounds && sounds->GetEmitter(soundId) != SoundManager::NullEmitter;
}

const Entity* GameWorldEnvironment::GetTargetObject() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->GetFocusTarget() : nullptr;
}

void InstallGameWorld() {
    static GameWorldEnvironment environment;
    RegisterBuiltinObjectClasses();
    WorldObjectEnvironment::Install(&environment);
}

void RemoveGameWorld() {
    WorldObjectEnvironment::Install(nullptr);
}
