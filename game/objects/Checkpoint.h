#pragma once
// A point the player restarts from (type "checkpoint"): an oriented box, a scaled unit cube.
// While the player's collision body overlaps it, it is the World's current checkpoint on every
// step (taking the place back from any other that became current meanwhile), and each entry
// fires its "OnEnter" event.
#include "world/WorldObject.h"

#include <memory>

class CollisionBody;
class EntityScriptHooks;

class Checkpoint : public WorldObject {
public:
    static constexpr int32_t OnEnterEvent = 0;

    explicit Checkpoint(const LevelTypeDesc* typeRecord = nullptr);
    ~Checkpoint() override;

    // Builds the box from the placement and the script hooks and joins the update list. The
    // common state keys are not read: a checkpoint starts enabled and visible.
    void LoadProperties() override;
    // One overlap test of the player's body; nothing without a player or its body.
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;

    bool IsInside() const { return inside; }
    EntityScriptHooks* GetHooks() const { return hooks.get(); }
    const CollisionBody* GetBox() const { return box.get(); }

private:
    std::unique_ptr<EntityScriptHooks> hooks;
    std::unique_ptr<CollisionBody> box;
    bool inside = false;
};
