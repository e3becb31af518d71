#pragma once
// What a world object asks of the game around it: whether it is day, and moving the emitters of
// the sounds that follow it. The game installs its implementation (the lens flare's day flag,
// the sound manager's table of playing sounds); without one it is day and no sound plays.
#include "engine/core/Vec3.h"

#include <cstdint>

class Entity;

class WorldObjectEnvironment {
public:
    virtual ~WorldObjectEnvironment() = default;
    virtual bool IsDaytime() const = 0;
    // Moves the emitter of the playing sound to position; false when the sound has ended or the
    // id is unknown.
    virtual bool FollowSound(int32_t soundId, const Vec3& position) = 0;
    // The object the player targets now, whose model is highlighted; none by default.
    virtual const Entity* GetTargetObject() const { return nullptr; }

    // The installed environment, or null; the installer keeps it alive while installed.
    static WorldObjectEnvironment* Get() { return installed; }
    static void Install(WorldObjectEnvironment* environment) { installed = environment; }

private:
    static inline WorldObjectEnvironment* installed = nullptr;
};
