/*
 * Reads the burn definition's two property lists into entry vectors and resolves their links
 * through the current level scene. Each vector gets one entry per property value, even when the
 * value is unusable, and BurnEffect indexes its own records by the same positions.
 */
#include "fx/effects/BurnEffectDef.h"

#include "fx/effects/TrailDef.h"
#include "fx/particles/ParticleEffectPool.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

const PooledString* BurnEffectDef::GetTypeName() const {
    static const PooledString name("BurnEffectDef");
    return &name;
}

void BurnEffectDef::LoadProperties() {
    if (loaded) return;
    // Set before any reading, so a nested call returns at once and the entries are never rebuilt
    // under a running BurnEffect.
    loaded = true;
    Entity::LoadProperties();
    static const PooledString trailDefKey("TrailDef"), dummy0Key("Dummy0"), dummy1Key("Dummy1"),
        emitterKey("Emmiter"), dummyKey("Dummy");
    LevelScene* scene = LevelScene::GetCurrent();
    if (const EntityProperty* trails = FindProperty("trails")) {
        trailEntries.resize(trails->GetCount());
        for (uint32_t i = 0; i < trails->GetCount(); ++i) {
            const Entity* object = trails->GetObject(i);
            if (!object) continue; // a value that is no embedded object gives an empty entry
            TrailEntry& entry = trailEntries[i];
            uint32_t id = 0;
            // An id of 0 counts as no link. Like an unknown id or an object of another type, it
            // leaves trailDef null, and BurnEffect::Start skips that ribbon.
            if (object->GetLinkProperty(trailDefKey, id) && id != 0 && scene) {
                entry.trailDef = dynamic_cast<const TrailDef*>(scene->entities.FindById(id));
            }
            object->GetStringProperty(dummy0Key, entry.dummy0);
            object->GetStringProperty(dummy1Key, entry.dummy1);
        }
    }
    if (const EntityProperty* particles = FindProperty("particles")) {
        particleEntries.resize(particles->GetCount());
        for (uint32_t i = 0; i < particles->GetCount(); ++i) {
            const Entity* object = particles->GetObject(i);
            if (!object) continue;
            ParticleEntry& entry = particleEntries[i];
            uint32_t id = 0;
            // Needs the scene's particle templates; without a scene the pool stays null and the
            // entry shows no particles.
            if (object->GetLinkProperty(emitterKey, id) && id != 0 && scene) {
                entry.pool = scene->particleTemplates.FindById(id);
            }
            object->GetStringProperty(dummyKey, entry.dummy);
        }
    }
}
