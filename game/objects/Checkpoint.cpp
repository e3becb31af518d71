/*
 * Tests the player's body against a box on each step and turns the result into the current
 * checkpoint and an entry event. LoadProperties must come first: it builds the box from the
 * placement and joins the update list.
 */
#include "game/objects/Checkpoint.h"

#include "game/characters/Player.h"
#include "game/objects/Trigger.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/collision/CollisionBody.h"
#include "world/World.h"

Checkpoint::Checkpoint(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

Checkpoint::~Checkpoint() {
    if (hooks) hooks->Clear();
}

const PooledString* Checkpoint::GetTypeName() const {
    static const PooledString name("checkpoint");
    return &name;
}

void Checkpoint::LoadProperties() {
    WorldObject::LoadProperties();
    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    box = std::make_unique<CollisionBody>(CollisionBody::KindBox, Trigger::BoxGroup,
                                          position ? *position : ZeroVector,
                                          rotation ? *rotation : IdentityRotation, GetScale());
    World* world = World::GetInstance();
    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);
    SetUpdating(true);
}

void Checkpoint::Update(uint32_t) {
    Player* player = Trigger::WorldPlayer();
    // The box test also covers the hooks, which LoadProperties makes right after the box and which
    // are used unchecked below.
    if (!player || !box) return;
    CollisionBody* body = player->capsuleBody.get();
    const bool hit = body && body->OverlapWith(*box, nullptr, Trigger::EveryGroupMask);
    if (hit) {
        // Here inside still holds the last step's result, so the event fires on entry and not
        // while the player stays; leaving and returning fires it again.
        if (!inside) hooks->Fire(OnEnterEvent);
        if (World* world = World::GetInstance()) world->SetCurrentCheckpoint(this);
    }
    inside = hit;
}
