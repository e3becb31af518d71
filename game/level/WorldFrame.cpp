// The World during play: the logic step and the frame over its lists, the destroy queue that
// removes run-time objects without a visible pop, and the small services game code asks of the
// level (indoor areas, checkpoint warps, cutscene skipping, clean-ups).
#include "world/World.h"

#include "engine/core/Log.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/TrailManager.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/population/ProcNPC.h"
#include "game/ai/population/ProcQuest.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/Campsite.h"
#include "game/objects/FogArea.h"
#include "game/objects/FogManager.h"
#include "game/objects/InDoorArea.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/LensFlare.h"
#include "game/objects/LevelDef.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/objects/PointLight.h"
#include "game/objects/SoulPool.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptSkipping.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "sound/MusicManager.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/WorldObject.h"
#include "world/WorldObjectEnvironment.h"

#include <algorithm>
#include <optional>

namespace {

// The campsite's rest state that a warp onto it starts.
constexpr int32_t CampsiteWarpRestState = 5;

// The entry a warp counts its step from. With a mode outside these three there is no base, and the
// warp goes to the first checkpoint whatever the step.
enum WarpMode : int32_t { FromFirst = 0, FromCurrent = 1, FromLast = 2 };

// What the destroy queue reads of an object's model; an object without one is not culled, at
// distance 0, and neither attached nor carrying an attachment.
struct ModelFacts {
    bool culled = false;
    float distance = 0.0f;
    bool attached = false;

    // Copies the facts at the moment of the call. What is done to the model afterwards, such as
    // detaching its attachments, does not show in an instance already made.
    explicit ModelFacts(const Entity* object) {
        const auto* placed = dynamic_cast<const WorldObject*>(object);
        const ModelInstance* model = placed ? placed->GetModelInstance() : nullptr;
        if (model == nullptr) return;
        culled = model->cullState == Renderable::Culled;
        distance = model->cameraDistance;
        attached = model->attachedElsewhere != 0 || model->carriesAttachment != 0;
    }
};

// Both tests must hold: an Actor that IsCharacter turns down gives null too, and the callers then
// treat it as a plain object.
Actor* AsCharacter(Entity* object) {
    return IsCharacter(object) ? dynamic_cast<Actor*>(object) : nullptr;
}

bool IsDown(const Actor* actor) {
    return actor->IsDying() || actor->IsDead();
}

// A WorldObject answers for itself. Any other entity has no such answer, so its hidden flag or its
// not being available stands in for it.
bool IsHiddenObject(const Entity* object) {
    if (const auto* placed = dynamic_cast<const WorldObject*>(object)) return placed->IsHidden();
    return (object->GetFlags() & Entity::FlagHidden) != 0 || !object->IsAvailable();
}

// Takes out every occurrence and keeps the order of the rest. Only addresses are compared, so the
// object itself is not touched.
template <class T>
void EraseAll(std::vector<T*>& list, const void* object) {
    std::erase_if(list, [object](const T* item) { return item == object; });
}

const Vec3& PositionOf(const Entity* object) {
    const Vec3* position = object->GetPosition();
    return position ? *position : Entity::ZeroVector;
}

} // namespace

// In pause only the script budget and the cameras go on. Unpaused but without runLogic, the
// objects and projectiles stand still while script threads and the destroy queue still advance by
// one step.
void World::Update(bool runLogic) {
    // One script budget for everything the step runs (triggers' events, threads, calls), and
    // for what a paused frame's menus call.
    if (luaHost) luaHost->BeginStep();
    if (!paused && runLogic) RunLogic();
    // After the logic, so that the cameras work from where this step left the objects.
    if (CameraManager* cameras = CameraManager::GetInstance()) cameras->Update();
    if (paused) return;
    if (luaHost) {
        luaHost->SetStepMs(logicStepMs);
        luaHost->UpdateThreads();
    }
    if (runLogic) {
        if (ProjectilePool* projectiles = ProjectilePool::GetInstance())
            projectiles->Update(int32_t(logicStepMs));
    }
    // Last in the step, because it deletes objects that the logic and the script threads above may
    // still use.
    UpdateDestroyQueue();
}

// The groups, the pickups and the light at the player run only in a playable level; the rest runs
// in any level. The order matters where a later part reads what the objects' updates have just
// moved.
void World::RunLogic() {
    if (auto* hero = dynamic_cast<Player*>(player)) InteractionComponent::HandOver(*hero);
    const LevelDef* level = LevelDef::GetCurrent();
    const bool playable = level && level->IsPlayable();
    if (playable && groupManager) groupManager->Update();
    const ParticleManager* particles = ParticleManager::GetInstance();
    if (particles && particles->enabled) {
        for (ParticleEffectPool* pool : particleTemplates)
            if (pool->IsTemplateActive()) pool->Update();
    }
    for (LevelMovie* movie : movies)
        if (movie->IsPlaying()) movie->Update();
    // Updates may change the list: its length is read anew at each step.
    for (size_t i = 0; i < updateList.size(); ++i) {
        WorldObject* object = updateList[i];
        if (object->IsEnabled()) object->Update(uint32_t(logicStepMs));
    }
    if (playable) {
        if (Inventory* inventory = Inventory::GetInstance())
            inventory->UpdatePickups(uint32_t(logicStepMs));
    }
    if (EffectManager* effects = EffectManager::GetInstance()) effects->Update();
    ProcQuest::AdvanceTimers(uint32_t(logicStepMs));
    // Comes after the object updates, so the light is taken at the player's position of this step
    // and not of the last one.
    if (playable && player) PointLight::ComputeLightAt(PositionOf(player));
    const RenderScene* scene = RenderScene::GetInstance();
    // The fog follows the view rather than the player. Without a scene or a camera it keeps its
    // last state.
    if (const CameraNode* view = scene ? scene->GetCamera() : nullptr)
        FogManager::GetInstance()->Update(view->GetWorldPosition(), view->GetWorldForward());
    if (TrailManager* trails = TrailManager::GetInstance()) trails->Update(logicStepMs);
    if (SoulPool* souls = SoulPool::GetInstance()) souls->UpdateAll(logicStepMs);
    if (MusicManager* music = MusicManager::GetInstance()) music->Update();
}

void World::Render() {
    // As with the update list, the length is read anew at each step, so a list that shrinks while
    // drawing is not overrun.
    for (size_t i = 0; i < drawList.size(); ++i) drawList[i]->Draw();
    if (renderScene) renderScene->Render();
    if (CameraManager* cameras = CameraManager::GetInstance()) cameras->Apply();
    if (ParticleManager* particles = ParticleManager::GetInstance()) particles->Render();
    if (TrailManager* trails = TrailManager::GetInstance()) trails->Render();
    if (LensFlare* flare = LensFlare::GetInstance()) flare->Render();
    const auto* hero = dynamic_cast<const Player*>(player);
    if (hero && hero->IsAimViewActive() && hero->heldWeapon && hero->heldWeapon->HasAimModel())
        hero->heldWeapon->RenderAimModel();
}

// At most one object is destroyed in a step, which spreads the cost. Hiding is the second resort,
// for a step in which nothing could be destroyed and the queue is above its threshold; an object
// hidden here can then pass the hidden test of DestroyFirstGone in a later step.
void World::UpdateDestroyQueue() {
    if (destroyQueue.empty()) return;
    if (DestroyFirstGone()) return;
    if (destroyQueue.size() > QueueHideThreshold) HideFarthestQueued();
}

// Destroys the first entry, in queue order, that can go unseen: one that is hidden, one culled at
// DestroyDistance or beyond, or a body that has been dead and culled for longer than the limit.
// Returns whether one was destroyed.
bool World::DestroyFirstGone() {
    for (Entity* object : destroyQueue) {
        const ModelFacts model(object);
        int32_t deadMs = 0;
        Actor* actor = AsCharacter(object);
        // The time of a body grows only in steps where it is culled and the loop reaches it;
        // coming into view halts the count but does not reset it. The test below uses the value
        // before this step's addition: with a step of 30 ms, the first three culled steps test 0,
        // 30 and 60.
        if (actor && IsDown(actor) && model.culled) {
            deadMs = actor->deadTimeMs;
            actor->deadTimeMs += logicStepMs;
        }
        // Stands after the counting, so an attached body still gathers its time although it cannot
        // be destroyed yet.
        if (model.attached) continue;
        if (IsHiddenObject(object) || (model.culled && model.distance >= DestroyDistance) ||
            deadMs > DeadTimeLimitMs) {
            // The erasing invalidates the iterators of this loop, so the function must return at
            // once. The entries behind this one wait for a later step, their dead times uncounted
            // in this one.
            DestroyObject(object); // also erases its entry
            return true;
        }
    }
    return false;
}

// Hides one object at most. The first unattached culled one at a distance above 0 wins at once,
// since its going is not seen; failing that, the farthest one in view. With objects in view at 80
// and 120 and a culled one at 15 behind them in the queue, the one at 15 is hidden.
void World::HideFarthestQueued() {
    Entity* farthest = nullptr;
    float farthestDistance = 0.0f;
    for (Entity* object : destroyQueue) {
        const ModelFacts model(object);
        Actor* actor = AsCharacter(object);
        const bool npc = actor && actor->GetKind() == Actor::Kind::Npc;
        const bool lying = actor && IsDown(actor) && actor->animationEnded;
        // The facts above were read before this, so a body that carried something still counts as
        // attached here and becomes a candidate in a later step at the earliest.
        if (npc && lying) actor->DetachAllModels();
        if (model.attached) continue;
        if (model.culled) {
            if (model.distance > 0.0f) {
                object->SetVisible(false);
                return;
            }
            continue;
        }
        // An NPC in view must be down, with its animation ended, and not riding; other objects
        // need only be the farthest. As the comparison is strict and starts at 0, an object
        // without a model is not chosen, and of two equally far the earlier one stays.
        if (model.distance > farthestDistance && (!npc || (lying && !actor->IsRiding()))) {
            farthest = object;
            farthestDistance = model.distance;
        }
    }
    if (farthest) farthest->SetVisible(false);
}

// Empties the queue at once, whatever is in view, except for what the player rides: deleting that
// would take the mount from under it. The index moves only past that entry, so the loop ends only
// because DestroyObject erases the entry it is given.
void World::DestroyAllQueued() {
    const auto* hero = dynamic_cast<const Actor*>(player);
    const Entity* ridden = hero ? hero->ridden : nullptr;
    size_t i = 0;
    while (i < destroyQueue.size()) {
        if (destroyQueue[i] == ridden)
            ++i;
        else
            DestroyObject(destroyQueue[i]); // erases entry i
    }
}

// The one way to delete an object during play. The pointer is dead afterwards, and so are
// iterators into the lists of the World that held it.
void World::DestroyObject(Entity* object) {
    if (auto* npc = dynamic_cast<Npc*>(object)) {
        RemoveNpc(npc);
        npc->Despawn();
    } else if (auto* vehicle = dynamic_cast<Vehicle*>(object)) {
        vehicle->Despawn();
    } else {
        entities.Remove(object);
    }
    // Before the delete, because ForgetObject casts the object dynamically and needs it whole.
    ForgetObject(object);
    delete object;
}

// Clears the references to the object in the World and in the systems that keep any, so that it
// can be deleted. Whatever new list or pointer comes to hold an entity across steps needs its own
// line here, or it dangles after the first destroyed object.
void World::ForgetObject(Entity* object) {
    // Script threads of the object, or caused by it, would reach it after it is gone.
    if (luaHost) luaHost->DropThreadsOf(object);
    entities.Remove(object);
    checkpoints.Remove(object);
    for (std::vector<Entity*>* list : {&characters, &vehicles, &destroyQueue, &indoorAreas,
                                       &mapIcons, &campsites, &lostRoomDoors})
        EraseAll(*list, object);
    if (auto* placed = dynamic_cast<WorldObject*>(object)) {
        updateList.Set(placed, false);
        drawList.Set(placed, false);
    }
    if (LevelDef* level = LevelDef::GetCurrent()) level->ForgetObject(object);
    // The minimap's icons and the world map's markers and the text of a tapped marker.
    if (WorldObjectEnvironment* environment = WorldObjectEnvironment::Get())
        environment->ForgetObject(object);
    // The links of the indoor areas to a fog area that goes.
    for (Entity* area : indoorAreas) {
        auto* indoor = dynamic_cast<InDoorArea*>(area);
        if (indoor && indoor->GetLinkedObject() == object) indoor->SetLinkedObject(nullptr);
    }
    for (LevelMovie* movie : movies) movie->Forget(object);
    if (groupManager) groupManager->Forget(object);
    // Members are set to null and not erased, so the group keeps its length and a script function
    // walking the members while one is destroyed keeps valid iterators. Code that walks members
    // must therefore expect nulls; a dynamic_cast of one gives null and passes it over.
    for (LevelGroup* group : groups)
        std::replace(group->members.begin(), group->members.end(), object,
                     static_cast<Entity*>(nullptr));
    for (LevelFolder* folder : folders) EraseAll(folder->entities, object);
    for (Entity* character : characters) {
        if (auto* actor = dynamic_cast<Actor*>(character); actor && actor->ridden == object)
            actor->ridden = nullptr;
    }
    // Targets, threats, seen lists and follow links of every AI character.
    AICharacter::ForgetCharacter(object);
    Actor::ForgetAttacker(object);
    // Drivers, riders, shot and mount targets, spawn sources and the controller's references.
    Vehicle::ForgetReferencesTo(object);
    // The player is reached through its own pointer, so its mount is let go even if it is not
    // among the characters.
    if (auto* hero = dynamic_cast<Player*>(player)) {
        // An interaction component lets go of the player's interactions when it goes.
        if (hero->ridden == object) hero->ridden = nullptr;
    }
    for (Quest* quest : Quest::quests.Items()) quest->ForgetAmbushRole(object);
    NPCSpawnArea::ForgetCharacter(object);
    ProcNPC::ForgetCharacter(object);
    if (player == object) player = nullptr;
    if (currentCheckpoint == object) currentCheckpoint = nullptr;
    // The slot is emptied and the others stay in place, because a slot's index tells which shake
    // it is.
    for (Entity*& shake : shakeEffects)
        if (shake == object) shake = nullptr;
}

// Hides only those characters that are dying or dead and still shown; the living stay as they are.
// The vehicle list is searched too, for entries that count as characters.
void World::HideCharacters() {
    for (std::vector<Entity*>* list : {&characters, &vehicles}) {
        for (Entity* object : *list) {
            const Actor* actor = AsCharacter(object);
            if (actor && !IsHiddenObject(object) && object->IsAvailable() && IsDown(actor))
                object->SetVisible(false);
        }
    }
}

// Takes only vehicles spawned at run time that are wrecked or have no driver. Those placed by the
// level file stay visible.
void World::HideVehicles() {
    for (Entity* object : vehicles) {
        const auto* vehicle = dynamic_cast<const Vehicle*>(object);
        if (vehicle && !IsHiddenObject(object) && object->IsAvailable() &&
            vehicle->spawnedAtRunTime && (IsDown(vehicle) || vehicle->driver == nullptr))
            object->SetVisible(false);
    }
}

bool World::IsSkipping() {
    return ScriptSkipping::IsRaised();
}

// Runs movies and script threads alone, step after step without rendering, until something they
// run clears skip. The other ends are that no thread is active, that the budget is spent or that
// the step limit is reached; these leave skip as it is.
void World::FastForwardCutscene(bool& skip) {
    ScriptSkippingScope skipping;
    // The whole skip has one step's script budget, however many steps it runs.
    std::optional<ScriptCeiling> ceiling;
    if (luaHost) ceiling.emplace(luaHost->GetBounds());
    const uint32_t stepMs = uint32_t(logicStepMs);
    uint32_t steps = 0;
    while (skip) {
        // Movies step before the threads, so that a thread watching a movie sees its new state
        // within the same step.
        for (LevelMovie* movie : movies)
            if (movie->IsPlaying()) movie->Step(stepMs);
        if (luaHost) {
            luaHost->SetStepMs(logicStepMs);
            luaHost->UpdateThreads();
        }
        // Tested after the threads have run, so a thread that finishes in this very step ends the
        // skip without an empty one. The step is not counted yet, hence the 1 added in the
        // message.
        if (!luaHost || !luaHost->AnyThreadActive()) {
            LogPrintf("World::FastForwardCutscene: no script thread runs, skipping ends after %u "
                      "steps",
                      steps + 1);
            break;
        }
        if (luaHost->GetBounds().BudgetSpent()) {
            LogPrintf("World::FastForwardCutscene: the scripts spent the skip's budget after %u "
                      "steps",
                      steps + 1);
            break;
        }
        // Counts the step just run. With a limit of 3, the count reaches 3 after the third step
        // and no fourth one runs.
        if (++steps >= MaxFastForwardSteps) {
            LogPrintf("World::FastForwardCutscene: the cutscene did not end within %u steps",
                      MaxFastForwardSteps);
            break;
        }
    }
}

// Where areas overlap, the first in the list wins. With activateFog the zone is set in either
// case, so leaving an area brings back the fog of the level.
bool World::FindIndoorAreaAt(const Vec3& point, bool activateFog) const {
    for (const Entity* object : indoorAreas) {
        const auto* area = dynamic_cast<const InDoorArea*>(object);
        if (area == nullptr || !area->GetBounds().Contains(point)) continue;
        if (activateFog) FogManager::GetInstance()->SetActiveZoneOf(area->GetLinkedObject());
        return true;
    }
    if (activateFog) {
        const LevelDef* level = LevelDef::GetCurrent();
        FogManager::GetInstance()->SetActiveZoneOf(level ? level->GetFogArea() : nullptr);
    }
    return false;
}

// Steps through the checkpoints in their sorted order, wrapping at both ends, and makes the one
// reached current even if there is no player to move.
void World::WarpToCheckpoint(int32_t step, int32_t mode) {
    const uint32_t count = checkpoints.GetCount();
    if (count == 0) return;
    const int64_t n = count;
    int64_t base = -1; // -1: the first entry
    if (mode == FromFirst) {
        base = 0;
    } else if (mode == FromLast) {
        base = n - 1;
    } else if (mode == FromCurrent) {
        // If the current checkpoint is null or no longer listed, the base stays -1 and the step is
        // ignored.
        for (uint32_t i = 0; i < count; ++i)
            if (currentCheckpoint && checkpoints[i] == currentCheckpoint) base = i;
    }
    Entity* target = checkpoints[0];
    if (base >= 0) {
        // The second remainder brings negative results back into range: of 5 entries, base 0 and
        // step -1 give -1, then 4, the last; base 4 and step 3 give 2. The 64-bit base keeps the
        // sum from overflowing for a large step.
        const int64_t index = ((base + step) % n + n) % n;
        if (checkpoints[uint32_t(index)]) target = checkpoints[uint32_t(index)];
    }
    currentCheckpoint = target;
    if (player && target) {
        if (auto* actor = dynamic_cast<Actor*>(player)) actor->SetMoveMode(Actor::ModeGround);
        // Moves (and propagates) only when the target is farther than the placement tolerance:
        // the local offset of an attached player, else its position.
        const EntityParentLink* link = player->GetParentLink();
        // Only the position comes from the checkpoint; rotation and scale stay the player's own.
        // For an attached player the rotation is the local one, to match the local offset its
        // transform is set by.
        const Quat rotation = link ? link->localRotation : *player->GetRotation();
        player->SetTransform(PositionOf(target), rotation, player->GetScale());
    }
    static const PooledString campsiteName("Campsite");
    const PooledString* typeName = target ? target->GetTypeName() : nullptr;
    // Outside the test for a player, so a campsite begins its rest state even when nobody was
    // moved.
    if (typeName && *typeName == campsiteName) {
        if (auto* campsite = dynamic_cast<Campsite*>(target))
            campsite->SetRestState(CampsiteWarpRestState);
    }
}

void World::ResetParticleBuffers() {
    if (ParticleManager* particles = ParticleManager::GetInstance()) particles->ResetBuffers();
}
