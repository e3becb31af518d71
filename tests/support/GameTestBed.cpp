#include "tests/support/GameTestBed.h"

#include "app/android/DeviceQuirks.h"
#include "app/android/EngineHooks.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "app/game/OfferWallAward.h"
#include "engine/core/System.h"
#include "game/ai/AICharacter.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "platform/HostFolders.h"
#include "social/front/ClientSNSInterface.h"

GameTestBed::GameTestBed() {
    SetHostDataFolder(saveFolder.Path().c_str());
    SetApplicationPath(applicationFolder.Path());
    SetHostCallHandler(&host);
    InstallEngineHooks(); // as the glue does before it starts the engine
}

GameTestBed::~GameTestBed() {
    Stop();
    tralo::TrackingManager::FreeInstance();
    TapjoyOnlineMgr::DestroyInstance();
    ClientSNSInterface::DestroyInstance();
    GameStateStack::DestroyAll();
    GameStateStack::Reset();
    ClearOfferWallAward();
    Game::ResumeAllSound();
    Game::modifierKeyHeld = false;
    Game::backPressed = false;
    Game::menuPressed = false;
    // The AI switch is process-wide: a game that ends in a cinematic leaves it off.
    AICharacter::globalAiEnabled = true;
    DeviceQuirks::Clear();
    DeviceQuirks::PushRenderSettings();
    SetHostCallHandler(nullptr);
    SetApplicationPath("");
    SetHostDataFolder(nullptr);
}

Game& GameTestBed::Start(bool withRenderer) {
    game = CreateGame();
    System::SetApplication(game, "GameTest");
    System::Init(!withRenderer, 0);
    return *game;
}

void GameTestBed::Stop() {
    if (!game) return;
    System::Shutdown();
    delete game;
    game = nullptr;
}
