#pragma once
// The game's answers to what the level asks of it: the lens flare's time of day, the sound
// manager's table of playing sounds, the gameplay state's focus entity, script hooks on the
// World's script host, and the minimap, the world map and the quest log letting go of the
// level's objects. InstallGameWorld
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
    std::unique_ptr<ObjectScriptHooks> BindScriptHooks(Entity& owner) override;
    void ForgetObject(const Entity* object) override;
    // The minimap goes with the World.
    void ForgetWorld(const World* world) override;
};

// Registers the level object classes with the World's factory and installs the environment.
void InstallGameWorld();
// Takes the environment out again; the classes stay registered.
void RemoveGameWorld();
