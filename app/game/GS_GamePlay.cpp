#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "app/game/OfferWallAward.h"
#include "game/ai/Npc.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/objects/LevelDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/HintTicker.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "online/ZoltPlayerSereverConfig.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "render/driver/PostEffect.h"
#include "scene/collision/CollisionWorld.h"
#include "store/DynamicPricingDB.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

#include <algorithm>

bool GS_GamePlay::warmUp = false;
int32_t GS_GamePlay::warmUpCounter = 0;
bool GS_GamePlay::adBannerShown = false;
bool GS_GamePlay::adReshowRequested = false;

using game::common::online::services::DynamicPricingDB;

GS_GamePlay::GS_GamePlay() {
    DamageReceiver::noDeathFlag = [] {
        const GS_GamePlay* state = GS_GamePlay::GetInstance();
        return state && state->noDeath != 0;
    };
    AimTarget::aimAssistHook = [] {
        const Game* game = Game::GetInstance();
        return game ? AimTarget::AimAssist{game->aimOption, game->aimOptionValue}
                    : AimTarget::AimAssist{};
    };
    Npc::frameRate = [] {
        const Game* game = Game::GetInstance();
        return game ? game->GetFrameRate() : 0;
    };
    Entity::goneHook = [](const Entity* entity) {
        if (GS_GamePlay* state = GS_GamePlay::GetInstance()) state->OnEntityGone(entity);
    };
    Npc::isPlayerAimTarget = [](const Entity* entity) {
        const PlayerController* controller = PlayerController::GetInstance();
        return controller && entity &&
               (controller->autoAimTarget == entity || controller->lockTarget == entity);
    };
    if (World* world = World::GetInstance(); world && world->GetPlayer()) {
        new PlayerController(world->GetPlayer());
        dofFocusEntity = world->GetPlayer();
    }
    // The host fetches the free-cash offers now, so that the store can tell they are ready.
    LoadFreeCashOffers();
    hintTicker = std::make_unique<HintTicker>();
    PlaceQuestButton();
    if (Game* game = Game::GetInstance()) game->LoadProgress();
    // A level that is not playable is the title menu's backdrop.
    LevelDef* def = LevelDef::GetCurrent();
    if (def) def->FireOnStart();
    if (!def || !def->IsPlayable()) {
        SetHudMode(HudTitle);
        if (InterfaceManager* menus = InterfaceManager::GetInstance())
            menus->RequestPush(TitleMenu);
    }
    // The quest board's offers are drawn again for the level that comes.
    Quest::StoreActiveLinkerName(nullptr);
    Quest::PickRandomAvailableQuest();
    pricing = std::make_unique<DynamicPricingDB>();
    // Nothing pressed before the level came (in the last level or over the loading screen)
    // reaches its first steps.
    ClearInput();
    // Store prices and the rewards earned on the offer wall meanwhile are asked for after every
    // level load.
    if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) catalogue->RefreshPrices();
    TapjoyOnlineMgr::GetInstance()->RequestCheck();
}

GS_GamePlay::~GS_GamePlay() {
    // The pricing database goes first: nothing may deliver prices to a half-gone state.
    pricing.reset();
    Npc::frameRate = nullptr;
    Npc::isPlayerAimTarget = nullptr;
    Entity::goneHook = nullptr;
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        if (InventoryMenu* inventory = menus->Find<InventoryMenu>())
            inventory->ReleasePreviewModel();
    // The level goes with its state: a level change makes the next one from scratch.
    delete World::GetInstance();
    delete CollisionWorld::GetInstance();
    DestroyPlayerController();
}

void GS_GamePlay::Enter() {
    if (listenerRegistered) return;
    listenerRegistered = true;
    pricing->AddListener(DynamicPricingDB::PricesAvailable,
                         EventListener::Bind(this, &GS_GamePlay::OnPricesEvent));
}

void GS_GamePlay::Update() {
    // An offer-wall award waits for the first step that can credit it.
    if (IsOfferWallAwardPending()) ApplyOfferWallAward(Game::GetInstance());
    pricing->Update();
    // During a warm-up every step runs as in play, whatever the HUD shows.
    const int32_t shownMode = hudMode;
    if (warmUp) hudMode = HudPlaying;
    RunStep();
    if (warmUp) {
        hudMode = shownMode;
        ++warmUpCounter;
    }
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
