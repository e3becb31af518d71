/*
 * Elects the object the player can use and passes its events on to script. Each Update measures
 * the distance to the player, and a component claims the player's currentInteraction when it is in
 * range and nearer than the present holder. HandOver has to run between rounds: it moves the
 * holder to previousInteraction, which SetActiveInteraction compares with to tell an arrival from
 * a stay.
 */
#include "game/objects/InteractionComponent.h"

#include "game/characters/Actor.h"
#include "game/characters/Player.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "world/Deco.h"
#include "world/World.h"

#include <typeinfo>

namespace {

// The player itself is known by its exact class without a search of the class tree; the cast
// decides for any other entity.
Player* AsPlayer(Entity* entity) {
    // Must come before typeid, which throws std::bad_typeid for a dereferenced null pointer.
    if (!entity) return nullptr;
    if (typeid(*entity) == typeid(Player)) return static_cast<Player*>(entity);
    return dynamic_cast<Player*>(entity);
}

Player* WorldPlayer() {
    World* world = World::GetInstance();
    return world ? AsPlayer(world->GetPlayer()) : nullptr;
}

// Characters stand where their mount is while they ride.
Vec3 PlaceOf(const Entity& e, const Actor* asActor) {
    if (asActor) return asActor->GetNodePosition();
    const Vec3* p = e.GetPosition();
    return p ? *p : Entity::ZeroVector;
}

// The gameplay state's current step, when the owner is its quest's location.
QuestStep* StepLocatedAt(const Entity* owner) {
    QuestStep* step =
        Quest::gameHooks.currentGameStep ? Quest::gameHooks.currentGameStep() : nullptr;
    return step && step->quest && step->quest->location == owner ? step : nullptr;
}

QuestLinker* LinkerLocatedAt(const Entity* owner) {
    QuestLinker* linker = Quest::gameHooks.linkedLinker ? Quest::gameHooks.linkedLinker() : nullptr;
    return linker && linker->quest && linker->quest->location == owner ? linker : nullptr;
}

} // namespace

InteractionComponent::~InteractionComponent() {
    // The player holds plain pointers to components, so both are cleared before this one goes
    // away.
    if (Player* player = WorldPlayer()) {
        if (player->currentInteraction == this) player->currentInteraction = nullptr;
        if (player->previousInteraction == this) player->previousInteraction = nullptr;
    }
    if (ownEventHooks) ownEventHooks->Clear();
}

void InteractionComponent::Init(Entity* boundOwner, bool withHooks) {
    interactionOwner = boundOwner;
    ownerActor = dynamic_cast<const Actor*>(interactionOwner);
    // These defaults overwrite earlier values, so owners set their own radius and icon offset
    // after Init.
    radii[0] = UseRadius;
    radii[1] = TalkRadius;
    radii[2] = NoticeRadius;
    iconOffset = DefaultIconOffset;
    SetRadius(DefaultRadius);
    if (!withHooks || !interactionOwner) return;
    // A deco that compiled its event properties already keeps them: compiling clears the
    // source texts, so a second set of hooks would have no handlers.
    if (auto* deco = dynamic_cast<Deco*>(interactionOwner); deco && deco->GetScriptHooks()) {
        // These hooks are borrowed: ownEventHooks stays empty, so the destructor does not clear
        // what the deco still uses.
        eventHooks = EntityScriptHooks::Of(deco->GetScriptHooks());
        return;
    }
    World* world = World::GetInstance();
    ownEventHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    ownEventHooks->Bind(interactionOwner);
    eventHooks = ownEventHooks.get();
}

void InteractionComponent::Update() {
    Player* player = WorldPlayer();
    if (!player) {
        UpdateDistance();
        return;
    }
    const InteractionComponent* current = player->currentInteraction;
    const float d = UpdateDistance();
    // Both sides are squares: a radius of 2 gives a limit of 4, and a distance of 1.5 gives 2.25,
    // which is in range. That beats a holder stored at 3 but not one at 2.25, as the comparison is
    // strict. A holder that has moved out of range gives up the place.
    const bool inRange = d <= radiusSq;
    if (current == this) {
        SetActiveInteraction(inRange ? this : nullptr);
    } else if (inRange && (!current || d < current->playerDistanceSq)) {
        SetActiveInteraction(this);
    }
}

float InteractionComponent::UpdateDistance() {
    World* world = World::GetInstance();
    Entity* player = world ? world->GetPlayer() : nullptr;
    if (!interactionOwner || !player) return playerDistanceSq = FarDistanceSq;
    const Actor* playerActor = AsPlayer(player);
    // A player entity that is not a Player may still be an Actor, whose node position is then the
    // one to measure from.
    if (!playerActor) playerActor = dynamic_cast<const Actor*>(player);
    const Vec3 a = PlaceOf(*interactionOwner, ownerActor), b = PlaceOf(*player, playerActor);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return playerDistanceSq = dx * dx + dy * dy + dz * dz;
}

void InteractionComponent::OnDamage(Entity* attacker, Damage& damage,
                                    const WeaponInstance* source) {
    // A virtual call, so an owner that replaces only OnHit still hears of damage.
    OnHit(attacker, damage, source);
}

void InteractionComponent::OnHit(Entity*, Damage&, const WeaponInstance*) {
    FireOnHit();
}

int32_t InteractionComponent::FireEvent(int32_t event, Entity* other) {
    return eventHooks ? eventHooks->Fire(event, other) : 0;
}

void InteractionComponent::SetActiveInteraction(InteractionComponent* component) {
    Player* player = WorldPlayer();
    if (!player) return;
    if (!component) {
        player->currentInteraction = nullptr;
        return;
    }
    const Entity* owner = component->interactionOwner;
    if (QuestStep* step = StepLocatedAt(owner)) {
        if (gameHooks.startAcceptedQuest) gameHooks.startAcceptedQuest();
        // The step is cleared before it is activated, so that the next round does not find it at
        // this location and start it again; the local pointer keeps it at hand for Activate.
        if (gameHooks.clearCurrentStep) gameHooks.clearCurrentStep();
        step->Activate();
        return;
    }
    if (QuestLinker* linker = LinkerLocatedAt(owner)) {
        linker->quest->FireOnVisibility();
        if (gameHooks.clearLinkedQuest) gameHooks.clearLinkedQuest();
        linker->LoadQuestLevel();
        return;
    }
    // A component held in the last step is now previousInteraction, so staying in range uses it
    // once: arrival calls Interact, and the following steps only make it current again. Leaving
    // for a step and coming back uses it anew.
    if (component->UsedOnArrival() && component != player->previousInteraction) {
        component->Interact();
        // The use may have taken the player or the component away.
        player = WorldPlayer();
        if (!player) return;
    }
    player->currentInteraction = component;
}

void InteractionComponent::ClearActiveInteractionIfCurrent() {
    if (Player* player = WorldPlayer(); player && player->currentInteraction == this)
        SetActiveInteraction(nullptr);
}

void InteractionComponent::HandOver(Player& player) {
    // Copied before it is cleared. The next round then starts without a holder, so the first
    // component in range takes the place and nearer ones replace it.
    player.previousInteraction = player.currentInteraction;
    player.currentInteraction = nullptr;
}

InteractionComponent* InteractionComponent::GetCurrent() {
    const Player* player = WorldPlayer();
    return player ? player->currentInteraction : nullptr;
}
