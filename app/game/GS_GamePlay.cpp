#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "gui/InterfaceManager.h"
#include "online/ZoltPlayerSereverConfig.h"
#include "scene/collision/CollisionWorld.h"
#include "store/DynamicPricingDB.h"
#include "world/World.h"

bool GS_GamePlay::warmUp = false;
int32_t GS_GamePlay::warmUpCounter = 0;
bool GS_GamePlay::adBannerShown = false;

using game::common::online::services::DynamicPricingDB;

GS_GamePlay::GS_GamePlay() {
    if (Game* game = Game::GetInstance()) game->LoadProgress();
    pricing = std::make_unique<DynamicPricingDB>();
}

GS_GamePlay::~GS_GamePlay() {
    // The pricing database goes first: nothing may deliver prices to a half-gone state.
    pricing.reset();
    // The level goes with its state: a level change makes the next one from scratch.
    delete World::GetInstance();
    delete CollisionWorld::GetInstance();
}

void GS_GamePlay::Enter() {
    if (listenerRegistered) return;
    listenerRegistered = true;
    pricing->AddListener(DynamicPricingDB::PricesAvailable,
                         EventListener::Bind(this, &GS_GamePlay::OnPricesEvent));
}

void GS_GamePlay::Update() {
    // During a warm-up every step runs as in play, whatever the HUD shows.
    const int32_t shownMode = hudMode;
    if (warmUp) hudMode = HudPlaying;
    RunStep();
    if (warmUp) {
        hudMode = shownMode;
        ++warmUpCounter;
    }
}

void GS_GamePlay::RunStep() {
    if (CheckVersionOnce()) return;
    if (fadeMs > 0) {
        const int32_t step =
            Game::GetInstance() ? Game::GetInstance()->GetStepMs() : Game::NominalStepMs;
        fadeMs = fadeMs > step ? fadeMs - step : 0;
    }
    if (World* world = World::GetInstance()) world->Update(true);
}

bool GS_GamePlay::CheckVersionOnce() {
    // The answer to the version prompt goes to the game's hook, which does nothing yet.
    versionCheckPending = false;
    Game* game = Game::GetInstance();
    if (!game || game->versionCheckDone || !ZoltPlayerSereverConfig::m_isConfigured) return false;
    static_cast<void>(ZoltPlayerSereverConfig::GetGameLatestVersion());
    game->versionCheckDone = true;
    versionCheckPending = true;
    return true;
}

void GS_GamePlay::Render() {
    // Nothing is drawn after an interruption until an update has counted.
    if (warmUp && warmUpCounter <= 0) return;
    const int32_t shownMode = hudMode;
    if (warmUp) hudMode = HudPlaying;
    if (World* world = World::GetInstance()) world->Render();
    if (warmUp) {
        hudMode = shownMode;
        ++warmUpCounter;
        if (warmUpCounter > WarmUpLastCount) warmUp = false;
    }
}

void GS_GamePlay::OpenMenu(int32_t menuId) {
    hudMode = HudMenu;
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPush(menuId);
}

void GS_GamePlay::StartFade(int32_t kind, int32_t durationMs, float strength) {
    fadeKind = kind;
    fadeMs = durationMs;
    fadeStrength = strength;
}
