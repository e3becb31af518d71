/*
 * Runs a camp fire and the rest sequence as a state machine. SetRestState does the work of
 * entering a state and Update polls for the way out of it, so the sequence advances over several
 * steps. Neither Interact nor Update enters the passing states; these come from a caller of
 * SetRestState. The registry's current campsite decides who ends the sequence, so a rest begun at
 * one campsite can end with the player rising at another.
 */
#include "game/objects/Campsite.h"

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LensFlare.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/SceneNode.h"
#include "world/Deco.h"
#include "world/LevelScene.h"
#include "world/World.h"

namespace {

const PooledString& FireNodeName() {
    static const PooledString name("Campsite_Fire_Dummy");
    return name;
}
const PooledString& SeatNodeName() {
    static const PooledString name("MC_Dummy");
    return name;
}
const PooledString& CameraNodeName() {
    static const PooledString name("Camera_Dummy");
    return name;
}

Entity* FindEntity(uint32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    // Id 0 is taken as no object, without a lookup.
    return scene && id != 0 ? scene->entities.FindById(id) : nullptr;
}

// The object the record's link of that name (compared without case) points at, or null.
Entity* LinkedEntity(const Entity& record, const char* key) {
    uint32_t id = 0;
    return record.GetLinkProperty(PooledString(key), id) ? FindEntity(id) : nullptr;
}

Vec3 NodePosition(const SceneNode& node) {
    // The translation of a row-vector matrix lies in its last row, elements 12 to 14.
    const float* m = node.worldMatrix.m;
    return {m[12], m[13], m[14]};
}

bool IsDay() {
    const LensFlare* flare = LensFlare::GetInstance();
    // Without a lens flare it counts as day, so UpdateFire picks the day effect.
    return !flare || flare->IsDay();
}

void StartFade(int32_t kind) {
    if (Campsite::gameHooks.startFade)
        Campsite::gameHooks.startFade(kind, Campsite::FadeMs, Campsite::FadeStrength);
}

void SetCinematic(bool on, bool skippable, bool noFastForward) {
    if (Campsite::gameHooks.setCinematic)
        Campsite::gameHooks.setCinematic(on, skippable, noFastForward);
}

void DismountPlayer(const Actor* player) {
    if (!player || !player->IsRiding()) return;
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->DismountAndReset(false);
}

SceneNode* ModelRoot(const Deco* deco) {
    AnimatedModelInstance* model = deco ? deco->GetModel() : nullptr;
    return model ? model->GetNode(0) : nullptr;
}

} // namespace

Campsite::~Campsite() {
    StopFire();
    // Cleared only when it points here, so destroying some other campsite leaves the current one
    // alone.
    if (CampsiteRegistry* registry = CampsiteRegistry::GetInstance();
        registry && registry->current == this)
        registry->current = nullptr;
    if (gameHooks.campsiteGone) gameHooks.campsiteGone(this);
}

const PooledString* Campsite::GetTypeName() const {
    static const PooledString name("Campsite");
    return &name;
}

ModelInstance* Campsite::GetModelInstance() const {
    return campDeco ? campDeco->GetModelInstance() : nullptr;
}

// Refreshes the player field as well as returning it. Code that then uses the field directly, as
// SitDown and GetUp do, must call this first, or the field may hold a player that is gone.
Entity* Campsite::LivePlayer() {
    World* world = World::GetInstance();
    player = world ? world->GetPlayer() : nullptr;
    return player;
}

Actor* Campsite::PlayerActor() {
    return dynamic_cast<Actor*>(LivePlayer());
}

void Campsite::LoadProperties() {
    WorldObject::LoadProperties();
    InteractionComponent::Init(this, true);
    World* world = World::GetInstance();
    LivePlayer();
    campDeco = dynamic_cast<Deco*>(LinkedEntity(*this, "Deco"));
    const Entity* idEntity = LinkedEntity(*this, "campGlobalId");
    globalId = CampsiteGlobalIdOf(idEntity);
    const Entity* def = LinkedEntity(*this, "CampsiteDef");
    // A missing link is only logged and loading goes on, so the later uses of campDeco test it for
    // null.
    if (!campDeco || !idEntity || !def)
        LogPrintf("Campsite %d: a Deco, campGlobalId or CampsiteDef link names no object",
                  int(GetId()));
    if (def) {
        def->GetStringProperty(PooledString("DecoAnimationStart"), decoAnimationStart);
        def->GetStringProperty(PooledString("DecoAnimationIdle"), decoAnimationIdle);
        def->GetStringProperty(PooledString("PlayerStartAnimation"), playerStartAnimation);
        def->GetStringProperty(PooledString("PlayerIdleAnimation"), playerIdleAnimation);
        def->GetStringProperty(PooledString("PlayerEndAnimation"), playerEndAnimation);
        dayEffect = dynamic_cast<const Effect*>(LinkedEntity(*def, "DayEffect"));
        nightEffect = dynamic_cast<const Effect*>(LinkedEntity(*def, "NightEffect"));
        int32_t cameraId = 0;
        def->GetIntProperty(PooledString("IntroCamera"), cameraId);
        introCamera = dynamic_cast<Camera*>(FindEntity(uint32_t(cameraId)));
        if (!introCamera)
            LogPrintf("Campsite %d: IntroCamera %d is no camera; no camera is switched on rising",
                      int(GetId()), int(cameraId));
    }
    // Set directly, since SetRestState would also play the deco's saved animation and, at the
    // registry's current campsite, fade the screen.
    restState = Idle;
    if (world) world->SetInUpdateList(this, true);
}

void Campsite::Update(uint32_t elapsedMs) {
    WorldObject::Update(elapsedMs);
    // Without a player both the fire and the sequence stand still.
    if (!LivePlayer()) return;
    switch (restState) {
    case Idle:
        // A disabled campsite's fire stays out, whatever steps it.
        if (IsEnabled()) UpdateFire();
        InteractionComponent::Update();
        break;
    case SittingDown:
        if (!menuOpened) {
            if (gameHooks.openCampsiteMenu) gameHooks.openCampsiteMenu(this);
            menuOpened = true;
        }
        SetRestState(Resting);
        break;
    case Resting:
        // The menu was closed without a choice.
        if (gameHooks.getHudMode && gameHooks.getHudMode() == HudPlaying &&
            gameHooks.openCampsiteMenu)
            gameHooks.openCampsiteMenu(this);
        break;
    case PassingToNight:
    case PassingToDay:
        // An unset hook counts as a finished fade, so the sequence cannot hang here. Day and night
        // change only once the fade-out is over.
        if (gameHooks.isFadeFinished && !gameHooks.isFadeFinished()) break;
        if (LensFlare* flare = LensFlare::GetInstance())
            flare->SetDaytime(restState == PassingToDay);
        StartFade(FadeIn);
        // This may end at another campsite: SetRestState passes GettingUp on to the registry's
        // current one, whose own Update then finishes the sequence.
        SetRestState(GettingUp);
        break;
    case GettingUp:
        // Getting up lasts until this next Update. By then GetUp has set the checkpoint, so the
        // save is asked for after it.
        SetRestState(Idle);
        if (gameHooks.requestSave) gameHooks.requestSave();
        break;
    default:
        break;
    }
}

void Campsite::UpdateFire() {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return;
    const bool day = IsDay();
    // References to the two slots let one path serve both times of day. At nightfall playing is
    // the empty night slot and other the burning day effect: the day effect is removed and its
    // slot cleared, then the night one is spawned.
    EffectSlot*& playing = day ? dayEffectInstance : nightEffectInstance;
    EffectSlot*& other = day ? nightEffectInstance : dayEffectInstance;
    const Effect* wanted = day ? dayEffect : nightEffect;
    if (playing) return;
    if (other) {
        effects->Remove(other);
        other = nullptr;
    }
    if (!wanted) return;
    // Spawned at the origin and then moved; without the deco or its fire node it is not moved. A
    // null result is tried again on the next idle step.
    playing = effects->SpawnAtOrigin(*wanted);
    const SceneNode* fire = campDeco ? campDeco->FindNode(FireNodeName()) : nullptr;
    if (playing && fire) effects->SetPosition(playing, NodePosition(*fire));
}

// Both slots are cleared even without an effect manager. UpdateFire spawns only into an empty
// slot, so this is what lets the fire be lit again.
void Campsite::StopFire() {
    EffectManager* effects = EffectManager::GetInstance();
    if (effects) {
        effects->Remove(dayEffectInstance);
        effects->Remove(nightEffectInstance);
    }
    dayEffectInstance = nullptr;
    nightEffectInstance = nullptr;
}

void Campsite::SetEnabled(bool enable) {
    WorldObject::SetEnabled(enable);
    if (!enable) StopFire();
}

void Campsite::Interact() {
    // Done before the state change, because SitDown then moves the player and hangs the model on
    // the seat.
    DismountPlayer(PlayerActor());
    if (World* world = World::GetInstance()) {
        world->HideVehicles();
        world->HideCharacters();
    }
    SetCinematic(true, false, false);
    SetRestState(SittingDown);
}

void Campsite::SetRestState(int32_t state) {
    if (state < Idle || state > GettingUp) return;
    // Stored before the entry work, so that a nested call, as under GettingUp, has the last word.
    restState = state;
    CampsiteRegistry* registry = CampsiteRegistry::GetInstance();
    Actor* actor = PlayerActor();
    switch (state) {
    case Idle:
        // Only the current campsite leaves cinematic mode and fades in. One that handed the rise
        // over is no longer current, so it leaves both to its successor.
        if (registry && registry->current == this) {
            SetCinematic(false, true, false);
            SetActiveInteraction(this);
            StartFade(FadeIn);
        }
        if (campDeco) campDeco->PlayAnimation(savedDecoAnimation, true);
        break;
    case SittingDown:
        // Makes this campsite current, which the Idle and GettingUp branches test for.
        if (registry) registry->MarkVisited(this);
        menuOpened = false;
        SetActiveInteraction(nullptr);
        SitDown();
        break;
    case Resting:
        if (campDeco) campDeco->PlayAnimation(decoAnimationIdle, true);
        if (actor) actor->PlayAnimation(playerIdleAnimation, true);
        break;
    case PassingToNight:
    case PassingToDay:
        // Cinematic mode that is already on keeps its flags, so after Interact it stays
        // unskippable. An unset isCinematic counts as off.
        if (!(gameHooks.isCinematic && gameHooks.isCinematic())) SetCinematic(true, true, true);
        StartFade(FadeOut);
        break;
    case GettingUp:
        // Nobody rested anywhere since the load (a checkpoint placement): rise here.
        if (registry && !registry->current) registry->MarkVisited(this);
        // The current campsite cannot be null here, as the line above has filled it in. This
        // campsite goes back to Idle first and then the target rises; being current itself, the
        // target goes straight to GetUp, so the rise is handed over once.
        if (registry && registry->current != this) {
            Campsite* target = registry->current;
            SetRestState(Idle);
            target->SetRestState(GettingUp);
            return;
        }
        GetUp();
        break;
    default:
        break;
    }
}

void Campsite::SitDown() {
    Actor* actor = PlayerActor();
    if (campDeco) {
        // Taken before the start animation replaces it; entering Idle plays it again.
        savedDecoAnimation = campDeco->GetAnimationName();
        campDeco->PlayAnimation(decoAnimationStart, false);
    }
    if (actor) {
        actor->PlayAnimation(PooledString(), false);
        actor->PlayAnimation(playerStartAnimation, false);
    }
    StartFade(FadeIn);
    if (!LivePlayer()) return;
    // Player and model root are both zeroed because the root hangs on the seat node from here on,
    // and the node supplies the placement. The scale is kept. GetUp undoes this by placing the
    // player in the world and detaching the root.
    player->SetTransform(Entity::ZeroVector, Entity::IdentityRotation, player->GetScale());
    if (SceneNode* root = ModelRoot(actor)) {
        root->SetPositionRotation(Entity::ZeroVector, Entity::IdentityRotation);
        root->AttachTo(campDeco ? campDeco->FindNode(SeatNodeName()) : nullptr);
    }
}

void Campsite::GetUp() {
    Actor* actor = PlayerActor();
    DismountPlayer(actor);
    FireEvent(OnEnterEvent);
    if (actor) actor->PlayAnimation(playerEndAnimation, false);
    SetCinematic(true, true, true);
    if (LivePlayer() && campDeco) {
        // Without the seat node the player rises where the deco stands.
        Vec3 position = campDeco->GetPosition() ? *campDeco->GetPosition() : Entity::ZeroVector;
        Quat rotation =
            campDeco->GetRotation() ? *campDeco->GetRotation() : Entity::IdentityRotation;
        if (SceneNode* seat = campDeco->FindNode(SeatNodeName())) {
            // Brought up to date before its matrix is read, or the player could rise at a stale
            // place.
            seat->RefreshWorldMatrix();
            position = NodePosition(*seat);
            QuaternionFromMatrix(rotation, seat->worldMatrix);
        }
        player->SetTransform(position, rotation, player->GetScale());
        if (SceneNode* root = ModelRoot(actor)) root->AttachTo(nullptr);
        Trigger::ReferencePoint = position;
    }
    if (introCamera) {
        // Without the camera node the camera keeps its own transform.
        if (SceneNode* mount = campDeco ? campDeco->FindNode(CameraNodeName()) : nullptr)
            introCamera->settings.SetDummyNode(mount, campDeco);
        // A blend time of -1 is not above 0, so SetCamera cuts to the intro camera instead of
        // blending.
        if (CameraManager* cameras = CameraManager::GetInstance())
            cameras->SetCamera(&introCamera->settings, -1, 1.0f, -1, false);
    }
    if (World* world = World::GetInstance()) world->SetCurrentCheckpoint(this);
    if (actor) actor->PlayAnimation(playerEndAnimation, false);
}
