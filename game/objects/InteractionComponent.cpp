#include "game/objects/InteractionComponent.h"

#include "game/characters/Actor.h"
#include "world/Deco.h"
#include "world/World.h"

void InteractionComponent::Init(Entity* boundOwner, bool withHooks) {
    owner = boundOwner;
    radii[0] = UseRadius;
    radii[1] = TalkRadius;
    radii[2] = NoticeRadius;
    if (!withHooks || !owner) return;
    // A deco that compiled its event properties already keeps them: compiling clears the
    // source texts, so a second set of hooks would have no handlers.
    if (auto* deco = dynamic_cast<Deco*>(owner); deco && deco->GetScriptHooks()) {
        hooks = deco->GetScriptHooks();
        return;
    }
    World* world = World::GetInstance();
    ownHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    ownHooks->Bind(owner);
    hooks = ownHooks.get();
}

float InteractionComponent::UpdateDistance() {
    World* world = World::GetInstance();
    const Entity* player = world ? world->GetPlayer() : nullptr;
    if (!owner || !player) return playerDistanceSq = FarDistanceSq;
    auto placeOf = [](const Entity& e) {
        if (const auto* actor = dynamic_cast<const Actor*>(&e)) return actor->GetNodePosition();
        const Vec3* p = e.GetPosition();
        return p ? *p : Entity::ZeroVector;
    };
    const Vec3 a = placeOf(*owner), b = placeOf(*player);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return playerDistanceSq = dx * dx + dy * dy + dz * dz;
}

int32_t InteractionComponent::FireEvent(int32_t event, Entity* other) {
    return hooks ? hooks->Fire(event, other) : 0;
}
