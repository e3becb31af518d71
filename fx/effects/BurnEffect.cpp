/*
 * Runs a burn on a model by keeping one record per entry of the definition's trail and particle
 * lists. Init resolves the dummies to scene nodes, Start borrows trails and spawns effects into
 * the records, Update moves them along with the nodes, and Stop lets them go. Records and
 * definition entries are matched by index, so both lists must keep the same order and length from
 * Init onwards.
 */
#include "fx/effects/BurnEffect.h"

#include "fx/effects/BurnEffectDef.h"
#include "fx/effects/TrailManager.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"
#include "scene/models/ModelInstance.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

namespace {

SceneNode* FindDummyNode(const ModelInstance& model, const PooledString& name) {
    const ModelDummy* dummy = model.FindDummy(name, 0);
    return dummy ? dummy->node : nullptr;
}

// Refreshes the matrix first, as the node may have moved since it was last computed; elements 12
// to 14 hold the translation.
Vec3 WorldPosition(SceneNode& node) {
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

} // namespace

BurnEffect::~BurnEffect() {
    ReleaseTrails();
}

void BurnEffect::ReleaseTrails() {
    TrailManager* manager = TrailManager::GetInstance();
    for (BurnTrail& entry : trails) {
        if (entry.trail && manager) manager->ReleaseTrail(entry.trail);
        // Dropping the pointer keeps a later Start, Stop or destructor from releasing the same
        // trail again.
        entry.trail = nullptr;
    }
}

void BurnEffect::Init(ModelInstance* model, BurnEffectDef* definition) {
    // Has to come before trails.clear(), which would lose the pointers to trails still held.
    ReleaseTrails();
    owner = model;
    def = definition;
    trails.clear();
    effects.clear();
    // With either one null the object stays unbound, and Start then returns without doing
    // anything.
    if (!owner || !def) return;
    // Fills the entry lists that the loops below read.
    def->LoadProperties();
    for (const BurnEffectDef::TrailEntry& entry : def->trailEntries) {
        // A dummy that isn't found still gets a record with a null node, so that indices keep
        // matching the definition.
        trails.push_back(
            {nullptr, FindDummyNode(*owner, entry.dummy0), FindDummyNode(*owner, entry.dummy1)});
    }
    for (const BurnEffectDef::ParticleEntry& entry : def->particleEntries) {
        effects.push_back({nullptr, FindDummyNode(*owner, entry.dummy)});
    }
}

void BurnEffect::InitFromTemplate(ModelInstance* model, const Entity* templateObject) {
    // Without a template or a link the earlier binding stays as it is. A link to a missing object
    // or to another type reaches Init as null and unbinds.
    if (!templateObject) return;
    const EntityProperty* link = templateObject->FindProperty("BurnEffect");
    if (!link) return;
    uint32_t id = 0;
    link->GetFirstWord(0, id);
    LevelScene* scene = LevelScene::GetCurrent();
    Entity* object = scene ? scene->entities.FindById(id) : nullptr;
    Init(model, dynamic_cast<BurnEffectDef*>(object));
}

void BurnEffect::PlaceEffect(BurnParticle& particle) {
    particle.effect->SetPosition(WorldPosition(*particle.dummy));
    particle.effect->SetRotation(particle.dummy->GetWorldRotation());
}

void BurnEffect::Start(int32_t burnTime) {
    if (!owner || !def) return;
    burnTimeMs = burnTime;
    burning = true;
    TrailManager* manager = TrailManager::GetInstance();
    for (size_t i = 0; i < trails.size(); ++i) {
        BurnTrail& entry = trails[i];
        if (entry.trail && manager) manager->ReleaseTrail(entry.trail);
        entry.trail = nullptr;
        const TrailDef* trailDef = def->trailEntries[i].trailDef;
        // A trail is acquired only when both nodes exist, which is why Update can dereference them
        // after checking the trail alone.
        if (!trailDef || !entry.dummy0 || !entry.dummy1 || !manager) continue;
        entry.trail = manager->AcquireTrail();
        if (entry.trail) entry.trail->Init(trailDef);
    }
    for (size_t j = 0; j < effects.size(); ++j) {
        BurnParticle& entry = effects[j];
        if (entry.effect) entry.effect->active = 0;
        ParticleEffectPool* pool = def->particleEntries[j].pool;
        if (!pool || !entry.dummy) continue;
        if (!entry.effect) {
            // The effect is kept across burns, so a restart spawns nothing new unless Stop(true)
            // dropped it.
            entry.effect = pool->Spawn();
            if (!entry.effect) continue;
            if (!entry.effect->registered) ParticleManager::RegisterEffect(entry.effect.get());
        }
        entry.effect->Restart();
        entry.effect->active = 1;
        PlaceEffect(entry);
    }
}

void BurnEffect::Update(int32_t dtMs) {
    for (BurnTrail& entry : trails) {
        if (!entry.trail) continue;
        entry.trail->AddPointPair(WorldPosition(*entry.dummy0), WorldPosition(*entry.dummy1));
    }
    for (BurnParticle& entry : effects) {
        if (entry.effect) PlaceEffect(entry);
    }
    // A time of 0 or less never enters the countdown. Started with 100 and stepped by 40, the time
    // goes 60, 20, -20; the last is set to 0 and the burn stops, keeping its effects for another
    // Start.
    if (burnTimeMs > 0) {
        burnTimeMs -= dtMs;
        if (burnTimeMs < 1) {
            burnTimeMs = 0;
            Stop(false);
        }
    }
}

void BurnEffect::Stop(bool returnToPools) {
    burning = false;
    if (!owner || !def) return;
    ReleaseTrails();
    for (size_t j = 0; j < effects.size(); ++j) {
        BurnParticle& entry = effects[j];
        if (!entry.effect) continue;
        entry.effect->active = 0;
        if (!returnToPools) continue;
        if (ParticleEffectPool* pool = def->particleEntries[j].pool) {
            pool->ReturnEffect(entry.effect.get());
        }
        // The pool may hand the effect out again: the record lets it go.
        entry.effect.reset();
    }
}
