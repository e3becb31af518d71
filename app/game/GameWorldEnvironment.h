#pragma once
// The game's answers to what world objects ask of it: the lens flare's time of day, the
// sound manager's table of playing sounds and the gameplay state's focus entity. InstallGameWorld
// installs it with the level object classes at start-up, before the first level loads;
// RemoveGameWorld takes it out at shutdown.
#include "world/WorldObjectEnvironment.h"

class GameWorldEnvironment : public WorldObjectEnvironment {
public:
    // Day without a lens flare.
    bool IsDaytime() const override;
    // True while the sound plays; the audio engine places no 3D emitters yet.
    bool FollowSound(int32_t soundId, const Vec3& position) override;
    // The gameplay state's focus entity: the renderer outlines its model.
    const Entity* GetTargetObject() const override;
};

// Registers the level object classes with the World's factory and installs the environment.
void InstallGameWorld();
// Takes the environment out again; the classes stay registered.
void RemoveGameWorld();
