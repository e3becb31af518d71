#pragma once
// A non-player character made by a test in the demo level: the player's model and machine, a
// definition of its own that walks and turns, its AI bound, stepped by the World's frames from
// the place the test gives it. The World destroys it with the level, or the test at once.
#include "engine/core/StateDataRegistry.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/models/ModelManager.h"
#include "world/World.h"

struct DemoNpc : Npc {
    explicit DemoNpc(const Vec3& at) {
        def.walkSpeedFactor = def.runSpeed = 1.0f;
        def.turnSpeed = 360.0f;
        def.classType = 1; // not a level decoration: the scheduler decides its full steps
        definition = &def;
        SetModel(dynamic_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(PooledString("player.zor"))));
        const StateDataRegistry* registry = StateDataRegistry::GetInstance();
        InitStateMachine(registry ? registry->FindMachine(PooledString("player")) : nullptr);
        SetStateByLabel(PooledString("Idle"));
        ai.Init(this);
        WeaponHandler::SetOwner(this);
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        World::GetInstance()->AddNpc(this);
        SetUpdating(true);
    }
    NPCDef def;
};
