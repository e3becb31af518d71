/*
 * Sets up, saves, restores and spawns the non-player characters of a level on top of AICharacter.
 * Init reads the definition and the level's properties, and FinishInit then picks a weapon and
 * whatever depends on it, such as bone aiming. A character placed in the level is saved and
 * loaded, while one made by SpawnAt gets its controller there and is not written to the save. Save
 * and Load must handle the same records in the same order.
 */
#include "game/ai/Npc.h"

#include "engine/core/DataReader.h"
#include "engine/core/Random.h"
#include "engine/core/WritableStream.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/combat/WeaponDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "world/World.h"

namespace {

// The weapon types whose carriers aim with their bones: the two-handed firearm always, these
// firearms only for characters of class 0.
constexpr int32_t TwoHandedFirearm = 7;
constexpr int32_t AimedFirearms[] = {1, 2, 3, 4, 11};
// A surface crawler's idle behaviour.
constexpr int32_t CrawlerIdleAi = 5;

const NPCDef* NpcDefinition(const Actor& a) {
    return dynamic_cast<const NPCDef*>(a.definition);
}

bool HasValue(const Entity& e, const char* name) {
    return e.HasProperty(PooledString(name), 0);
}

} // namespace

Npc::Npc(const LevelTypeDesc* typeRecord) : AICharacter(typeRecord) {}

const PooledString* Npc::GetTypeName() const {
    static const PooledString name("npc");
    return &name;
}

// A null definition marks a character whose interaction and trigger hooks come from its own
// properties; with one given, both flags stay 0.
void Npc::Init(const NPCDef* given) {
    canInteract = 0;
    hasTriggerHooks = 0;
    if (!given) {
        canInteract = HasValue(*this, "OnInteract") ? 1 : 0;
        for (const char* hook : {"OnEnter", "OnEnter2", "OnExit", "OnExit2"})
            if (HasValue(*this, hook)) {
                hasTriggerHooks = 1;
                break;
            }
    }
    InitAi(given);
    fullUpdateRequested = true;
    InteractionComponent::Init(this, given == nullptr);
    LoadFromTemplate(definition);
    // The default must be set before the properties are read, as a hideWeaponAction property may
    // replace it.
    hideWeaponAction = HideWeaponByDefinition;
    if (HasTemplateProperties()) {
        ReadStateProperties();
        float radius = 0.0f;
        // Radii are stored squared: a TriggerRadius of 3 is kept as 9. A missing property leaves
        // the stored value as it was.
        if (GetFloatProperty(PooledString("TriggerRadius"), radius))
            triggerRadiusSq = radius * radius;
        radius = 0.0f;
        if (GetFloatProperty(PooledString("TriggerRadius2"), radius))
            triggerRadius2Sq = radius * radius;
        GetIntProperty(PooledString("hideWeaponAction"), hideWeaponAction);
    }
    killedByHeadshot = false;
    spawnSource = nullptr;
    needsGroundSnap = 0;
    const NPCDef* own = NpcDefinition(*this);
    autoAimEnabled = own && own->enableAutoAim ? 1 : 0;
}

void Npc::FinishInit() {
    AICharacter::FinishInit();
    const NPCDef* own = NpcDefinition(*this);
    const int32_t count = GetSlotCount();
    if (count > 0) {
        SelectWeapon(RandomInt(0, count), false, false);
        // The character's own setting goes first; the definition's hideWeapon counts only when the
        // choice is left to it.
        if (hideWeaponAction == HideWeaponAlways ||
            (hideWeaponAction == HideWeaponByDefinition && own && own->hideWeapon))
            SetHolstered(true);
        // Depends on the weapon just selected, so it must follow SelectWeapon. Type 7 aims for any
        // class, type 3 only for class 0.
        bool aims = currentWeapon && currentWeapon->weaponType == TwoHandedFirearm;
        if (currentWeapon && own && own->classType == 0)
            for (int32_t t : AimedFirearms) aims = aims || currentWeapon->weaponType == t;
        if (aims) {
            aimController = std::make_shared<BoneAimController>(this);
            if (AnimatedModelInstance* m = GetModel()) m->SetController(aimController);
        }
    }
    // Entering the crawl mode fits the crawler's body.
    if (own && own->idleAi == CrawlerIdleAi) SetMoveMode(ModeCrawl);
}

// Adds up the frame times and turns true once the sum passes the limit; the sum is not reset here.
bool Npc::TickClimbDelay() {
    climbDelayMs += int32_t(frameMs);
    return climbDelayMs > ClimbDelayLimitMs;
}

// Both trigger states are cleared whether the character is switched on or off.
void Npc::SetEnabled(bool on) {
    AICharacter::SetEnabled(on);
    insideTrigger = 0;
    insideTrigger2 = 0;
}

// Writes the two flags, then the rider's record, then the base class's; Load reads them in that
// order.
int Npc::Save(WritableStream& stream) {
    // Spawned characters are made again by their spawner, not restored.
    if (!HasTemplateProperties()) return 0;
    const uint8_t bytes[2] = {canInteract, autoAimEnabled};
    stream.Write(bytes, sizeof bytes);
    Rider::SaveRecord(stream, ridden);
    return AICharacter::Save(stream);
}

bool Npc::Load(Stream& stream) {
    uint8_t bytes[2] = {0, 0};
    {
        DataReader in(stream, "npc save record");
        if (!in.Bytes(bytes, sizeof bytes)) return false;
    }
    canInteract = bytes[0];
    autoAimEnabled = bytes[1];
    // Leaves the present mount before the record names the saved one.
    if (IsRiding()) OnDismounted();
    Vehicle* vehicle = nullptr;
    // Only finds the vehicle; mounting waits until the base record is read.
    if (!Rider::LoadRecord(stream, vehicle)) return false;
    // The model's own record detaches it: the character takes its seat after it.
    const bool loaded = AICharacter::Load(stream);
    if (vehicle) OnMounted(vehicle);
    return loaded;
}

void Npc::SpawnAt(const NPCDef* definition, const Vec3& point) {
    static const PooledString baseName("SPAWNEDNPC_ID");
    PlaceSpawned(baseName, definition, point);
    // A spawned character has no template hooks to fire.
    canInteract = 0;
    hasTriggerHooks = 0;
    fullUpdateRequested = true;
    // No level record is read for a spawned character: its controller is bound here.
    ai.Init(this);
    ResetAi();
    // Joins the world last, once the controller is bound and the AI reset.
    if (World* world = World::GetInstance()) world->AddNpc(this);
}

bool Npc::CanBeImpaled() const {
    const NPCDef* own = NpcDefinition(*this);
    return own && own->enableImpaler;
}
