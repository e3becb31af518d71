/*
 * Keeps an entity's weapon slots: builds and frees their models, effects and muzzle nodes, loads
 * rounds into the current weapon, plays its sounds and hands out shot ids. AllocateSlots comes
 * first, SetWeapon then fills a slot from a definition and UnlockWeapon marks it owned. Reloading
 * and the reload sounds work on the current slot and do nothing without one. The shot ids come
 * from one bit set shared between handlers, so an id that is taken has to be given back.
 */
#include "game/combat/WeaponHandler.h"

#include "engine/core/Log.h"
#include "engine/core/NoCaseText.h"
#include "fx/effects/EffectManager.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "scene/models/ModelMaterials.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int32_t MeleeWeaponType = 0;
constexpr int32_t BodyPartWeaponType = 5;
constexpr int32_t TwinModelWeaponType = 7;
constexpr int32_t LaserWeaponType = 8;
constexpr int32_t BladeWeaponType = 9;
constexpr int32_t LaserIdleState = 4;
constexpr int32_t BulletFadeMs = 100;
// The division drops a remainder, so HitIdCount must be a multiple of 32 or the last ids would
// index past the array.
constexpr size_t HitIdWords = WeaponHandler::HitIdCount / 32;

// The shot ids every handler and projectile share, and the one handed out last.
std::array<uint32_t, HitIdWords> hitIdSet{};
int32_t lastHitIdGiven = -1;

// The name is built on the first call rather than at start-up, so it does not depend on the order
// in which static objects are initialised.
const PooledString& HandDummy() {
    static const PooledString name("Weapon_Dummy");
    return name;
}
const PooledString& BarrelPrefix() {
    static const PooledString name("Weapon_Barrel");
    return name;
}
const PooledString& ExhaustDummy() {
    static const PooledString name("Weapon_Exhaust_Dummy");
    return name;
}
const PooledString& BulletDummy() {
    static const PooledString name("Weapon_Bullet_Dummy");
    return name;
}
const PooledString& TrailDummy(int i) {
    static const PooledString names[2] = {PooledString("Trail01_Dummy"),
                                          PooledString("Trail02_Dummy")};
    return names[i];
}

bool IsMelee(int32_t type) {
    return type == MeleeWeaponType || type == BodyPartWeaponType || type == BladeWeaponType;
}

// A missing model or dummy gives null, so callers can pass an optional model such as secondModel
// unchecked.
SceneNode* DummyNode(const ModelInstance* model, const PooledString& name) {
    if (!model) return nullptr;
    const ModelDummy* dummy = model->FindDummy(name, 0);
    return dummy ? dummy->node : nullptr;
}

} // namespace

// A definition that names no sound (its key absent) plays none, as "none" does, rather than
// asking the sound manager for a nameless sound.
bool WeaponHandler::IsNoSound(const PooledString& label) {
    return *label.c_str() == '\0' || EqualNoCase(label.c_str(), "none");
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Hidden and in the render scene, as every weapon model waits until it is selected.
void AddHidden(ModelInstance* model) {
    if (!model) return;
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(model);
    model->SetVisible(false);
}

void SetDeferredPose(ModelInstance* model) {
    // The cast yields null for a null model as well as for one that is not animated, and both are
    // left alone.
    if (auto* animated = dynamic_cast<AnimatedModelInstance*>(model))
        animated->deferredEvaluation = AnimatedModelInstance::EvaluateInUpdate;
}

} // namespace

WeaponHandler::WeaponHandler() : currentSoundLabel("none") {}

WeaponHandler::~WeaponHandler() {
    // Shots in flight outlive their shooter and fly on without it.
    if (ProjectilePool* projectiles = ProjectilePool::GetInstance())
        projectiles->ForgetShooter(this);
    // Destroying a slot does not hand its models back to the ModelManager, so that happens here
    // before the slots go.
    for (auto& slot : slots) DestroySlotModels(*slot);
    slots.clear();
    // An owner that goes while it holds a shot id would keep it from the shared set for good.
    ReleaseHitId(-1);
}

// Each pointer is nulled once its model is gone, so a second call on the same slot skips the
// models.
void WeaponHandler::DestroySlotModels(WeaponInstance& slot) {
    RenderScene* scene = RenderScene::GetCurrent();
    ModelManager* models = ModelManager::PeekInstance();
    EffectManager* effects = EffectManager::GetInstance();
    for (ModelInstance** m :
         {&slot.model, &slot.secondModel, &slot.bulletModel, &slot.laserModel}) {
        if (!*m) continue;
        // Muzzle effects may follow a weapon model's nodes.
        if (effects) effects->ForgetModel(*m);
        if (SceneNode* root = (*m)->GetNode(0)) root->AttachTo(nullptr);
        if (scene) scene->RemoveRenderable(*m);
        if (models) models->DestroyInstance(*m);
        *m = nullptr;
    }
    slot.ReleaseResources();
}

// Does not look up the owner's nodes again. Melee and body part weapons take their muzzles from
// the owner's model, so the owner has to be set before SetWeapon, or BindOwnerNodes called
// afterwards.
void WeaponHandler::SetOwner(Entity* entity) {
    owner = entity;
    soundPlayer.SetOwner(entity);
    // Index 0 is the null type: the player's type is not known before the level registers it.
    ownerIsPlayerType =
        entity && Player::typeIndex != 0 && entity->GetTypeIndex() == Player::typeIndex;
}

// Replaces the whole list: rounds, ownership and the current weapon are lost, and the new slots
// wait for SetWeapon.
void WeaponHandler::AllocateSlots(int32_t n) {
    static bool loggedLongList = false;
    if (n > OwnedMaskSlots && !loggedLongList) {
        loggedLongList = true;
        LogPrintf("weapon list of %d: the save keeps the ownership of the first %d only", n,
                  OwnedMaskSlots);
    }
    ProjectilePool* projectiles = ProjectilePool::GetInstance();
    for (auto& slot : slots) {
        // Projectiles must let go of the weapon before slots.clear() frees the instance.
        if (projectiles) projectiles->ForgetWeapon(slot.get());
        DestroySlotModels(*slot);
    }
    slots.clear();
    // Each instance has its own heap allocation, so pointers such as current stay valid while the
    // vector grows.
    for (int32_t i = 0; i < n; ++i) slots.push_back(std::make_unique<WeaponInstance>());
    current = nullptr;
    // The indices named the old slots.
    previousIndex = requestedIndex = -1;
    switchState = SwitchIdle;
    RefreshHandView();
}

// Any index outside the list gives null, including the -1 from FindSlot, so the two can be
// chained.
WeaponInstance* WeaponHandler::GetSlot(int32_t index) {
    return index >= 0 && index < GetSlotCount() ? slots[size_t(index)].get() : nullptr;
}

// Compares definitions, not slots: when two slots share one, the lower index is returned, also
// through GetCurrentIndex.
int32_t WeaponHandler::FindSlot(const WeaponDef* definition) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->definition == definition) return int32_t(i);
    return -1;
}

int32_t WeaponHandler::GetCurrentIndex() const {
    return current ? FindSlot(current->definition) : -1;
}

Actor* WeaponHandler::GetActorOwner() const {
    return dynamic_cast<Actor*>(owner);
}

ModelInstance* WeaponHandler::GetOwnerModel() const {
    const auto* object = dynamic_cast<const WorldObject*>(owner);
    return object ? object->GetModelInstance() : nullptr;
}

SceneNode* WeaponHandler::FindOwnerDummy(const PooledString& name) const {
    return DummyNode(GetOwnerModel(), name);
}

// Refilling a slot drops its ownership and, if it was the current one, the selection, so the
// weapon must be unlocked and selected again. A null definition just empties the slot.
void WeaponHandler::SetWeapon(int32_t index, const WeaponDef* definition) {
    WeaponInstance* s = GetSlot(index);
    if (!s) return;
    if (s == current) current = nullptr;
    DestroySlotModels(*s);
    s->owned = false;
    s->definition = definition;
    if (!definition) return;
    const WeaponDef& d = *definition;
    ModelManager* models = ModelManager::GetInstance();
    s->model = models->CreateInstance(d.primaryModel);
    if (s->model) {
        s->model->screenSizeLod = 1;
        SetDeferredPose(s->model);
    }
    const projectileDef* bullet = d.primaryProjectile;
    SceneNode* bulletNode = DummyNode(s->model, BulletDummy());
    // The visible round is built only for a weapon that is not melee, has a projectile and a
    // bullet dummy to hang it on, and asks for it in its definition.
    if (bulletNode && bullet && !IsMelee(d.weaponType) && d.showBulletInWeapon) {
        s->bulletModel = models->CreateInstance(bullet->model);
        if (s->bulletModel) {
            SetDeferredPose(s->bulletModel);
            if (auto* animated = dynamic_cast<AnimatedModelInstance*>(s->bulletModel))
                if (AnimationCache* cache = AnimationCache::GetInstance())
                    animated->SetAnimation(cache->GetAnimation(bullet->animation), BulletFadeMs,
                                           true);
            if (SceneNode* root = s->bulletModel->GetNode(0)) root->AttachTo(bulletNode);
            s->bulletModel->isAttached = bulletNode ? 1 : 0;
            s->bulletModel->SetVisible(false);
            ApplyMaterialList(s->bulletModel, bullet->materials);
        }
    }
    if (d.emitter) {
        s->emitterNode = DummyNode(s->model, d.emitterDummy);
        s->effect = d.emitter->Spawn();
        if (s->effect) {
            if (!s->effect->registered) ParticleManager::RegisterEffect(s->effect.get());
            s->effect->Restart();
            // Cleared after Restart, so the effect starts out idle whatever Restart does to the
            // flag.
            s->effect->active = 0;
        }
    }
    // Built from the same model as the first, which BindMuzzles relies on when it pairs the
    // barrels by dummy index.
    if (d.weaponType == TwinModelWeaponType) {
        s->secondModel = models->CreateInstance(d.primaryModel);
        SetDeferredPose(s->secondModel);
    }
    if (s->model && !d.materials.empty()) {
        ApplyMaterialList(s->model, d.materials);
        if (s->secondModel) ApplyMaterialList(s->secondModel, d.materials);
    }
    if (d.weaponType == LaserWeaponType) {
        s->laserState = LaserIdleState;
        s->laserTimerMs = 0;
        s->laserModel = models->CreateInstance(d.laserModel);
        if (s->laserModel && d.laserMaterial) ApplyMaterialToAll(*s->laserModel, d.laserMaterial);
        AddHidden(s->laserModel);
    }
    // Has to follow the creation of both weapon models, since the barrel, exhaust and trail nodes
    // are looked up on them.
    BindMuzzles(*s);
    // A new weapon starts with a full clip, and unlike in Reload nothing is taken from the
    // inventory.
    s->rounds = s->GetUpgradedClipSize(d.clipSize);
    AddHidden(s->model);
    AddHidden(s->secondModel);
    AddHidden(s->bulletModel);
}

// Fills muzzleNodes and exhaustNodes in step, so that one index names a muzzle and its exhaust. An
// entry may be null where a dummy is missing.
void WeaponHandler::BindMuzzles(WeaponInstance& s) {
    const WeaponDef& d = *s.definition;
    s.muzzleNodes.clear();
    s.exhaustNodes.clear();
    s.nextMuzzle = 0;
    if (d.weaponType == BodyPartWeaponType || d.weaponType == MeleeWeaponType ||
        d.weaponType == BladeWeaponType) {
        BindOwnerNodes(s);
        // A held weapon strikes from the owner's hand, but its trail runs between two dummies on
        // its own model. A body part weapon gets no trail nodes here.
        if (d.weaponType != BodyPartWeaponType) {
            s.trailNode0 = DummyNode(s.model, TrailDummy(0));
            s.trailNode1 = DummyNode(s.model, TrailDummy(1));
        }
        return;
    }
    if (s.model) {
        SceneNode* exhaust = DummyNode(s.model, ExhaustDummy());
        SceneNode* secondExhaust = DummyNode(s.secondModel, ExhaustDummy());
        const uint32_t count = s.model->GetDummyCount();
        for (uint32_t i = 0; i < count; ++i) {
            const ModelDummy& dummy = s.model->GetDummy(i);
            // Matches by prefix and without regard to case, so Weapon_Barrel and weapon_barrel02
            // both count. Muzzles keep the order of the model's dummies.
            if (!StartsWithNoCase(dummy.name->c_str(), BarrelPrefix().c_str())) continue;
            s.muzzleNodes.push_back(dummy.node);
            s.exhaustNodes.push_back(exhaust);
            if (s.secondModel) {
                // The twin's barrel goes right after its counterpart. Two barrels per model give
                // four entries: first model, second model, first model, second model.
                s.muzzleNodes.push_back(
                    i < s.secondModel->GetDummyCount() ? s.secondModel->GetDummy(i).node : nullptr);
                s.exhaustNodes.push_back(secondExhaust);
            }
        }
    }
    s.nodeCount = int32_t(s.muzzleNodes.size());
}

// Covers only the types whose muzzles sit on the owner; for other types it leaves the nodes as
// BindMuzzles set them.
void WeaponHandler::BindOwnerNodes(WeaponInstance& s) {
    if (!s.definition) return;
    const WeaponDef& d = *s.definition;
    if (d.weaponType == BodyPartWeaponType) {
        s.muzzleNodes.clear();
        // Bounded by both the count and the list's size. A dummy that is not found still adds a
        // null, which keeps each node at the index of its body part.
        for (int32_t i = 0; i < d.attackBodyPartCount && size_t(i) < d.attackBodyParts.size(); ++i)
            s.muzzleNodes.push_back(FindOwnerDummy(d.attackBodyParts[size_t(i)].dummy));
        s.exhaustNodes.assign(s.muzzleNodes.size(), nullptr);
        s.nodeCount = int32_t(s.muzzleNodes.size());
    } else if (d.weaponType == MeleeWeaponType || d.weaponType == BladeWeaponType) {
        s.muzzleNodes.assign(1, FindOwnerDummy(HandDummy()));
        s.exhaustNodes.assign(1, nullptr);
        s.nodeCount = 1;
    }
}

void WeaponHandler::UnlockWeapon(const WeaponDef* definition) {
    if (WeaponInstance* s = GetSlot(FindSlot(definition))) s->owned = true;
}

void WeaponHandler::SelectWeaponDef(const WeaponDef* definition, bool keepPrevious) {
    const int32_t index = FindSlot(definition);
    if (index >= 0) SelectWeapon(index, keepPrevious, false);
}

// Works out the same need as Reload without changing anything, so the two must be kept in step.
// With a clip of 30, 22 rounds loaded and 5 in the inventory, need is min(8, 5) = 5.
bool WeaponHandler::CanReload() const {
    if (!current || !current->definition) return false;
    int32_t need = current->GetUpgradedClipSize(current->definition->clipSize) - current->rounds;
    if (ownerIsPlayerType) {
        Inventory* inventory = Inventory::GetInstance();
        const Inventory::Entry* ammo =
            inventory ? inventory->FindAmmoEntry(current->definition->ammoType) : nullptr;
        need = std::min(need, ammo ? ammo->owned : 0);
    }
    return need > 0;
}

void WeaponHandler::Reload() {
    ++reloadCalls;
    if (!current || !current->definition) return;
    const WeaponDef& d = *current->definition;
    int32_t need = current->GetUpgradedClipSize(d.clipSize) - current->rounds;
    Inventory::Entry* ammo = nullptr;
    // Only an owner of the player's type draws on the inventory; others fill the clip at no cost.
    // No inventory or no entry counts as 0 rounds.
    if (ownerIsPlayerType) {
        Inventory* inventory = Inventory::GetInstance();
        ammo = inventory ? inventory->FindAmmoEntry(d.ammoType) : nullptr;
        need = std::min(need, ammo ? ammo->owned : 0);
    }
    // Need is negative when more rounds are loaded than the clip holds; they are kept.
    if (need <= 0) return;
    // A non-null ammo entry came from the inventory, so the instance needs no second check.
    if (ammo) Inventory::GetInstance()->UseItem(ammo->item, need);
    current->rounds += need;
}

void WeaponHandler::ReloadOrOutOfAmmo() {
    if (CanReload())
        StartReload();
    else
        OnOutOfAmmo();
}

void WeaponHandler::PlayWeaponSound(const PooledString& label) {
    // A repeated request for the current label does not restart it, so this can be called again
    // while a loop plays. UpdateWeaponSound and StopWeaponSound reset the label so that it can be
    // played anew.
    if (label == currentSoundLabel) return;
    currentSoundLabel = label;
    soundPlayer.SetLabel(label);
    if (IsNoSound(label)) return;
    const Vec3* position = owner ? owner->GetPosition() : nullptr;
    soundPlayer.Play(position ? *position : Vec3{}, 0);
}

void WeaponHandler::UpdateWeaponSound() {
    if (IsNoSound(currentSoundLabel)) return;
    soundPlayer.UpdateFromOwner();
    // Without this reset, a sound that has run out would still count as current and its next
    // request would be ignored.
    if (soundPlayer.AreAllSlotsFree()) currentSoundLabel = PooledString("none");
}

void WeaponHandler::StopWeaponSound(const PooledString& label, int32_t fadeMs) {
    soundPlayer.StopLabel(label, fadeMs);
    if (label == currentSoundLabel) currentSoundLabel = PooledString("none");
}

void WeaponHandler::PlayReloadLoopSound() {
    ++reloadLoopSoundCalls;
    if (current && current->definition) PlayWeaponSound(current->definition->reloadLoopSound);
}

void WeaponHandler::PlayReloadEndSound() {
    ++reloadEndSoundCalls;
    if (!current || !current->definition) return;
    // The fade must come before the end sound starts, or it would stop that one too.
    soundPlayer.StopAll(ReloadEndFadeMs);
    PlayWeaponSound(current->definition->reloadEndSound);
}

// Searches on from the id after the last one given, wrapping round, so a returned id is not reused
// at once. If 5 was last and 6 is taken, the result is 7. The last id itself is tried at the end,
// and -1 means that every id is taken.
int32_t WeaponHandler::AllocateHitId() {
    for (int32_t step = 1; step <= HitIdCount; ++step) {
        const int32_t id = (lastHitIdGiven + step + HitIdCount) % HitIdCount;
        uint32_t& word = hitIdSet[size_t(id / 32)];
        const uint32_t bit = 1u << (id % 32);
        if (word & bit) continue;
        word |= bit;
        lastHitIdGiven = id;
        return id;
    }
    return -1;
}

bool WeaponHandler::IsHitIdTaken(int32_t id) {
    if (id < 0 || id >= HitIdCount) return false;
    return (hitIdSet[size_t(id / 32)] & (1u << (id % 32))) != 0;
}

void WeaponHandler::ResetHitIds() {
    hitIdSet.fill(0);
    // Puts the search back to its start, so the next id given is 0.
    lastHitIdGiven = -1;
}

// Takes an id on first use and returns the same one until it is released. If none was free, hitId
// stays -1 and the next call tries again.
int32_t WeaponHandler::GetHitId() {
    if (hitId < 0) hitId = AllocateHitId();
    return hitId;
}

// An id of -1 stands for the handler's own. A given id may be another holder's, so hitId is
// cleared only when it matches; otherwise the handler would go on using an id already returned.
void WeaponHandler::ReleaseHitId(int32_t id) {
    if (id == -1) {
        id = hitId;
        hitId = -1;
    } else if (id == hitId) {
        hitId = -1;
    }
    ReturnHitId(id);
}

void WeaponHandler::ReturnHitId(int32_t id) {
    // Also covers a release with no id held, where -1 arrives here.
    if (id < 0 || id >= HitIdCount) return;
    // Id 37, for example, is bit 5 of word 1.
    hitIdSet[size_t(id / 32)] &= ~(1u << (id % 32));
}

// True for the player, for the actor the player is riding and for the turret the player controller
// holds, so shots from a mount or turret count as the player's.
bool WeaponHandler::IsOwnedByPlayer() const {
    if (!owner) return false;
    World* world = World::GetInstance();
    Entity* player = world ? world->GetPlayer() : nullptr;
    if (player && owner == player) return true;
    const auto* rider = dynamic_cast<const Actor*>(player);
    if (rider && rider->IsRiding() && rider->ridden == owner) return true;
    const PlayerController* controller = PlayerController::GetInstance();
    return controller && controller->turret && controller->turret == owner;
}
