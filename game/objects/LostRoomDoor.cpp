/*
 * Runs a door's cinematic as a state machine: LoadProperties resolves the linked objects,
 * SetDoorState stores a state and runs its Enter step, and Update moves on once that step is over.
 * Opening leads to Inside, which Update does not leave by itself: the registry does so through
 * SetDoorState. Closing leads to SteppingOut and, one Update later, to Idle. From Opening on, the
 * player's model root hangs on the door model's stand node, until EnterSteppingOut turns that
 * node's pose into the player's own transform. Cinematic mode, fade and menu are reached through
 * gameHooks.
 */
#include "game/objects/LostRoomDoor.h"

#include "engine/core/Log.h"
#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/SceneNode.h"
#include "world/Deco.h"
#include "world/EntityParentLink.h"
#include "world/World.h"

namespace {

const PooledString& EmptyAnimation() {
    static const PooledString empty("");
    return empty;
}

const PooledString& StandNodeName() {
    static const PooledString name("MC_Dummy");
    return name;
}

// Whether the model has an animation player at the end of its animation.
bool ModelFinished(const AnimatedModelInstance* model) {
    return model && model->player && model->player->finished;
}

// Opening and closing switch the cinematic on with (true, false, false); EnterSteppingOut is the
// matching switch-off, so a sequence that never gets there leaves it on.
void SetCinematic(bool on, bool skippable, bool noFastForward) {
    if (LostRoomDoor::gameHooks.setCinematic)
        LostRoomDoor::gameHooks.setCinematic(on, skippable, noFastForward);
}

// Started on opening and on stepping out; no state waits for the fade, as the sequence advances on
// the animations alone.
void StartFadeIn() {
    if (LostRoomDoor::gameHooks.startFade)
        LostRoomDoor::gameHooks.startFade(LostRoomDoor::FadeIn, LostRoomDoor::FadeMs,
                                          LostRoomDoor::FadeStrength);
}

} // namespace

// The registry keeps plain pointers to its doors, so a door has to take itself out before its
// memory goes. With no current registry there is no list to leave.
LostRoomDoor::~LostRoomDoor() {
    if (hooks) hooks->Clear();
    if (LostRoomRegistry* registry = LostRoomRegistry::GetInstance()) registry->Forget(this);
}

ModelInstance* LostRoomDoor::GetModelInstance() const {
    return doorDeco ? doorDeco->GetModelInstance() : nullptr;
}

const PooledString* LostRoomDoor::GetTypeName() const {
    static const PooledString name("LostRoomDoor");
    return &name;
}

void LostRoomDoor::LoadProperties() {
    WorldObject::LoadProperties();
    InteractionComponent::Init(this, true);

    static const PooledString doorIdKey("DoorId"), doorDecoKey("DoorDeco"), roomDecoKey("RoomDeco"),
        definitionKey("LostRoomDoorDef");
    World* world = World::GetInstance();
    // Stays null when the world has no player or the player is no Actor; Update then does nothing
    // beyond the base update, and SetDoorState only stores the state.
    player = world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
    // Resolves a link property to its object: a missing world, a missing property or the id 0 all
    // give null, so each caller has just one case to handle.
    auto linked = [&](const PooledString& key) -> Entity* {
        uint32_t id = 0;
        return world && GetLinkProperty(key, id) && id != 0 ? world->entities.FindById(id)
                                                            : nullptr;
    };

    // Uses the same lookup as LostRoomRegistry::Refresh, so a door and the entry made from the
    // same id entity get equal ids. Without the link the id is -1, which SetVisited ignores.
    const Entity* idEntity = linked(doorIdKey);
    doorId = idEntity ? LostRoomRegistry::DoorIdOf(*idEntity) : -1;

    Entity* decoObject = linked(doorDecoKey);
    doorDeco = dynamic_cast<Deco*>(decoObject);
    if (!doorDeco)
        LogPrintf("LostRoomDoor %d: DoorDeco is no deco; the door has no model", int(GetId()));
    roomDeco = linked(roomDecoKey);

    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);

    if (const Entity* definition = linked(definitionKey))
        ReadDefinition(*definition);
    else
        LogPrintf("LostRoomDoor %d: LostRoomDoorDef names no definition", int(GetId()));

    cameraSet = false;
    doorState = Idle;
    SetUpdating(true);
}

void LostRoomDoor::ReadDefinition(const Entity& definition) {
    static const PooledString openKey("DoorDecoAnimationOpen"), closeKey("DoorDecoAnimationClose"),
        idleKey("DoorDecoAnimationIdle"), playerOpenKey("PlayerOpenAnimation"),
        playerIdleKey("PlayerIdleAnimation"), playerCloseKey("PlayerCloseAnimation"),
        cameraKey("Camera");
    definition.GetStringProperty(openKey, doorDecoAnimationOpen);
    definition.GetStringProperty(closeKey, doorDecoAnimationClose);
    definition.GetStringProperty(idleKey, doorDecoAnimationIdle);
    definition.GetStringProperty(playerOpenKey, playerOpenAnimation);
    definition.GetStringProperty(playerIdleKey, playerIdleAnimation);
    definition.GetStringProperty(playerCloseKey, playerCloseAnimation);
    int32_t cameraId = 0;
    definition.GetIntProperty(cameraKey, cameraId);
    World* world = World::GetInstance();
    // The sign is tested before the cast: an id of -1 would otherwise be looked up as 4294967295.
    Entity* camera = world && cameraId > 0 ? world->entities.FindById(uint32_t(cameraId)) : nullptr;
    doorCamera = dynamic_cast<Camera*>(camera);
    if (!doorCamera)
        LogPrintf("LostRoomDoor %d: Camera %d is no camera object; the view stays as it is",
                  int(GetId()), int(cameraId));
}

void LostRoomDoor::Update(uint32_t elapsedMs) {
    WorldObject::Update(elapsedMs);
    if (!player) return;
    switch (doorState) {
    case Idle:
        InteractionComponent::Update();
        break;
    case Opening:
    case Closing:
        // The camera is switched in the first Update after the Enter step, not in the step itself,
        // which only resets cameraSet.
        if (!cameraSet) SwitchCamera();
        // Opening ends in Inside and Closing in SteppingOut. The argument is worked out before
        // SetDoorState overwrites doorState.
        if (AnimationsFinished()) SetDoorState(doorState == Opening ? Inside : SteppingOut);
        break;
    case SteppingOut:
        // The switch has already chosen its case when Closing sets SteppingOut, so Idle follows in
        // the next Update and the door cannot be used again in the step that lets the player out.
        SetDoorState(Idle);
        break;
    default:
        break;
    }
}

void LostRoomDoor::SwitchCamera() {
    // Set before the camera test, so a door without a camera does not come back here every step.
    cameraSet = true;
    if (!doorCamera) return;
    static const PooledString cameraNodeName("Camera_Dummy");
    SceneNode* node = doorDeco ? doorDeco->FindNode(cameraNodeName) : nullptr;
    doorCamera->settings.SetDummyNode(node, doorDeco);
    if (CameraManager* cameras = CameraManager::GetInstance())
        cameras->SetCamera(&doorCamera->settings, -1, 1.0f, -1, false);
}

bool LostRoomDoor::AnimationsFinished() const {
    // A door without an animation to play (no deco, a deco without a model, or no animation of
    // the definition for this step) has nothing to wait for; a player without a model never
    // finishes, as a player always has one.
    const AnimatedModelInstance* doorModel = doorDeco ? doorDeco->GetModel() : nullptr;
    // Only meaningful in Opening and Closing, the two states in which Update asks: anything but
    // Opening is taken as closing.
    const PooledString& doorAnimation =
        doorState == Opening ? doorDecoAnimationOpen : doorDecoAnimationClose;
    const bool doorDone = !doorModel || *doorAnimation.c_str() == '\0' || ModelFinished(doorModel);
    // The player's own step ends the state its animation finished, clearing the model's flag in
    // the same step: the step keeps what it saw.
    const auto* stepped = dynamic_cast<const Player*>(player);
    return doorDone && (ModelFinished(player->GetModel()) || (stepped && stepped->animFinished));
}

SceneNode* LostRoomDoor::StandNode() const {
    return doorDeco ? doorDeco->FindNode(StandNodeName()) : nullptr;
}

// The state is not compared with the present one, so setting the same state again repeats its
// Enter step. The Enter steps use the player unchecked and rely on the null test here; call them
// through this method only.
void LostRoomDoor::SetDoorState(int32_t state) {
    // Tested before the store, so doorState always holds one of the enum's values and a rejected
    // call leaves the running sequence alone.
    if (state < Idle || state > SteppingOut) return;
    doorState = state;
    // Every sequence step moves the player: without one there is nothing to do.
    if (!player) return;
    switch (state) {
    case Idle:
        EnterIdle();
        break;
    case Opening:
        EnterOpening();
        break;
    case Inside:
        EnterInside();
        break;
    case Closing:
        EnterClosing();
        break;
    case SteppingOut:
        EnterSteppingOut();
        break;
    }
}

// Undoes what the sequence did to the door: it can be used again, its deco goes back to the
// animation noted at the start of the last opening or closing, and the room behind is hidden.
void LostRoomDoor::EnterIdle() {
    SetActiveInteraction(this);
    if (doorDeco) {
        doorDeco->PlayAnimation(EmptyAnimation(), true);
        doorDeco->PlayAnimation(savedDecoAnimation, true);
    }
    if (roomDeco) roomDeco->SetHidden(true);
}

void LostRoomDoor::EnterOpening() {
    // Makes this the registry's current door before the menu opens in Inside; TravelTo and
    // LeaveThroughCurrent both work from it.
    if (LostRoomRegistry* registry = LostRoomRegistry::GetInstance()) registry->MarkVisited(this);
    if (hooks) hooks->Fire(OnInteractEvent);
    if (roomDeco) roomDeco->SetHidden(false);
    SetCinematic(true, false, false);
    cameraSet = false;
    // Takes the door off offer while the sequence runs; EnterIdle offers it again.
    SetActiveInteraction(nullptr);
    if (doorDeco) {
        // Read before the opening animation starts, or the opening animation itself would be saved
        // and EnterIdle would play it on the idle door.
        savedDecoAnimation = doorDeco->GetAnimationName();
        // Opening and closing animations are played with false, since AnimationsFinished waits for
        // their end; the idle ones are played with true.
        doorDeco->PlayAnimation(doorDecoAnimationOpen, false);
    }
    player->PlayAnimation(EmptyAnimation(), false);
    player->PlayAnimation(playerOpenAnimation, false);
    StartFadeIn();
    HangPlayerOnDoor();
}

void LostRoomDoor::EnterInside() {
    if (doorDeco) doorDeco->PlayAnimation(doorDecoAnimationIdle, true);
    if (gameHooks.openFastTravelMenu) gameHooks.openFastTravelMenu();
    player->PlayAnimation(playerIdleAnimation, true);
}

// Can be entered on a door that was never opened, when the player picks another door in the menu.
// It therefore shows the room, switches the cinematic on and resets cameraSet itself instead of
// relying on EnterOpening.
void LostRoomDoor::EnterClosing() {
    if (roomDeco) roomDeco->SetHidden(false);
    if (hooks) hooks->Fire(OnEnterEvent);
    SetCinematic(true, false, false);
    cameraSet = false;
    if (doorDeco) {
        savedDecoAnimation = doorDeco->GetAnimationName();
        doorDeco->PlayAnimation(doorDecoAnimationClose, false);
    }
    player->PlayAnimation(EmptyAnimation(), false);
    player->PlayAnimation(playerCloseAnimation, false);
    // After a travel the model root may still hang on the stand node of the door the player went
    // in by; it is freed before being hung on this one.
    if (AnimatedModelInstance* model = player->GetModel())
        if (SceneNode* root = model->GetNode(0)) root->AttachTo(nullptr);
    HangPlayerOnDoor();
}

// Both the player and the model root are set to zero position and identity rotation, so the pose
// comes from the stand node alone; any offset left in either would shift the player against the
// door. Without a stand node the root is attached to nothing.
void LostRoomDoor::HangPlayerOnDoor() {
    // SetTransform places the attachment of an attached player and the world transform of a
    // free one; the children follow.
    player->SetTransform(ZeroVector, IdentityRotation, player->GetScale());
    AnimatedModelInstance* model = player->GetModel();
    SceneNode* root = model ? model->GetNode(0) : nullptr;
    if (!root) return;
    root->SetPositionRotation(ZeroVector, IdentityRotation);
    root->AttachTo(StandNode());
}

void LostRoomDoor::EnterSteppingOut() {
    Vec3 position = ZeroVector;
    Quat rotation = IdentityRotation;
    if (SceneNode* stand = StandNode()) {
        // Elements 12 to 14 of the world matrix hold the translation. The pose is taken in world
        // space because the player stands free of the door from here on.
        const float* m = stand->worldMatrix.m;
        position = {m[12], m[13], m[14]};
        rotation = stand->GetWorldRotation();
    } else {
        // Without the node the player gets up where the door model stands (the door itself
        // without a model).
        const Entity& place = doorDeco ? static_cast<const Entity&>(*doorDeco) : *this;
        if (const Vec3* p = place.GetPosition()) position = *p;
        if (const Quat* q = place.GetRotation()) rotation = *q;
    }
    player->SetTransform(position, rotation, player->GetScale());
    Trigger::ReferencePoint = position;
    // The root leaves the door's node, so the model no longer follows the door and goes by the
    // transform just set.
    if (AnimatedModelInstance* model = player->GetModel())
        if (SceneNode* root = model->GetNode(0)) root->AttachTo(nullptr);
    SetCinematic(false, true, false);
    StartFadeIn();
}
