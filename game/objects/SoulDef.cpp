/*
 * Reads the links, trail width and sound labels of a soul definition from its properties. Links
 * are looked up by id among the world's entities and kept as plain pointers, so this object owns
 * none of them.
 */
#include "game/objects/SoulDef.h"

#include "fx/effects/Effect.h"
#include "fx/effects/TrailDef.h"
#include "world/World.h"

namespace {

template <class T>
const T* Linked(const Entity& owner, const PooledString& key) {
    uint32_t id = 0;
    if (!owner.GetLinkProperty(key, id) || id == 0) return nullptr;
    World* world = World::GetInstance();
    // The cast gives null for an entity of another type, the same result as a missing link.
    return world ? dynamic_cast<const T*>(world->entities.FindById(id)) : nullptr;
}

} // namespace

const PooledString* SoulDef::GetTypeName() const {
    static const PooledString name("SoulDef");
    return &name;
}

void SoulDef::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString travelName("TravelEffect"), impactName("ImpactEffect"),
        trailName("TrailData"), widthName("TrailWidth"), collectName("CollectSoundLabel"),
        travelSoundName("TravelSoundLabel");
    travelEffect = Linked<Effect>(*this, travelName);
    impactEffect = Linked<Effect>(*this, impactName);
    trail = Linked<TrailDef>(*this, trailName);
    GetFloatProperty(widthName, trailWidth);
    GetStringProperty(collectName, collectSound);
    GetStringProperty(travelSoundName, travelSound);
}
