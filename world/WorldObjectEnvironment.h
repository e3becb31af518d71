#pragma once
// What the level asks of the game around it: whether it is day, moving the emitters of the
// sounds that follow an object, the object the player targets, an object's script event
// handlers, and the screens that must let go of a departing object or of the whole level. The
// game installs its implementation (the lens flare's day flag, the sound manager's table of
// playing sounds, the level's script host, the minimap, the world map and the quest log);
// without one it is day, no sound plays, no script runs and no screen holds level objects.
#include "engine/core/Vec3.h"
#include "world/ObjectScriptHooks.h"

#include <cstdint>
#include <memory>

class Entity;
class World;

class WorldObjectEnvironment {
public:
    virtual ~WorldObjectEnvironment() = default;
    virtual bool IsDaytime() const = 0;
    // Moves the emitter of the playing sound to position; false when the sound has ended or the
    // id is unknown.
    virtual bool FollowSound(int32_t soundId, const Vec3& position) = 0;
    // The object the player targets now, whose model is highlighted; none by default.
    virtual const Entity* GetTargetObject() const { return nullptr; }
    // The owner's script event handlers, compiled from its event properties on the current
    // World's script host; none by default.
    virtual std::unique_ptr<ObjectScriptHooks> BindScriptHooks(Entity& /*owner*/) {
        return nullptr;
    }
    // The object leaves the World: no screen may keep it.
    virtual void ForgetObject(const Entity* /*object*/) {}
    // The World goes: the screens drop what they hold of its level.
    virtual void ForgetWorld(const World* /*world*/) {}

    // The installed environment, or null; the installer keeps it alive while installed.
    static WorldObjectEnvironment* Get() { return installed; }
    static void Install(WorldObjectEnvironment* environment) { installed = environment; }

private:
    static inline WorldObjectEnvironment* installed = nullptr;
};
