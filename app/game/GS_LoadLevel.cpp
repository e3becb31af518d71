/*
 * Runs the load as a small state machine in which Update does at most one step per call and
 * RunStep's result decides whether the next call moves on. Render and Update share
 * waitingForFrame: Render clears it, step 0 waits for that so the loading screen is drawn before
 * any heavy work, and the last step waits again so one black frame comes before the hand-over. The
 * constructor turns model housekeeping and texture streaming off, and only HandOver turns them
 * back on. The steps depend on their order, since steps 5 to 7 use the World that step 4 made.
 */
#include "app/game/GS_LoadLevel.h"

#include "app/android/HostCalls.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraCollisionMask.h"
#include "gui/GuiLevelManager.h"
#include "gui/InterfaceManager.h"
#include "gui/LoadingScreen.h"
#include "gui/SpriteBank.h"
#include "gui/TouchManager.h"
#include "render/driver/Renderer.h"
#include "render/driver/TextureFilterLevel.h"
#include "render/effects/TextureManager.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/models/ModelManager.h"
#include "sound/SoundManager.h"
#include "world/World.h"

namespace {

// One path for the whole process: MakeWorld reads it at step 4, so it loads whatever the newest
// loader's constructor stored.
std::string levelPath;

constexpr uint32_t ModelIdleFrames = 800;
constexpr int32_t LoadingTextureLod = 2;
constexpr unsigned BilinearFilter = 17;
constexpr unsigned TrilinearFilter = 18;
constexpr int32_t HighEndClass = 6;

struct FolderMount {
    const char* folder;
    const char* extension;
};
constexpr FolderMount LevelFolders[] = {
    {"models", "zor"},   {"characters", "zor"},     {"anims", "anim"}, {"collisions", "coll"},
    {"textures", "tga"}, {"textures_chars", "tga"}, {"tga", "tga"},
};

Renderer* GetRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

void SetHousekeeping(bool on) {
    if (ModelManager* models = ModelManager::GetInstance()) {
        models->housekeepingEnabled = on ? 1 : 0;
        models->idleFrames = ModelIdleFrames;
    }
}

void SetStreaming(bool on) {
    if (TextureManager* textures = TextureManager::GetInstance()) textures->streamingEnabled = on;
}

} // namespace

const std::string& GS_LoadLevel::GetLevelPath() {
    return levelPath;
}

GS_LoadLevel::GS_LoadLevel(const std::string& path) {
    levelPath = path;
    if (LoadingScreen* screen = LoadingScreen::GetInstance()) screen->Load();
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->StopMusic(0, true);
        sound->StopSounds(true);
    }
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->DoCloseAll();
    SetHousekeeping(false);
    SetStreaming(false);
}

// Class 6 is the only one with filter 18. A class not listed, such as 5 or 7, falls to the default
// {1, 1, 17}. The first value goes to SetKeepLoadOrder, the second to streamingBaseLod.
GS_LoadLevel::TextureQuality GS_LoadLevel::TextureQualityFor(int32_t deviceClass) {
    switch (deviceClass) {
    case HighEndClass:
        return {0, 0, TrilinearFilter};
    case 1:
    case 2:
        return {0, 0, BilinearFilter};
    case 0:
    case 3:
    case 4:
        return {0, 1, BilinearFilter};
    default:
        return {1, 1, BilinearFilter};
    }
}

void GS_LoadLevel::Update() {
    if (GS_GamePlay::adBannerShown) {
        GS_GamePlay::adBannerShown = false;
        HostHideAds();
    }
    // Set again in each update, because a GS_Interrupt made during the load turns the warm-up on
    // and zeroes its counter.
    GS_GamePlay::warmUp = false;
    GS_GamePlay::warmUpCounter = GS_GamePlay::WarmUpDoneCount;

    // The counter starts at 0 and may run below it, which lets every update through. After a purge
    // sets it to 100, the next 99 updates return here and the hundredth reaches 0 and looks at the
    // purge counter again.
    if (--waitFrames > 0) return;
    Game* game = Game::GetInstance();
    if (game && game->GetMemoryPurgeCounter() > 0) {
        waitFrames = PurgeWaitUpdates;
        return;
    }
    // Step 8 never returns true, so the loader stays there until HandOver changes the state.
    if (RunStep() && step < LastStep) ++step;
}

bool GS_LoadLevel::RunStep() {
    switch (step) {
    case 0:
        return !waitingForFrame;
    case 1: {
        // A level change made the registry for the previous level; it is read anew.
        StateDataRegistry* states = StateDataRegistry::GetInstance();
        if (!states) states = new StateDataRegistry();
        states->LoadFile("states_game");
        return true;
    }
    case 2:
        if (GuiLevelManager* layouts = GuiLevelManager::GetInstance()) layouts->Load("gui");
        return true;
    case 3:
        MountFoldersAndChooseQuality();
        if (SpriteBank* sprites = SpriteBank::GetInstance()) {
            for (int32_t entry = 0; entry < SpriteBank::NameCount; ++entry)
                sprites->ReleaseSpriteTextures(entry);
        }
        return true;
    case 4:
        MakeWorld();
        return true;
    case 5:
        // Not tested for null here or in the next two steps: MakeWorld has just created the World.
        World::GetInstance()->Init();
        return true;
    case 6:
        ++initProgress;
        // Called once per update until it returns true; the step number stays at 6 meanwhile.
        return World::GetInstance()->InitLevelStep();
    case 7:
        ++finishProgress;
        if (!World::GetInstance()->FinishLevelStep()) return false;
        // Raised again so that step 8 holds back until Render has run once with the load finished.
        waitingForFrame = true;
        return true;
    default:
        if (!waitingForFrame) HandOver();
        return false;
    }
}

void GS_LoadLevel::MountFoldersAndChooseQuality() {
    FileSystem* files = FileSystem::GetInstance();
    for (const FolderMount& mount : LevelFolders)
        files->MountDirectory(PooledString(mount.folder), PooledString(mount.extension));
    const TextureQuality quality = TextureQualityFor(Renderer::GetDeviceProfileId());
    if (TextureManager* textures = TextureManager::GetInstance()) {
        textures->SetDeferredUpload(true);
        textures->defaultLod = LoadingTextureLod;
        textures->SetKeepLoadOrder(quality.unloadLod);
        textures->streamingBaseLod = quality.streamingBaseLod;
    }
    SetAnisotropicLevel(quality.filterMode);
}

// The new CollisionWorld is in place with its ray flags before the World is made and reads the
// level file.
void GS_LoadLevel::MakeWorld() {
    // A World left by a load that never reached play goes first.
    delete World::GetInstance();
    delete CollisionWorld::GetInstance();
    CollisionWorld* collision = new CollisionWorld();
    collision->rayFlags = CollisionWorld::DefaultRayFlags;
    cameraCollisionMask = LevelCameraCollisionMask;
    World* world = new World();
    // A level that does not load is logged by the World; the loader goes on with what it holds.
    world->LoadLevel(levelPath.c_str());
}

void GS_LoadLevel::HandOver() {
    GameStateStack::ChangeState(new GS_GamePlay());
    if (LoadingScreen* screen = LoadingScreen::GetInstance()) screen->Release();
    SetHousekeeping(true);
    SetStreaming(true);
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
}

void GS_LoadLevel::Render() {
    waitingForFrame = false;
    if (step < LastStep) {
        if (LoadingScreen* screen = LoadingScreen::GetInstance()) screen->Draw();
        return;
    }
    Renderer* renderer = GetRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return;
    // Only the viewport's size is used; the rectangle itself starts at 0, 0.
    const Rect whole{0, 0, viewport->Width(), viewport->Height()};
    const uint32_t black = BlackColour;
    renderer->FillRect(whole, black);
}
