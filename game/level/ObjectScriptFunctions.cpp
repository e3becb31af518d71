// The script functions that switch level objects on and off, show and hide them, place and turn
// them, play their animations and drive the level clips bound to them. An object argument is
// tried as an entity first, then as a group (every member in order), and for the switches last
// as a folder (its tree breadth-first).
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/ParticleSystem.h"
#include "game/objects/Trigger.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptArgs.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundEmitter.h"
#include "world/Deco.h"
#include "world/EntityClipBinding.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/World.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr float DegreesToRadians = 0.017453292f;
// The action a moved character plays.
constexpr int32_t MovedAction = 1;
constexpr Vec3 SceneUp{0.0f, 0.0f, 1.0f};

// ForEntityOrGroup, then a folder: for each folder of a work list that starts with it, its
// sub-folders join the list, then the members of its groups and its own entities are applied.
template <class Apply>
void ForEntityGroupOrFolder(lua_State* state, int index, Apply apply) {
    if (ForEntityOrGroup(state, index, apply)) return;
    LevelFolder* root = GetFolderArg(state, index);
    if (!root) return;
    std::vector<LevelFolder*> work{root};
    for (size_t i = 0; i < work.size(); ++i) {
        LevelFolder* folder = work[i];
        for (LevelFolder* inner : folder->folders)
            if (inner) work.push_back(inner);
        for (LevelGroup* group : folder->groups)
            if (group)
                for (Entity* member : group->members)
                    if (member) apply(member);
        for (Entity* entity : folder->entities)
            if (entity) apply(entity);
    }
}

const Quat& RotationOf(const Entity* entity) {
    const Quat* rotation = entity->GetRotation();
    return rotation ? *rotation : Entity::IdentityRotation;
}

const Vec3& PositionOf(const Entity* entity) {
    const Vec3* position = entity->GetPosition();
    return position ? *position : Entity::ZeroVector;
}

void Place(Entity* entity, const Vec3& position, const Quat& rotation) {
    entity->SetTransform(position, rotation, entity->GetScale());
}

int Print(lua_State* state) {
    GetTextArg(state, 1);
    return 0;
}

int GetRand(lua_State* state) {
    lua_pushinteger(state, RandomInt(GetIntArg(state, 1), GetIntArg(state, 2)));
    return 1;
}

int Enable(lua_State* state) {
    ForEntityGroupOrFolder(state, 1, [](Entity* entity) { entity->SetEnabled(true); });
    return 0;
}

int Disable(lua_State* state) {
    ForEntityGroupOrFolder(state, 1, [](Entity* entity) { entity->SetEnabled(false); });
    return 0;
}

int Show(lua_State* state) {
    ForEntityGroupOrFolder(state, 1, [](Entity* entity) { entity->SetHidden(false); });
    return 0;
}

int Hide(lua_State* state) {
    ForEntityGroupOrFolder(state, 1, [](Entity* entity) { entity->SetHidden(true); });
    return 0;
}

// Raises one of the flags that Actor::SetState reads for the length of a call, then puts it
// back as it was.
template <class Call>
void WithFlagRaised(bool& flag, Call call) {
    const bool was = flag;
    flag = true;
    call();
    flag = was;
}

int SetGlobalParam(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    if (!name || strcasecmp(name, "SwimSpeed") != 0) return 0;
    const World* world = World::GetInstance();
    if (auto* player = world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr)
        player->swimSpeed = GetFloatArg(state, 2);
    return 0;
}

// A script's state switch is forced: it leaves a state that refuses interruption.
int SetState(lua_State* state) {
    auto* actor = dynamic_cast<Actor*>(GetEntityArg(state, 1));
    const char* label = GetTextArg(state, 2);
    if (!actor || !label) return 0;
    if (const char* dot = std::strchr(label, '.')) label = dot + 1;
    const PooledString name(label);
    WithFlagRaised(actor->forceStateChange, [&] { actor->SetStateByLabel(name); });
    return 0;
}

int PlayAnim(lua_State* state) {
    auto* deco = dynamic_cast<Deco*>(GetEntityArg(state, 1));
    if (!deco) return 0;
    PooledString name = deco->GetAnimationName();
    bool loop = false;
    if (lua_type(state, 2) == LUA_TSTRING)
        name = PooledString(lua_tostring(state, 2));
    else if (lua_type(state, 2) == LUA_TBOOLEAN || lua_type(state, 2) == LUA_TNUMBER)
        loop = GetBoolArg(state, 2);
    if (lua_type(state, 3) == LUA_TBOOLEAN || lua_type(state, 3) == LUA_TNUMBER)
        loop = GetBoolArg(state, 3);
    deco->PlayAnimation(name, loop);
    const AnimatedModelInstance* model = deco->GetModel();
    lua_pushinteger(state, model && model->player ? model->player->rangeEnd : 0);
    deco->SetClipPlaying(true);
    return 1;
}

// A character is put on the ground below the point (at the point itself when there is none)
// and starts its moved action afresh, even when it already plays it.
void MoveOne(Entity* entity, const Vec3& target) {
    auto* actor = IsCharacter(entity) ? dynamic_cast<Actor*>(entity) : nullptr;
    if (!actor) {
        Place(entity, target, RotationOf(entity));
        return;
    }
    if (actor->IsRiding()) return;
    actor->SetMoveMode(Actor::ModeGround);
    if (!actor->SnapToGroundBelow(target)) Place(actor, target, RotationOf(actor));
    actor->ResetMotion();
    WithFlagRaised(actor->restartSameState, [&] { actor->PlayAction(MovedAction); });
}

int Move(lua_State* state) {
    const bool positioned =
        lua_isnumber(state, 2) && lua_isnumber(state, 3) && lua_isnumber(state, 4);
    if (positioned) {
        const Vec3 target{GetFloatArg(state, 2), GetFloatArg(state, 3), GetFloatArg(state, 4)};
        ForEntityOrGroup(state, 1, [&](Entity* entity) { MoveOne(entity, target); });
    }
    // Whoever follows the player reads where it is now, also after a call that moved nothing.
    const World* world = World::GetInstance();
    auto* player = world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
    if (!player) return 0;
    player->PublishPosition();
    // Without a position the crossing triggers start again from here.
    if (!positioned) Trigger::MarkReferencePoint(*player);
    return 0;
}

void Turn(Entity* entity, const Quat& rotation) {
    Place(entity, PositionOf(entity), rotation);
    if (auto* actor = IsCharacter(entity) ? dynamic_cast<Actor*>(entity) : nullptr)
        actor->ResetMotion();
}

int Rotate(lua_State* state) {
    if (lua_type(state, 2) == LUA_TNUMBER) {
        Quat rotation;
        QuaternionFromEuler(rotation, 0.0f, 0.0f, GetFloatArg(state, 2) * DegreesToRadians);
        ForEntityOrGroup(state, 1, [&](Entity* entity) { Turn(entity, rotation); });
        return 0;
    }
    Entity* entity = GetEntityArg(state, 1);
    Entity* target = GetEntityArg(state, 2);
    if (!entity || !target) return 0;
    const Vec3& from = PositionOf(entity);
    const Vec3& to = PositionOf(target);
    Vec3 direction{to.x - from.x, to.y - from.y, 0.0f};
    const float dz = to.z - from.z;
    const float distance =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + dz * dz);
    if (distance != 0.0f) {
        direction.x /= distance;
        direction.y /= distance;
    }
    Quat rotation;
    QuaternionLookRotation(rotation, direction, SceneUp);
    Turn(entity, rotation);
    return 0;
}

int Align(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    Entity* target = GetEntityArg(state, 2);
    if (!entity || !target) return 0;
    bool position = true;
    bool rotation = true;
    if (const char* mode = lua_type(state, 3) == LUA_TSTRING ? lua_tostring(state, 3) : nullptr) {
        if (strcasecmp(mode, "position") == 0) rotation = false;
        if (strcasecmp(mode, "rotation") == 0) position = false;
    }
    Place(entity, position ? PositionOf(target) : PositionOf(entity),
          rotation ? RotationOf(target) : RotationOf(entity));
    return 0;
}

// The parent's model node of that name, or null.
SceneNode* FindModelNode(Deco* parent, const char* nodeName) {
    AnimatedModelInstance* model = parent && nodeName ? parent->GetModel() : nullptr;
    if (!model) return nullptr;
    const int32_t index = model->FindNodeIndex(PooledString(nodeName));
    return index >= 0 ? model->GetNode(uint32_t(index)) : nullptr;
}

// The child's model follows the parent's node, placed at it; the scene node lets go of either
// side when its node goes. A particle system or a sound emitter only follows the node.
int Attach(lua_State* state) {
    Entity* childEntity = GetEntityArg(state, 1);
    auto* parent = dynamic_cast<Deco*>(GetEntityArg(state, 2));
    const char* nodeName = GetTextArg(state, 3);
    if (auto* particles = dynamic_cast<ParticleSystem*>(childEntity)) {
        if (SceneNode* node = FindModelNode(parent, nodeName)) particles->AttachToNode(node);
        return 0;
    }
    if (auto* emitter = dynamic_cast<SoundEmitter*>(childEntity)) {
        if (SceneNode* node = FindModelNode(parent, nodeName)) emitter->AttachToNode(node);
        return 0;
    }
    auto* child = dynamic_cast<Deco*>(childEntity);
    if (!child || !parent || child == parent) return 0;
    AnimatedModelInstance* childModel = child->GetModel();
    SceneNode* target = FindModelNode(parent, nodeName);
    SceneNode* root = childModel ? childModel->GetNode(0) : nullptr;
    if (!target || !root) return 0;
    Quat none;
    QuaternionFromEuler(none, 0.0f, 0.0f, 0.0f);
    Place(child, Entity::ZeroVector, none);
    root->SetRotation(none);
    childModel->isAttached = 1;
    root->AttachTo(target);
    return 0;
}

int Detach(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    if (auto* particles = dynamic_cast<ParticleSystem*>(entity)) {
        particles->AttachToNode(nullptr);
        return 0;
    }
    if (auto* emitter = dynamic_cast<SoundEmitter*>(entity)) {
        emitter->AttachToNode(nullptr);
        return 0;
    }
    auto* deco = dynamic_cast<Deco*>(entity);
    AnimatedModelInstance* model = deco ? deco->GetModel() : nullptr;
    if (!model) return 0;
    model->isAttached = 0;
    if (SceneNode* root = model->GetNode(0)) root->AttachTo(nullptr);
    return 0;
}

int SetClip(lua_State* state) {
    LevelClip* clip = GetClipArg(state, 2);
    ForEntityOrGroup(state, 1, [&](Entity* entity) { entity->BindClip(clip); });
    return 0;
}

int PlayClip(lua_State* state) {
    if (Entity* entity = GetEntityArg(state, 1)) {
        entity->SetClipPlaying(true);
        const EntityClipBinding* binding = entity->GetClipBinding();
        if (!binding || !binding->clip) return 0;
        lua_pushinteger(state, lua_Integer(binding->clip->FrameToMs(binding->clip->frameCount)));
        return 1;
    }
    ForEntityOrGroup(state, 1, [](Entity* entity) { entity->SetClipPlaying(true); });
    return 0;
}

int PauseClip(lua_State* state) {
    ForEntityOrGroup(state, 1, [](Entity* entity) { entity->SetClipPlaying(false); });
    return 0;
}

int SetClipTime(lua_State* state) {
    const uint32_t ms = uint32_t(GetIntArg(state, 2));
    ForEntityOrGroup(state, 1, [&](Entity* entity) { entity->SetClipTime(ms); });
    return 0;
}

int SetClipLoop(lua_State* state) {
    const bool loop = GetBoolArg(state, 2);
    ForEntityOrGroup(state, 1, [&](Entity* entity) { entity->SetClipLooping(loop); });
    return 0;
}

int LoadEntityTextures(lua_State* state) {
    ForEntityOrGroup(state, 1, [](Entity* entity) {
        if (auto* deco = dynamic_cast<Deco*>(entity)) deco->PreloadTextures();
    });
    return 0;
}

// A script asks for a texture it is about to show: it goes to the GPU now, even while the
// manager defers uploads.
int LoadTexture(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    TextureManager* textures = TextureManager::PeekInstance();
    if (!name || !*name || !textures) return 0;
    TextureBase* texture = textures->GetTexture(PooledString(name), -1);
    if (texture && !texture->IsLoaded()) texture->Load();
    return 0;
}

int EnableAmbientMap(lua_State* state) {
    if (Entity* entity = GetEntityArg(state, 1)) entity->SetEnabled(true);
    return 0;
}

constexpr ScriptFunction ObjectFunctions[] = {
    {"Print", Print},
    {"GetRand", GetRand},
    {"SetGlobalParam", SetGlobalParam},
    {"Enable", Enable},
    {"Disable", Disable},
    {"Show", Show},
    {"Hide", Hide},
    {"SetState", SetState},
    {"PlayAnim", PlayAnim},
    {"Move", Move},
    {"Rotate", Rotate},
    {"Align", Align},
    {"Attach", Attach},
    {"Detach", Detach},
    {"SetClip", SetClip},
    {"PlayClip", PlayClip},
    {"PauseClip", PauseClip},
    {"SetClipTime", SetClipTime},
    {"SetClipLoop", SetClipLoop},
    {"LoadEntityTextures", LoadEntityTextures},
    {"LoadTexture", LoadTexture},
    {"EnableAmbientMap", EnableAmbientMap},
};

} // namespace

void RegisterObjectScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, ObjectFunctions);
}
