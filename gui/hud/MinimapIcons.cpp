// The icon sources of a minimap step: characters and vehicles through the aim targets, the
// running quests' active steps, map icons, the map route's target, race places and plants.
#include "gui/hud/Minimap.h"

#include "game/ai/AICharacterSteering.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/combat/AimTarget.h"
#include "game/objects/Plant.h"
#include "game/objects/RaceDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "world/World.h"

#include <algorithm>

namespace {

const Vec3& PositionOf(const Entity& e) {
    const Vec3* position = e.GetPosition();
    return position ? *position : Entity::ZeroVector;
}

const Quat& RotationOf(const Entity& e) {
    const Quat* rotation = e.GetRotation();
    return rotation ? *rotation : Entity::IdentityRotation;
}

bool IsDeadOrDying(const Actor& actor) {
    return actor.IsDead() || actor.IsDying();
}

// An NPC without a definition keeps specialIcon 0 and is judged by the other facts alone.
MinimapCharacterFacts FactsOf(const Npc& npc) {
    MinimapCharacterFacts facts;
    facts.dead = IsDeadOrDying(npc);
    if (const NPCDef* definition = ai_steering::NpcDefinition(npc))
        facts.specialIcon = definition->specialIcon;
    facts.friendOfPlayer = npc.HasFriendFireWithPlayer();
    facts.hostile = npc.IsHostile();
    facts.offersQuest = npc.questGiver != nullptr;
    facts.questSkipsGiverMark = npc.questGiver && Minimap::QuestSkipsGiverMark(*npc.questGiver);
    return facts;
}

} // namespace

// A quest without a location leaves the giver its mark. With one, the mark is dropped for an
// offered quest that has a map icon, and otherwise whenever the location is not an NPC.
bool Minimap::QuestSkipsGiverMark(const Quest& quest) {
    if (!quest.location) return false;
    if (quest.type == Quest::TypeOffered && quest.mapIcon >= 0) return true;
    return !quest.IsLocationNpc();
}

// The order of the tests is the priority: death, special icon, friend, hostile, quest. A special
// icon other than 0 or 1 hides even a hostile NPC, and a friend whose quest skips the mark gets no
// icon at all instead of the friend frame.
int32_t Minimap::NpcIconFrame(const MinimapCharacterFacts& npc) {
    if (npc.dead) return DeadFrame;
    if (npc.specialIcon == 1) return SpecialFrame;
    if (npc.specialIcon != 0) return NoIcon;
    const bool giverMark = npc.offersQuest && !npc.questSkipsGiverMark;
    if (npc.friendOfPlayer) {
        if (!npc.offersQuest) return FriendFrame;
        return giverMark ? QuestGiverFrame : NoIcon;
    }
    if (npc.hostile) return HostileFrame;
    return giverMark ? QuestGiverFrame : NoIcon;
}

// Unlike NpcIconFrame this never returns NoIcon, so AddCharacterIcons adds the result unchecked.
// An empty vehicle, a dead rider or a rider with nothing to show falls back to the plain vehicle
// frame; the rider's specialIcon plays no part.
int32_t Minimap::VehicleIconFrame(bool vehicleDead, const MinimapCharacterFacts* rider) {
    if (vehicleDead) return DeadFrame;
    if (!rider || rider->dead) return VehicleFrame;
    const bool giverMark = rider->offersQuest && !rider->questSkipsGiverMark;
    if (rider->friendOfPlayer) {
        if (!rider->offersQuest) return FriendRiderFrame;
        return giverMark ? QuestRiderFrame : VehicleFrame;
    }
    if (rider->hostile) return HostileRiderFrame;
    return giverMark ? QuestRiderFrame : VehicleFrame;
}

// Targets that are neither a Vehicle nor an Npc get no icon.
void Minimap::AddCharacterIcons(const Vec3& player) {
    const World* world = World::GetInstance();
    const auto* playerActor = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    const Entity* playerRide = playerActor ? playerActor->ridden : nullptr;
    for (const AimTarget* target : AimTarget::aimTargets.Items()) {
        Entity* e = target->GetAimOwner();
        if (!e || (e->GetFlags() & Entity::FlagHidden) || !e->IsAvailable()) continue;
        if (auto* vehicle = dynamic_cast<Vehicle*>(e)) {
            // The player's own mount would sit under the player arrow at the centre.
            if (vehicle == playerRide) continue;
            const auto* rider = dynamic_cast<const Npc*>(vehicle->driver);
            const MinimapCharacterFacts facts = rider ? FactsOf(*rider) : MinimapCharacterFacts{};
            const int32_t iconFrame =
                VehicleIconFrame(IsDeadOrDying(*vehicle), rider ? &facts : nullptr);
            AddRotatingIcon(PositionOf(*e), player, iconFrame, HeadingOf(RotationOf(*e)), e, false);
        } else if (auto* npc = dynamic_cast<Npc*>(e)) {
            const int32_t iconFrame = NpcIconFrame(FactsOf(*npc));
            // A riding NPC is left out here because its vehicle's icon already speaks for it;
            // without this test the pair would show twice.
            if (iconFrame != NoIcon && !npc->IsRiding())
                AddIcon(npc->GetNodePosition(), player, iconFrame, e);
        }
    }
}

void Minimap::AddQuestIcons(const Vec3& player) {
    for (Quest* quest : Quest::quests.Items()) {
        if (quest->state != Quest::StateRunning) continue;
        for (const QuestStep* step : quest->steps) {
            if (!step || step->state != QuestStep::StateActive || !step->location) continue;
            const Vec3 position = step->GetLocationPosition();
            // The quest is passed as owner, so RemoveIcon and ForgetObject can find the icons of
            // its steps.
            AddIcon(position, player, QuestStepFrame, quest);
            // Collecting icons also steers a route: if several active steps ask for a path,
            // SetRouteTarget is called for each in list order, the last one coming last.
            if (step->pathFinding) SetRouteTarget(position);
        }
    }
}

void Minimap::AddObjectIcons(const Vec3& player) {
    if (const World* world = World::GetInstance()) {
        for (Entity* icon : world->mapIcons)
            if (icon && icon->IsEnabled())
                AddSelfPaintedIcon(PositionOf(*icon), player, icon, icon);
    }
    // This icon, the race places and the plants pass no owner, so they cannot be removed by their
    // object and stay until the list is next rebuilt.
    if (mapRouteTargetNode) AddIcon(mapRouteTarget, player, MapRouteTargetFrame, nullptr);
    // Places appear only once the countdown has reached 0. At most the first three are shown, with
    // frames 67, 68 and 69; a race with two racers uses 67 and 68.
    if (race && race->isRunning && race->countdownMs == 0) {
        const int32_t shown = std::min(race->GetRacerCount(), RacePlacesShown);
        for (int32_t i = 0; i < shown; ++i) {
            Vec3 place;
            race->GetPlacePosition(uint32_t(i), place);
            AddIcon(place, player, FirstRacePlaceFrame + i, nullptr);
        }
    }
    for (Plant* plant : Plant::plants.Items())
        if (plant->IsOnMinimap()) AddIcon(PositionOf(*plant), player, PlantFrame, nullptr);
}
