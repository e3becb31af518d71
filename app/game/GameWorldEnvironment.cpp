/*
 * Connects the level's objects to the game's singletons. Questions are answered from the lens
 * flare, the sound manager and the gameplay state, with a default when one of them does not exist.
 * Notices that an object or a World is going away travel the other way, to the minimap, the world
 * map and the quest log, which must drop their pointers to it.
 */
#include "app/game/GameWorldEnvironment.h"

#include "app/game/GS_GamePlay.h"
#include "audio/SonraEngine.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/LensFlare.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/hud/GuiMapView.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/QuestLogMenu.h"
#include "sound/SoundManager.h"
#include "world/World.h"

bool GameWorldEnvironment::IsDaytime() const {
    const LensFlare* flare = LensFlare::GetInstance();
    return !flare || flare->IsDay();
}

bool GameWorldEnvironment::FollowSound(int32_t soundId, const Vec3& position) {
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds) return false;
    const EmitterHandle& emitter = sounds->GetEmitter(soundId);
    // The null emitter means there is nothing to move for this sound id, so the caller gets false
    // and no position is set.
    if (emitter == SoundManager::NullEmitter) return false;
    // Placed in the world (not relative to the listener), where the object stands now.
    SonraEngine& engine = sounds->GetEngine();
    engine.Set3DEmitterPosition(emitter, position.x, position.y, position.z);
    engine.Set3DEmitterParameteri(emitter, 0, 0);
    return true;
}

const Entity* GameWorldEnvironment::GetTargetObject() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->GetFocusTarget() : nullptr;
}

std::unique_ptr<ObjectScriptHooks> GameWorldEnvironment::BindScriptHooks(Entity& owner) {
    World* world = World::GetInstance();
    // The hooks are made even without a World, with a null script host, and are bound to the owner
    // before the caller takes ownership of them.
    auto hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(&owner);
    return hooks;
}

void GameWorldEnvironment::ForgetObject(const Entity* object) {
    if (Minimap* minimap = Minimap::GetInstance()) minimap->ForgetObject(object);
    // The world map's markers and the text of a tapped marker.
    GuiMapView::ForgetObject(object);
}

void GameWorldEnvironment::ForgetWorld(const World* world) {
    // The quest log's selection is one of the World's linkers.
    QuestLogMenu::ForgetWorld(world);
    GuiMapView::ForgetAllObjects();
    // Deleting null does nothing, so a World that has no minimap needs no test.
    delete Minimap::GetInstance();
}

void InstallGameWorld() {
    // Static, so the pointer installed below stays valid after this function returns.
    static GameWorldEnvironment environment;
    RegisterBuiltinObjectClasses();
    WorldObjectEnvironment::Install(&environment);
}

void RemoveGameWorld() {
    WorldObjectEnvironment::Install(nullptr);
}
