#pragma once
// A door to the lost room (type "LostRoomDoor"), a stop of the level's fast-travel network. Using
// it opens the door in a cinematic: the player steps in, the room behind shows through the
// door's camera and the fast-travel menu opens. The menu closes the same door or another one
// (SetDoorState 3 there), and the player steps out at that door's "MC_Dummy" node. The door's
// sequence state is not saved: every door is idle after a load.
//
// A door whose door model is no deco, whose definition is missing or whose "Camera" is no camera
// object is logged once and runs its sequence without what it lacks: no animation of a missing
// door model (it counts as finished), no camera switch, and the player placed at the door
// model's position when the model has no "MC_Dummy".
#include "engine/core/PooledString.h"
#include "game/objects/InteractionComponent.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>

class Actor;
class Camera;
class Deco;
class EntityScriptHooks;
class SceneNode;

// What the gameplay state above provides to the door's sequence. Unset hooks do nothing.
struct LostRoomGameHooks {
    void (*setCinematic)(bool on, bool skippable, bool noFastForward) = nullptr;
    void (*startFade)(int32_t kind, int32_t durationMs, float strength) = nullptr;
    // HUD mode 5 and the fast-travel menu pushed.
    void (*openFastTravelMenu)() = nullptr;
};

class LostRoomDoor : public WorldObject, public InteractionComponent {
public:
    enum State : int32_t {
        Idle = 0,
        Opening = 1,
        Inside = 2,
        Closing = 3,
        SteppingOut = 4,
    };
    // The door's script events: opening, and the start of the closing sequence.
    static constexpr int32_t OnEnterEvent = 0;
    static constexpr int32_t FadeIn = 1;
    static constexpr int32_t FadeMs = 1500;
    static constexpr float FadeStrength = 1.0f;
    // Smaller moves of the stepping-out player are not written.
    static constexpr float MoveTolerance = 5e-5f;

    static inline LostRoomGameHooks gameHooks;

    explicit LostRoomDoor(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    ~LostRoomDoor() override;

    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }
    // Using the door opens it.
    void Interact() override { SetDoorState(Opening); }
    // The door is drawn by its deco: the use icon is offered over the deco's model.
    ModelInstance* GetModelInstance() const override;

    // Switches the sequence; states outside 0..4 are ignored.
    void SetDoorState(int32_t state);
    int32_t GetDoorState() const { return doorState; }
    int32_t GetDoorId() const { return doorId; }
    EntityScriptHooks* GetDoorHooks() const { return hooks.get(); }
    Deco* GetDoorDeco() const { return doorDeco; }
    Entity* GetRoomDeco() const { return roomDeco; }
    Camera* GetDoorCamera() const { return doorCamera; }
    bool IsCameraSet() const { return cameraSet; }
    const PooledString& GetSavedDecoAnimation() const { return savedDecoAnimation; }

    PooledString doorDecoAnimationOpen;
    PooledString doorDecoAnimationClose;
    PooledString doorDecoAnimationIdle;
    PooledString playerOpenAnimation;
    PooledString playerIdleAnimation;
    PooledString playerCloseAnimation;

    static inline int32_t typeIndex = 0;

private:
    void ReadDefinition(const Entity& definition);
    // The door camera on the door model's "Camera_Dummy", made active; once per sequence.
    void SwitchCamera();
    // Both the player's animation and the door model's have come to their end.
    bool AnimationsFinished() const;
    // The door model's "MC_Dummy", or null.
    SceneNode* StandNode() const;
    // The player (its attachment when attached) at the origin, its model's root likewise and
    // hung on the door model's "MC_Dummy".
    void HangPlayerOnDoor();
    void EnterIdle();
    void EnterOpening();
    void EnterInside();
    void EnterClosing();
    void EnterSteppingOut();

    int32_t doorState = Idle;
    std::unique_ptr<EntityScriptHooks> hooks;
    Actor* player = nullptr;    // the World's player; not owned
    Deco* doorDeco = nullptr;   // not owned
    Entity* roomDeco = nullptr; // not owned
    PooledString savedDecoAnimation;
    Camera* doorCamera = nullptr; // not owned
    bool cameraSet = false;
    int32_t doorId = -1;
};
