#pragma once
// A ridden or driven vehicle (type "vehicle"). Every vehicle is in the process-wide vehicle
// list from construction until it despawns or goes; loading its properties appends it again.
#include "engine/core/PooledString.h"
#include "game/characters/Actor.h"
#include "game/objects/InteractionComponent.h"
#include "world/ClassWideList.h"

#include <memory>

class ParticleEffect;
class ParticleEffectPool;
class Rider;
class SceneNode;
class VehicleDef;
class VehicleTurnController;

class Vehicle : public Actor, public InteractionComponent {
public:
    explicit Vehicle(const LevelTypeDesc* typeRecord = nullptr);
    ~Vehicle() override;

    int GetTypeIndex() const override { return typeIndex; }
    void LoadProperties() override { LoadProperties(nullptr); }

    // The Actor's operations a vehicle answers in its own way (Vehicle.cpp, VehicleUpdate.cpp,
    // VehicleDamage.cpp).
    const PooledString* GetTypeName() const override;
    // One logic step: the pending shot, control, movement, stamina and the damage smoke.
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    // The Actor's drawing; a far dying vehicle is hidden, a far live one faces the camera.
    void Draw() override;
    // The Actor's record, then a drive reset.
    bool Load(Stream& stream) override;
    // The damage smoke shows only while the vehicle does.
    void SetHidden(bool hidden) override;
    void Revive() override;
    // The player cannot hurt the vehicle he drives; a kill runs OnKilled.
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) override;
    // Answered by the driver; a vehicle nobody drives is no auto-aim target.
    bool IsAutoAimTarget() const override { return driver && driver->IsAutoAimTarget(); }
    // The cameras look at the position shifted sideways by the focus shift.
    void SyncSceneNode(int flag) override;
    // The smoke template for a health ratio: 90 at 0.1 or less, 75 at 0.25, 50 at 0.5, none
    // above (or where the definition names none).
    static const ParticleEffectPool* DamageSmokeFor(const VehicleDef& def, float healthRatio);
    // Starts, switches, stops and places the damage smoke by the health left.
    void UpdateDamageSmoke();
    // Deactivates the smoke and hands it back to its template's pool.
    void StopDamageSmoke();
    // (speed - MinSpeed) / (maxSpeed - MinSpeed); 0 over an empty speed range.
    float SpeedRangeShare() const;
    // The cameras' focus: the position shifted along the camera's side by the focus shift.
    void PlaceFocusPoint();
    // Clears what vehicles and characters keep of an object that leaves: drivers, riders,
    // shot targets, spawn sources, mount targets and the player's horse.
    static void ForgetReferencesTo(const Entity* leaving);
    // Brings a vehicle made at run time into play at point (a unique "SPAWNEDVEHICLE_ID" name,
    // a random heading), in the World's vehicle list.
    void SpawnAt(const VehicleDef* definition, const Vec3& point);
    // Takes the vehicle out of play; the caller deletes it afterwards.
    void Despawn();
    // Only another vehicle pushes a vehicle back.
    float GetPushFactor(int32_t otherKind) const override {
        return otherKind == int32_t(Kind::Vehicle) ? 1.0f : 0.0f;
    }

    // A rider has got on: the vehicle's controller hears event 10 and the driver takes the drive
    // state of its own machine that matches the vehicle's. (The gaits come with the vehicle's
    // movement.)
    void OnDriverMounted();
    // The driver leaves: the controller hears event 11 and the driver is released.
    void OnDismounted() override;
    // The state of the driver's machine that matches the vehicle's current drive type and
    // action; -1 when it has none or the vehicle is in no state.
    int32_t FindDriverState(const Actor& driver) const;
    // Script events 0 ("OnEnter") and 1 ("OnExit") of the vehicle's hooks, when it has hooks.
    void FireEnterHook();
    void FireExitHook();

    // Lifecycle, placing and the registry (Vehicle.cpp). A level vehicle reads its definition
    // from its properties (definition null); a run-time one is given it.
    void LoadProperties(const VehicleDef* given);
    // A run-time vehicle without placement, in the World's vehicle list.
    void SpawnFromDef(const VehicleDef* given);
    // On the ground at point facing direction; moving starts it at 80 percent of its top speed
    // in the top normal gait.
    void PlaceAt(const Vec3& point, const Vec3& heading, bool moving);
    // Drive reset: no speed, no requests, gait 0, action 1.
    void Stop();
    void SetSpawnSource(Entity* source);
    // Place the vehicle (a move within 5e-5 changes nothing; the camera focus follows).
    void SetPosition(const Vec3& point);
    void SetRotation(const Quat& rotation);
    // The nearest drivable vehicle whose interaction radius reaches point, or null.
    static Vehicle* FindNearest(const Vec3& point);
    // The player's riding step: the slow or the fast camera by the share of the speed range.
    void SelectCamera();
    // The hit killed the vehicle: the death slide or death, explosion, the rider gets off.
    void OnKilled();

    // Control and gaits (VehicleControl.cpp). An explicit speed request (0: none).
    void SetGait(float requested);
    // The speed of gait index (a share of the speed range).
    float GaitSpeed(int32_t index) const;
    void UpdateHorseControl(int32_t ms);
    void UpdateDriveControl(int32_t ms);
    void UpdateThrottleControl();
    // The horse's look-ahead: jump a low obstacle, brake and swerve before a wall.
    void ProbeObstacle();
    // component = clamp(component - rate * seconds, minimum, maxSpeed).
    void IntegrateSpeed(float& component, float rate, float minimum, int32_t ms) const;
    // After the movement: boost time runs down, stamina refills.
    void UpdateStamina(int32_t ms);
    // The share of the stamina left, 0..1; 0 when the definition gives no stamina.
    float GetStaminaRatio() const;
    // The flyer's three axes before its driven step: the steering and the rate of each axis.
    void UpdateFlyerAxes(int32_t ms, float rates[3]);
    // Whether an NPC driver takes part in a race (its horse then probes for obstacles); the race
    // code installs it.
    static inline bool (*isRacingDriver)(const Actor& driver) = nullptr;

    // Movement (VehicleMovement.cpp, VehicleMoveHorse.cpp): the locomotion mode of the
    // vehicle's type moves it once per step.
    static constexpr int32_t ModeTilting = 4;
    static constexpr int32_t ModeFlying = 5;
    static constexpr int32_t ModeHovering = 6;
    static constexpr int32_t ModeRolling = 7;
    static constexpr int32_t ModeHorse = 8;
    static constexpr int32_t ModeDirected = 9;
    int32_t UpdateMovement(int32_t ms) override;
    // Modes 0 and 9: along the heading by the throttle.
    int32_t MoveGround(int32_t ms) override;
    int32_t MoveDirected(int32_t ms);
    // Mode 4: driven, tilting to the ground and falling off edges.
    int32_t MoveTilting(int32_t ms);
    // Mode 5: three axes, no gravity.
    int32_t MoveFlying(int32_t ms);
    // Mode 6: hovers at the definition's height while ridden.
    int32_t MoveHovering(int32_t ms);
    // Mode 7: planar, with the dodge roll.
    int32_t MoveRolling(int32_t ms);
    // Mode 8: the horse, with its turn blend.
    int32_t MoveHorse(int32_t ms);
    // At most one unit per step either way; true when the capsule did not fit.
    bool ApplyGravity() override;
    float GetGravity() const override { return gravity; }
    // The Actor's switch, then the driver follows.
    int32_t SetState(int32_t index, bool force) override;
    // The vehicle-to-vehicle push takes the place of the characters' separation.
    void SeparateFromCharacters() override;

    // Movement helpers (VehicleMovement.cpp).
    // The bank of the body in turns (updates lean), and its reset.
    Quat ComputeLean(int32_t ms);
    void ResetLean();
    // The tilt along the ground (updates tilt and tiltTarget).
    Quat ComputeGroundTilt();
    // Rotates a local velocity by the tilt's pitch, when it is small.
    void CorrectPitch(Vec3& velocity) const;
    // The slope stall: velocity (in place) slides or stalls on steep ground.
    void HandleSlope(Vec3& velocity, int32_t ms);
    // The vehicle-to-vehicle push.
    void UpdatePush(int32_t ms);
    // The driver takes the drive state that matches the vehicle's.
    void SyncDriverState(bool force);

    // Emptied before a level loads.
    static inline ClassWideList<Vehicle> allVehicles;

    // The gait table of a horse: shares of the speed range; the last entry is the boost gait.
    static constexpr int32_t GaitCount = 6;
    static constexpr int32_t BoostGait = GaitCount - 1;
    static constexpr int32_t TopNormalGait = BoostGait - 1;

    // Horse only: blends the turn animations over the model's own.
    std::shared_ptr<VehicleTurnController> turnController;
    // The rider part of the driving character; set when it mounts.
    Rider* driverRider = nullptr;
    // The character on the vehicle; the character sets it when it sits on the ride dummy.
    Actor* driver = nullptr;

    // What the controlling party asks of the vehicle (one-step requests are cleared after each
    // step): speed up, brake, a wanted gait change up, reverse gear, a shot.
    bool accelerateRequest = false;
    bool brakeRequest = false;
    bool previousBrakeRequest = false;
    bool shiftPending = false;
    bool reverseEngaged = false;
    // An AI rider's turn on the spot (the AI move actions).
    bool turnInPlaceRequest = false;
    // The dodge roll's time left, ms.
    int32_t rollTimer = 0;
    bool fireRequest = false;
    bool fireFromSecondSlot = false;
    Entity* fireTarget = nullptr;
    // A speed asked through SetGait (0: none) and its gait.
    float requestedSpeed = 0.0f;
    int32_t requestedGait = 0;

    // Headings (unit vectors): the last step's, the current and the asked-for one, and the
    // share of the way to the asked heading covered per step.
    Vec3 previousDirection;
    Vec3 direction;
    Vec3 targetDirection;
    float directionInterpolation = 0.3f;
    // The bank of the body in turns and its pitch and roll along the ground.
    Quat lean;
    Quat tilt;
    Quat tiltTarget;
    // Units per second squared; a hovering vehicle scales it by its height.
    float gravity = 15.0f;
    // Direction buttons of the controlling party: 1 up, 2 down, 4 left, 8 right.
    int32_t inputBits = 0;
    // Time spent pushing up a too-steep slope, 0..1000 ms.
    int32_t slopeStallMs = 0;
    // Units per second backwards and forwards.
    float reverseSpeed = 0.0f;
    float speed = 0.0f;
    // A flyer's speed along and steering on each of its three axes (-1..1).
    float flySpeed[3] = {};
    float flySteer[3] = {};
    // Analog drive amount 0..1, cleared after every step.
    float throttle = 0.0f;
    // The definition's camera objects, and whether the fast one is active.
    Entity* camera = nullptr;
    Entity* fastCamera = nullptr;
    bool fastCameraActive = false;
    // The rolling vehicle's pitch and its limit, radians.
    float pitchLimit = 0.2617994f;
    float pitch = 0.0f;
    SoundEventPlayer sounds;
    // Horse: the gait, the hold before the next change down, braking through the gaits, the
    // obstacle probe's countdown and whether it turned the heading this step.
    int32_t gait = 0;
    int32_t downshiftHoldMs = 0;
    bool brakingDown = false;
    int32_t obstacleCheckMs = 0;
    bool avoidedObstacle = false;
    // The rider's controller pulled the heading toward the camera this step.
    bool headingPulled = false;
    // Horse: the smoothed turn strength, the signed turn blend (-1..1) and the last weight
    // given to the turn controller.
    float turnBlendSmoothing = 0.0f;
    float turnBlend = 0.0f;
    float appliedTurnBlend = 0.0f;
    // The smoothed sideways shift of the cameras' focus point.
    float focusShift = 0.0f;
    // Horse: this vehicle's copy of the gait table (empty for other types).
    std::vector<float> gaitTable;
    // The Actor's definition as a vehicle definition (null when it is none).
    const VehicleDef* vehicleDef = nullptr;
    // The current top speed and acceleration (the definition's).
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    // An AI driver keeps the vehicle from pushing for the current step; cleared after drawing.
    bool pushSuppressed = false;
    // Horse: boost in use, asked this step; its time left (ms) and the wait before it refills.
    bool boostActive = false;
    bool boostRequested = false;
    int32_t stamina = 0;
    int32_t staminaRestoreDelayMs = 0;
    // The spawn area or race that made the vehicle; its user count is raised while it lives.
    Entity* spawnSource = nullptr;
    bool playerCanDriveIt = true;
    PooledString spawnBaseName;
    bool spawnedAtRunTime = false;
    // The running damage smoke and the template it came from.
    std::shared_ptr<ParticleEffect> damageSmoke;
    const ParticleEffectPool* damageSmokeTemplate = nullptr;
    // The model's "Ride_Dummy" node, looked up on first use.
    SceneNode* rideDummy = nullptr;
    // The interaction radius's square (the radius is the component's use radius).
    float interactionRadiusSq = 0.0f;

    static inline int32_t typeIndex = 0;
};
