/*
 * Sets up a character from its definition, gives it collision bodies, a state machine and a
 * controller, and answers for its state, hits and death. InitFromDefinition does the main work in
 * a fixed order: definition, model, bodies, state machine, first state; FinishInit then equips
 * weapons. PlaceSpawned runs both phases for a character created during play and puts it on the
 * ground. Afterwards currentState is the shared centre: controller events change it, and the hit
 * and collision tests read it. Animation changes go through RefreshAnimationTracks, so that the
 * track flags match the clip that is playing.
 */
#include "game/characters/Actor.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/Transform.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/AchievementManager.h"
#include "render/driver/Material.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

#include <cmath>

namespace {

constexpr float ZeroVolumeTolerance = 5e-5f;
constexpr float DefaultCapsuleHalfWidth = 0.4f;
constexpr float LargeCharacterWidth = 1.0f;
constexpr float LargeCharacterStep = 0.6f;
constexpr uint32_t CapsuleCollisionFlags = 0x20000;
constexpr float FullTurn = 6.2831855f;

bool NearZero(const Vec3& v) {
    return std::fabs(v.x) <= ZeroVolumeTolerance && std::fabs(v.y) <= ZeroVolumeTolerance &&
           std::fabs(v.z) <= ZeroVolumeTolerance;
}

// The state machine and first state of a "State" property: one value holding both labels, or
// two values of one label each.
bool ReadStatePair(const Entity& entity, PooledString& machine, PooledString& label) {
    // Function-local, so the name is built on the first call and not during static initialisation.
    static const PooledString stateName("State");
    const EntityProperty* state = entity.FindProperty(stateName);
    if (!state) return false;
    if (state->GetType() == EntityPropertyType::LabelPair) {
        const PropertyPair* value = state->GetPair(0);
        // A pair that lacks either label counts as no state at all.
        if (!value || !value->label[0] || !value->label[1]) return false;
        machine = *value->label[0];
        label = *value->label[1];
        return true;
    }
    return entity.GetStringProperty(stateName, machine, 0) &&
           entity.GetStringProperty(stateName, label, 1);
}

// The index of the named parameter among the material parameters of the technique's first
// pass; -1 when it has none.
int32_t AmbientParameterIndex(const Material* material, const PooledString& name) {
    const Technique* technique = material ? material->GetTechnique() : nullptr;
    const ShaderPass* pass = technique ? technique->GetPass(0) : nullptr;
    const ShaderParameters* parameters = pass ? pass->MaterialParameters() : nullptr;
    if (!parameters) return -1;
    auto it = parameters->uniformIndex.find(name);
    return it == parameters->uniformIndex.end() ? -1 : it->second;
}

const PooledString& PivotDummyName() {
    static const PooledString name("Pivot_Dummy");
    return name;
}

} // namespace

// The actor enters allActors here and leaves it in the destructor, so the list holds it for its
// whole life.
Actor::Actor(const LevelTypeDesc* typeRecord, Kind kind) : Deco(typeRecord), kind(kind) {
    stateSoundPlayer.SetOwner(this);
    allActors.Add(this);
}

Actor::~Actor() {
    // The deco destroys the model outside the model pool: effects following its nodes let go.
    if (EffectManager* effects = EffectManager::GetInstance()) effects->ForgetModel(GetModel());
    // The world was given a plain pointer to capsuleBody, so the body has to leave before the
    // members are destroyed.
    LeaveCollisionWorld();
    // No projectile keeps pointing at a character that is gone.
    RemoveStuckProjectiles();
    DestroyShadowModel();
    allActors.Remove(this);
    // A controller that outlives the character (the player's) lets go of it.
    if (controller && controller != ownController.get()) controller->OnActorDestroyed();
    // ownController is destroyed with the members, after this body has run. With its actor
    // cleared, its destructor skips the call to DetachController on a character already half gone.
    if (ownController) ownController->actor = nullptr;
}

// When the active controller goes, control falls back to the character's own one; when that one
// goes, to none. A controller that is not the active one changes nothing.
void Actor::DetachController(const ActorController* gone) {
    if (controller == gone)
        controller = gone == ownController.get() ? nullptr : ownController.get();
}

// A volume near zero on all axes gives the default width and half the model's height. Otherwise
// the height is reduced by the step, which may itself be raised here for the caller. With gravity
// (0, 0, -1), a y width of 1.2 and a step of 0.3, the step becomes 0.6: a model 2.0 high gets 1.4,
// one 0.5 high gets 1.1.
Vec3 Actor::CapsuleExtents(const Vec3& volumeScale, float modelHeight, const Vec3& gravity,
                           Vec3& step) {
    if (NearZero(volumeScale))
        return {DefaultCapsuleHalfWidth, DefaultCapsuleHalfWidth, 0.5f * modelHeight};
    if (volumeScale.y >= LargeCharacterWidth && step.z < -gravity.z)
        step = {-LargeCharacterStep * gravity.x, -LargeCharacterStep * gravity.y,
                -LargeCharacterStep * gravity.z};
    // A model lower than the step takes the step on top, never a negative height.
    const float s = step.z;
    return {volumeScale.x, volumeScale.y, modelHeight > s ? modelHeight - s : modelHeight + s};
}

// Tries only the link that belongs to the actor's own kind. A missing link is passed over
// silently, while a link to no entity, or to one of the wrong type, is logged; both end in null.
const CharacterDef* Actor::FindLinkedDefinition() {
    struct Link {
        Kind kind;
        const char* name;
        bool (*fits)(const Entity*);
    };
    static const Link links[] = {
        {Kind::Npc, "NPCDef",
         [](const Entity* e) { return dynamic_cast<const NPCDef*>(e) != nullptr; }},
        {Kind::Vehicle, "VehicleDef",
         [](const Entity* e) { return dynamic_cast<const VehicleDef*>(e) != nullptr; }},
        {Kind::Player, "PlayerDef",
         [](const Entity* e) { return dynamic_cast<const PlayerDef*>(e) != nullptr; }},
    };
    LevelScene* scene = LevelScene::GetCurrent();
    for (const Link& link : links) {
        if (link.kind != kind) continue;
        uint32_t id = 0;
        if (!GetLinkProperty(PooledString(link.name), id)) continue;
        Entity* found = scene ? scene->entities.FindById(id) : nullptr;
        // The type test has to come before the static_cast below, which checks nothing itself.
        if (!found || !link.fits(found)) {
            LogErrorPrintf("Actor %u: link %s (%u) names no %s; the actor has no definition",
                           GetId(), link.name, id, link.name);
            continue;
        }
        // Loaded before it is handed back, because InitFromDefinition reads its fields right away.
        found->LoadProperties();
        return static_cast<const CharacterDef*>(found);
    }
    return nullptr;
}

// A rider is where its mount is, so the ridden entity's transform is used while riding. Without a
// transform the reference is bound to a shared constant and not to a temporary.
const Vec3& Actor::GetNodePosition() const {
    const Entity* source = IsRiding() ? ridden : this;
    const Transform* t = source->GetTransform();
    return t ? t->position : Entity::ZeroVector;
}

const Quat& Actor::GetNodeRotation() const {
    const Entity* source = IsRiding() ? ridden : this;
    const Transform* t = source->GetTransform();
    return t ? t->rotation : Entity::IdentityRotation;
}

// The order matters: the bodies measure the model, the hit parts name states, and the first state
// needs the machine. Without a definition the actor gets no damage setup, and takes its machine
// and first state from its own State property.
void Actor::InitFromDefinition(const CharacterDef* given) {
    definition = given ? given : FindLinkedDefinition();
    if (definition) {
        isInvulnerable = definition->isInvulnerable;
        createModelAtLoad = false;
        definition->ApplyToCharacter(*this);
        RollNameTextId();
        InitDamage(definition->GetMaxHealth(), definition->impactMask, this);
    }
    Deco::LoadProperties();
    SetupAimTarget(this);
    if (AnimatedModelInstance* m = GetModel()) {
        m->deferredEvaluation = DecoPoseMode;
        static const PooledString headName("Body_Head_Dummy");
        const ModelDummy* pivot = m->FindDummy(PivotDummyName(), 0);
        const ModelDummy* head = m->FindDummy(headName, 0);
        // These nodes belong to the model, so the pointers hold only as long as that model does.
        pivotNode = pivot ? pivot->node : nullptr;
        headNode = head ? head->node : nullptr;
    }
    animMovesPivot = animHasBarrelTrack = false;
    randomSoundsEnabled = true;
    CreateCollisionBodies();
    CreateShadowModel();

    const Transform* t = GetTransform();
    committedMotion.position = t ? t->position : Vec3{};
    committedMotion.rotation = t ? t->rotation : Quat{};

    // Without a machine the collection is empty and refuses every request.
    PooledString machineName, label;
    if (definition) {
        machineName = definition->stateMachineName;
        label = definition->initialStateLabel;
    } else {
        ReadStatePair(*this, machineName, label);
    }
    const StateDataRegistry* registry = StateDataRegistry::GetInstance();
    const StateMachineData* machine =
        registry && machineName.Length() > 0 ? registry->FindMachine(machineName) : nullptr;
    InitStateMachine(machine);
    // The parts' hit reactions name states of the machine just built.
    if (definition) LoadHitParts(definition->bodyParts);
    // Kept across SetStateByLabel and written back after it, so entering the first state cannot
    // move the character from its place. Only the position is restored, not the rotation.
    const Vec3 position = t ? t->position : Vec3{};
    // With an empty label no state is entered, and currentState stays null as InitStateMachine
    // left it.
    if (label.Length() > 0) SetStateByLabel(label);
    if (Transform* placed = GetTransform()) placed->position = position;

    // The player's type index is known by now, and the handler's owner tells the player apart.
    SetOwner(this);
    burnEffect.InitFromTemplate(GetModel(), definition);
    randomSoundRecord = -1;
    if (AnimatedModelInstance* m = GetModel()) m->screenSizeLod = 1;
}

void Actor::CreateCollisionBodies() {
    const AnimatedModelInstance* m = GetModel();
    float height = DefaultModelHeight;
    if (m) {
        // The bounds are brought up to date first, because the body's height is read from them.
        // Without a model DefaultModelHeight stands.
        const_cast<AnimatedModelInstance*>(m)->UpdateHierarchyAndBounds();
        height = m->boundsMax.z - m->boundsMin.z;
    }
    const Vec3 volume = definition ? definition->collisionVolumeScale : Vec3{};
    // stepOffset is passed by reference and may come back larger for a wide character.
    Vec3 extents = CapsuleExtents(volume, height, gravityDir, stepOffset);
    const Vec3& scale = GetScale();
    // The scale applies after the step has been taken off: a height of 1.4 at scale 2 becomes 2.8.
    extents = {extents.x * scale.x, extents.y * scale.y, extents.z * scale.z};
    const Transform* t = GetTransform();
    const Vec3 position = t ? t->position : Vec3{};
    const Quat rotation = t ? t->rotation : Quat{};
    // A second initialisation replaces the body the world holds.
    LeaveCollisionWorld();
    // Both bodies start with the same box and place, but only capsuleBody is added to the world
    // below. The probe body stays out of it.
    for (std::unique_ptr<CollisionBody>* body : {&capsuleBody, &probeBody}) {
        *body = std::make_unique<CollisionBody>(CollisionBody::KindBox, CapsuleCollisionFlags,
                                                position, rotation, extents);
        (*body)->isStatic = false;
        (*body)->Refresh();
        (*body)->owner = this;
    }
    collisionWorld = CollisionWorld::GetInstance();
    if (collisionWorld) collisionWorld->AddObject(capsuleBody.get());
    groundProbeCache = std::make_unique<CollisionQueryCache>();
    placementCache = std::make_unique<CollisionQueryCache>();
    probeQuery = std::make_unique<CollisionQuery>();
    contactResult = std::make_unique<CollisionResult>();
}

void Actor::LeaveCollisionWorld() {
    // A collision world that went first holds nothing any more.
    CollisionWorld* world = CollisionWorld::GetInstance();
    // The body's own world is compared as well, so a body that was never added, or was added to
    // another world, is not removed from this one.
    if (capsuleBody && world && capsuleBody->world == world) world->RemoveObject(capsuleBody.get());
}

void Actor::RollNameTextId() {
    if (!definition || definition->nameTextIds.empty()) return;
    const auto count = uint32_t(definition->nameTextIds.size());
    // The cast to unsigned comes before the remainder, so a negative random number cannot give a
    // negative index. With three ids, a roll of 7 picks index 1.
    nameTextId = definition->nameTextIds[uint32_t(RandomNext()) % count];
}

void Actor::CreateDefinitionModel(const PooledString& name) {
    // An existing model is kept, and the name is then ignored.
    if (!GetModel()) CreateModel(name);
}

void Actor::FinishInit() {
    Deco::FinishInit();
    if (definition) definition->EquipWeapons(*this);
    // Emptied first, so a second call does not append to the old list. Each material adds one
    // entry, -1 where the parameter is missing, so the list's index equals the material's index.
    ambientParamIds.clear();
    static const PooledString ambient("fv_Ambi_RGB");
    if (const AnimatedModelInstance* m = GetModel())
        for (uint32_t i = 0; i < m->GetMaterialCount(); ++i)
            ambientParamIds.push_back(AmbientParameterIndex(m->GetMaterial(i), ambient));
}

// Both initialisation phases come before the placing. The position is read back after
// PlaceOnGround, so the random turn about the z axis keeps whatever height that call chose.
// ResetMotion comes last, once the final transform is set. GetPosition is dereferenced unchecked,
// so the character must have a transform by then.
void Actor::PlaceSpawned(const PooledString& baseName, const CharacterDef* given,
                         const Vec3& point) {
    SetUniqueName(spawnName, baseName);
    InitSpawnedDefinition(given);
    FinishInit();
    PlaceOnGround(point);
    Quat heading;
    QuaternionFromEuler(heading, 0.0f, 0.0f, RandomFloat(0.0f, FullTurn));
    SetTransform(*GetPosition(), heading, GetScale());
    ResetMotion();
}

void Actor::SetEnabled(bool on) {
    Deco::SetEnabled(on);
    // Asks for the resulting state instead of relying on the argument, so the registrations follow
    // what the deco really holds.
    if (IsEnabled()) {
        RegisterAimTarget();
        RegisterReceiver();
    } else {
        UnregisterAimTarget();
        UnregisterReceiver();
    }
}

// Hiding withdraws the aim target but, unlike disabling, leaves the damage receiver's registration
// alone.
void Actor::SetHidden(bool hidden) {
    Deco::SetHidden(hidden);
    SetWeaponsHidden(IsHidden());
    if (IsHidden())
        UnregisterAimTarget();
    else
        RegisterAimTarget();
}

// Has to run after each change of animation, since both flags describe the current clip. A
// negative track index means that the clip has no such track; without a model or a clip both flags
// are false.
void Actor::RefreshAnimationTracks() {
    const AnimatedModelInstance* m = GetModel();
    const AnimationSource* animation = m ? m->GetAnimation() : nullptr;
    static const PooledString barrel("Barrel_Dummy");
    animMovesPivot = pivotNode && animation && animation->FindTrack(PivotDummyName()) >= 0;
    animHasBarrelTrack = animation && animation->FindTrack(barrel) >= 0;
}

void Actor::PlayAnimation(const PooledString& name, bool loop) {
    Deco::PlayAnimation(name, loop);
    RefreshAnimationTracks();
}

// Drops any current state, so a state has to be set afterwards. A controller already attached is
// kept; otherwise the new ActorController enters itself in the actor's controller field from its
// constructor.
void Actor::InitStateMachine(const StateMachineData* machine) {
    stateCollection = ActorStateCollection::GetOrCreate(machine);
    stateCollections.assign(1, stateCollection);
    collectionIndex = 0;
    stateIndex = -1;
    currentState = nullptr;
    if (!controller) ownController = std::make_unique<ActorController>(this);
}

// An index of -1 means the current state and must be tested first, or the range check would reject
// it as negative. Other indices outside the collection give null.
ActorStateDef* Actor::GetStateDef(int32_t index) const {
    if (index == -1) return currentState;
    if (!stateCollection || collectionIndex < 0 || index < 0 ||
        index >= stateCollection->GetStateCount())
        return nullptr;
    return stateCollection->GetState(index);
}

// The event is judged at the animation player's present time, or at 0 without a player, so time
// windows that start later do not match then.
bool Actor::TriggerControllerEvent(int32_t event) {
    if (!controller) return false;
    const AnimationPlayer* player = GetAnimationPlayer();
    return controller->HandleTimedEvent(event, player ? player->time : 0) != 0;
}

bool Actor::IsClipDriven() const {
    const EntityClipBinding* binding = GetClipBinding();
    return binding && binding->clip && (GetFlags() & FlagClipPlaying) != 0;
}

AnimationPlayer* Actor::GetAnimationPlayer() {
    AnimatedModelInstance* model = GetModel();
    return model ? model->player.get() : nullptr;
}

void Actor::PlayStateAnimation(const PooledString& name, bool fade, int32_t fadeMs, bool loops) {
    // Noted even when the missing model or cache ends the call before anything plays.
    animationName = name;
    AnimatedModelInstance* model = GetModel();
    AnimationCache* cache = AnimationCache::GetInstance();
    if (!model || !cache) return;
    model->fadeEnabled = fade ? 1 : 0;
    model->SetAnimation(cache->GetAnimation(name), fadeMs, true);
    AnimationPlayer* player = model->EnsurePlayer();
    // The player may be left over from an earlier clip, so its finished mark is cleared along with
    // setting the new looping mode.
    player->finished = false;
    player->looping = loops;
    RefreshAnimationTracks();
}

// Both stages are reached in one call, so a character killed this way is dying and dead at once.
// Stage 1 is skipped if it was already dying.
void Actor::StartDeathSequence() {
    deathTimerMs = DeathTimerMs;
    if (!dying) SetDeathStage(1);
    SetDeathStage(2);
}

// The stages add up: reaching 2 leaves dying set. Other numbers change nothing.
void Actor::SetDeathStage(int32_t stage) {
    if (stage == 1) dying = true;
    if (stage == 2) dead = true;
    if (stage == 3) deathStage3 = true;
}

bool Actor::StateFlagBit6() const {
    return currentState && (currentState->flags & 0x40) != 0;
}
bool Actor::StateFlagBit5() const {
    return currentState && (currentState->flags & 0x20) != 0;
}
bool Actor::StateFlagBit4() const {
    return currentState && (currentState->flags & 0x10) != 0;
}

uint32_t Actor::CharacterCollisionBit() const {
    if (kind == Kind::Vehicle) return 0x2000;
    if (kind == Kind::Npc) return 0x8000;
    // Each kind that is neither vehicle nor NPC gets this bit, the player included.
    return 0x4000;
}

bool Actor::IgnoresCollisionWith(uint32_t objectCollisionFlags) const {
    // The object's flags list the kinds it stops. Flags of 0x6000 contain 0x2000 and 0x4000, so a
    // vehicle collides with it, while an NPC with 0x8000 passes.
    return (objectCollisionFlags & CharacterCollisionBit()) == 0;
}

void Actor::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    // Until the character classes react to their hits, a killing hit starts the death.
    if (ApplyDamage(attacker, damage, false, weapon) != 1 || dying || dead) return;
    ReportKillByPlayer(attacker, weapon);
    Die(DieBySequence);
}

// Only a player's kill of something other than a player is reported. An attacker that is no Actor,
// or is null, fails the cast and ends the call; a null weapon is allowed and reported as no
// definition.
void Actor::ReportKillByPlayer(const Entity* attacker, const WeaponInstance* weapon) const {
    const auto* killer = dynamic_cast<const Actor*>(attacker);
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements || !killer || killer->GetKind() != Kind::Player || kind == Kind::Player)
        return;
    achievements->OnKill(weapon ? weapon->definition : nullptr, definition, killer->IsRiding());
}

// Two cases refuse each hit before the receiver's own rule is asked: a running clip, and the
// navigation action 63, which IsSolidForCharacters leaves out too.
bool Actor::CanBeHitBy(int32_t hitId) const {
    if (IsClipDriven()) return false;
    if (currentState && currentState->stateType == ActorStateDef::Navigation &&
        currentState->action == 63)
        return false;
    return DamageReceiver::CanBeHitBy(hitId);
}

bool Actor::IsSolidForCharacters() const {
    if (dying || dead || !IsEnabled() || (GetFlags() & FlagHidden) != 0 || !IsAvailable())
        return false;
    const ActorStateDef* s = currentState;
    // Cover is decided before riding and before the other state types: only cover actions 6 to 13
    // are solid, so action 5 or a missing state lets others through. Outside cover, a character
    // without a state is solid.
    if (coverSource && moveMode == ModeCover)
        return s && s->stateType == ActorStateDef::Cover && s->action >= 6 && s->action <= 13;
    if (IsRiding()) return false;
    if (!s) return true;
    if (s->stateType == ActorStateDef::Uncontrolled) return s->action != 25;
    if (s->stateType == ActorStateDef::Navigation) return s->action != 63;
    return true;
}
