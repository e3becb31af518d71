/*
 * Ties the type names used in level data to the C++ classes built for them, and hands that list to
 * the shared object class table. Each class row pairs a name with a maker function, the address of
 * the class's static type index where one is given, and a hook for classes that must also be
 * listed elsewhere. A second, shorter list gives hooks to two names that have no maker here. The
 * hooks file objects with the World's lists, the campsite registry or the lost room registry, and
 * do without a registry that does not exist.
 */
#include "game/objects/BuiltinObjectClasses.h"

#include "fx/effects/BurnEffectDef.h"
#include "fx/effects/Effect.h"
#include "fx/effects/TrailDef.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/ai/paths/PathActivity.h"
#include "game/ai/paths/PathRoadIntersection.h"
#include "game/ai/paths/PathUrban.h"
#include "game/ai/paths/PathWait.h"
#include "game/ai/paths/PolyLine.h"
#include "game/ai/paths/RouteDef.h"
#include "game/ai/population/ProcArea.h"
#include "game/ai/population/ProcDensityDef.h"
#include "game/ai/population/ProcItem.h"
#include "game/ai/population/ProcNPC.h"
#include "game/ai/population/ProcNPCDef.h"
#include "game/ai/population/ProcQuest.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/ai/population/ProcTaxiDestinationGroup.h"
#include "game/characters/NPCDef.h"
#include "game/characters/NPCTemplate.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "game/objects/AmbientMap.h"
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/Chest.h"
#include "game/objects/Collider.h"
#include "game/objects/Cover.h"
#include "game/objects/CoverDef.h"
#include "game/objects/FogArea.h"
#include "game/objects/InDoorArea.h"
#include "game/objects/Interactible.h"
#include "game/objects/InteractionTrigger.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LightDef.h"
#include "game/objects/LodCutoff.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/MapIcon.h"
#include "game/objects/Marker.h"
#include "game/objects/MaterialDef.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/objects/ParticleSystem.h"
#include "game/objects/Plant.h"
#include "game/objects/PlantDef.h"
#include "game/objects/PointLight.h"
#include "game/objects/RaceDef.h"
#include "game/objects/RaceMember.h"
#include "game/objects/RenderPassDef.h"
#include "game/objects/SoulDef.h"
#include "game/objects/Trigger.h"
#include "game/objects/TriggerTimer.h"
#include "game/objects/Turret.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraEffect.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "game/quests/QuestStepCondition.h"
#include "game/quests/QuestStepCounter.h"
#include "sound/MusicArray.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundEmitterComp.h"
#include "world/Deco.h"
#include "world/DecoDef.h"
#include "world/ObjectClassTable.h"
#include "world/World.h"

#include <array>

namespace {

// Gives the classes one common function signature, so that a table row can hold a plain pointer
// such as &Make<Plant>. T needs a constructor that accepts the type record and must derive from
// Entity, since the result is returned as an Entity pointer. A class that breaks either rule fails
// to compile at its row.
template <class T>
Entity* Make(const LevelTypeDesc* typeRecord) {
    // The object comes from plain new and nothing here keeps it, so the caller receives the only
    // pointer. Just the constructor has run at this point; an AmbientMap, for instance, still has
    // its default scale of 1 and no textures until its LoadProperties is called.
    return new T(typeRecord);
}

// Hook of the "mapIcon" row. It appends the object's address without looking for an earlier entry,
// so running it twice on one object would list that object twice.
void AddMapIcon(World& world, Entity& object) {
    world.mapIcons.push_back(&object);
}

// Hook of the "Campsite" row, which records the object in two places. The World's list gets it in
// every case, the registry just when an instance exists, so the two can differ if the registry is
// created after some campsites.
void AddCampsite(World& world, Entity& object) {
    world.campsites.push_back(&object);
    if (CampsiteRegistry* registry = CampsiteRegistry::GetInstance())
        registry->AddCampsite(&object);
}

// Hook of the "LostRoomDoor" row. The null test guards the registry call alone, so a door reaches
// the World's list even with no registry.
void AddLostRoomDoor(World& world, Entity& object) {
    if (LostRoomRegistry* registry = LostRoomRegistry::GetInstance()) registry->AddDoor(&object);
    world.lostRoomDoors.push_back(&object);
}

// Hook for the plain name "LostRoomId". The World parameter goes unused and is there because the
// hooks share one signature. Such an object goes into no World list, unlike a door.
void AddLostRoomId(World&, Entity& object) {
    if (LostRoomRegistry* registry = LostRoomRegistry::GetInstance()) registry->Add(&object);
    // Stands outside the null test, so property pruning is switched off for the object whether or
    // not a registry took it.
    object.SetPruneProperties(false);
}

// Campsite counterpart of the hook above. It calls the registry's Add, whereas AddCampsite calls
// the registry's AddCampsite, so ids and campsites enter the same registry by different methods
// and the two hooks are not interchangeable.
void AddCampGlobalId(World&, Entity& object) {
    if (CampsiteRegistry* registry = CampsiteRegistry::GetInstance()) registry->Add(&object);
    object.SetPruneProperties(false);
}

// In the order the factory tests the names.
const std::array<ObjectClass, BuiltinObjectClassCount> BuiltinClasses = {{
    {"procItem", &Make<ProcItem>, nullptr, nullptr},
    {"NPCDef", &Make<NPCDef>, nullptr, nullptr},
    {"VehicleDef", &Make<VehicleDef>, nullptr, nullptr},
    {"PlayerDef", &Make<PlayerDef>, nullptr, nullptr},
    {"player", &Make<Player>, &Player::typeIndex, nullptr},
    {"npc", &Make<Npc>, &Npc::typeIndex, nullptr},
    {"vehicle", &Make<Vehicle>, &Vehicle::typeIndex, nullptr},
    {"deco", &Make<Deco>, &Deco::typeIndex, nullptr},
    {"collision", &Make<Collider>, nullptr, nullptr},
    {"trigger", &Make<Trigger>, nullptr, nullptr},
    {"TriggerTimer", &Make<TriggerTimer>, nullptr, nullptr},
    {"camera", &Make<Camera>, &Camera::typeIndex, nullptr},
    {"leveldef", &Make<LevelDef>, nullptr, nullptr},
    {"material", &Make<MaterialDef>, nullptr, nullptr},
    {"renderpass", &Make<RenderPassDef>, nullptr, nullptr},
    {"checkpoint", &Make<Checkpoint>, nullptr, nullptr},
    {"light", &Make<LightDef>, nullptr, nullptr},
    {"effect", &Make<Effect>, nullptr, nullptr},
    {"coverdef", &Make<CoverDef>, nullptr, nullptr},
    {"cover", &Make<Cover>, nullptr, nullptr},
    {"marker", &Make<Marker>, &Marker::typeIndex, nullptr},
    {"interactible", &Make<Interactible>, &Interactible::typeIndex, nullptr},
    {"Chest", &Make<Chest>, &Chest::typeIndex, nullptr},
    {"Quest", &Make<Quest>, &Quest::typeIndex, nullptr},
    {"QuestLinker", &Make<QuestLinker>, &QuestLinker::typeIndex, nullptr},
    {"QuestStep", &Make<QuestStep>, &QuestStep::typeIndex, nullptr},
    {"QuestStepCounter", &Make<QuestStepCounter>, nullptr, nullptr},
    {"QuestStepCondition", &Make<QuestStepCondition>, nullptr, nullptr},
    {"QuestStepCollection", &Make<QuestStepCollection>, nullptr, nullptr},
    {"procDensityDef", &Make<ProcDensityDef>, nullptr, nullptr},
    {"procArea", &Make<ProcArea>, nullptr, nullptr},
    {"polyLine", &Make<PolyLine>, &PolyLine::typeIndex, nullptr},
    {"fogarea", &Make<FogArea>, nullptr, nullptr},
    {"InteractionTrigger", &Make<InteractionTrigger>, nullptr, nullptr},
    {"NPCTemplate", &Make<NPCTemplate>, nullptr, nullptr},
    {"procNPC", &Make<ProcNPC>, nullptr, nullptr},
    {"procNPCDef", &Make<ProcNPCDef>, nullptr, nullptr},
    {"procQuest", &Make<ProcQuest>, nullptr, nullptr},
    {"ProcTaxiDestination", &Make<ProcTaxiDestination>, nullptr, nullptr},
    {"LodCutoff", &Make<LodCutoff>, nullptr, nullptr},
    {"mapIcon", &Make<MapIcon>, &MapIcon::typeIndex, AddMapIcon},
    {"WeaponDef", &Make<WeaponDef>, &WeaponDef::typeIndex, nullptr},
    {"Damage", &Make<Damage>, nullptr, nullptr},
    {"projectileDef", &Make<projectileDef>, nullptr, nullptr},
    {"ItemDef", &Make<ItemDef>, nullptr, nullptr},
    {"ItemLoot", &Make<ItemLoot>, nullptr, nullptr},
    {"pathRoadIntersection", &Make<PathRoadIntersection>, &PathRoadIntersection::typeIndex,
     nullptr},
    {"pathUrban", &Make<PathUrban>, &PathUrban::typeIndex, nullptr},
    {"NPCSpawnArea", &Make<NPCSpawnArea>, &NPCSpawnArea::typeIndex, nullptr},
    {"ParticleSystem", &Make<ParticleSystem>, &ParticleSystem::typeIndex, nullptr},
    {"pathWait", &Make<PathWait>, &PathWait::typeIndex, nullptr},
    {"pathActivity", &Make<PathActivity>, nullptr, nullptr},
    {"soundEmitter", &Make<SoundEmitter>, &SoundEmitter::typeIndex, nullptr},
    {"soundEmitterComp", &Make<SoundEmitterComp>, nullptr, nullptr},
    {"RaceDef", &Make<RaceDef>, &RaceDef::typeIndex, nullptr},
    {"RouteDef", &Make<RouteDef>, nullptr, nullptr},
    {"RaceMember", &Make<RaceMember>, nullptr, nullptr},
    {"pointlight", &Make<PointLight>, nullptr, nullptr},
    {"ProcTaxiDestinationGroup", &Make<ProcTaxiDestinationGroup>, nullptr, nullptr},
    {"cameraEffect", &Make<CameraEffect>, nullptr, nullptr},
    {"Turret", &Make<Turret>, &Turret::typeIndex, nullptr},
    {"AIWaypoint", &Make<AIWaypoint>, &AIWaypoint::typeIndex, nullptr},
    {"TrailDef", &Make<TrailDef>, nullptr, nullptr},
    {"SoulDef", &Make<SoulDef>, nullptr, nullptr},
    {"DecoDef", &Make<DecoDef>, nullptr, nullptr},
    {"PlantDef", &Make<PlantDef>, nullptr, nullptr},
    {"Plant", &Make<Plant>, &Plant::typeIndex, nullptr},
    {"BurnEffectDef", &Make<BurnEffectDef>, nullptr, nullptr},
    {"inDoorArea", &Make<InDoorArea>, nullptr, nullptr},
    {"ambientmap", &Make<AmbientMap>, nullptr, nullptr},
    {"Campsite", &Make<Campsite>, &Campsite::typeIndex, AddCampsite},
    {"LostRoomDoor", &Make<LostRoomDoor>, &LostRoomDoor::typeIndex, AddLostRoomDoor},
    {"MusicArray", &Make<MusicArray>, nullptr, nullptr},
}};

// These names have no row in BuiltinClasses, and so no maker or type index, just something to run
// on the object. For example, "CampGlobalId" leads to AddCampGlobalId, while "Campsite" is a full
// class row with a hook of its own. The length 2 is written out, so a third hook needs it raised.
const std::array<PlainObjectHook, 2> PlainHooks = {{
    {"LostRoomId", AddLostRoomId},
    {"CampGlobalId", AddCampGlobalId},
}};

} // namespace

void RegisterBuiltinObjectClasses() {
    ObjectClassTable& table = ObjectClassTable::Instance();
    // One test covers both registrations below, so a repeated call adds neither classes nor plain
    // hooks a second time. It also means that a class registered by other code beforehand would
    // keep the whole built-in set out.
    if (table.Size() != 0) return;
    // The array's length comes from BuiltinObjectClassCount in the header, which has to change
    // along with the rows. With 73 rows and a count of 73 they agree; a 74th row alone would not
    // compile, but a count of 74 alone would compile and leave a blank last row to be registered.
    table.Register(BuiltinClasses);
    table.RegisterPlainHooks(PlainHooks);
}
