/*
 * Owns the game's life from start to shutdown and turns the host's calls into work for the engine.
 * Tick is the centre: it draws first, then turns the elapsed real time into fixed steps, and Step
 * updates the state stack, the touches, the timers and a requested save. Pause, Suspend, the key
 * entries and the other entries that change the running game take tickLock, so they fall between
 * ticks. The lock is a plain mutex, so a method that holds it must not call another that takes it.
 * Low-memory signals and touches do not lock; they leave a counter or a queued event that a later
 * tick handles. Settings and tracking timers are kept in files that Init reads back.
 */
#include "app/game/Game.h"

#include "app/android/DeviceQuirks.h"
#include "app/android/DeviceSizeClass.h"
#include "app/android/Glue.h"
#include "app/android/GlueState.h"
#include "app/android/HostCalls.h"
#include "app/android/HostMethods.h"
#include "app/game/GS_Continue.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Interrupt.h"
#include "app/game/GS_SelectLanguage.h"
#include "app/game/GameHooks.h"
#include "app/game/GameStateStack.h"
#include "app/game/OfferWallAward.h"
#include "app/game/SNSRequestResultGameEvent.h"
#include "app/game/TimerRegistry.h"
#include "app/game/TouchSpace.h"
#include "engine/core/CheckedFormat.h"
#include "engine/core/DataReader.h"
#include "engine/core/DirectorySource.h"
#include "engine/core/EventListener.h"
#include "engine/core/EventManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Random.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/StreamValues.h"
#include "engine/core/System.h"
#include "engine/core/TextTable.h"
#include "fx/effects/ModelInstancePool.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/LensFlare.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiSettings.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/LoadingScreen.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "gui/TouchManager.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/MenuKeys.h"
#include "gui/menus/MenuTable.h"
#include "gui/menus/Popup.h"
#include "online/GameIdSettings.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "platform/Clock.h"
#include "platform/HostDevice.h"
#include "render/driver/DeviceProfile.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Renderer.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/TextureManager.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "social/front/ClientSNSInterface.h"
#include "social/sharing/SNSManager.h"
#include "sound/SoundManager.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// PauseAllSound and ResumeAllSound both test this first, so a pause by the host followed by one
// from GS_Interrupt suspends the engine once, and the first resume undoes both.
std::atomic<bool> Game::soundPaused{false};
std::atomic<bool> Game::modifierKeyHeld{false};
std::atomic<bool> Game::backPressed{false};
std::atomic<bool> Game::menuPressed{false};

namespace {

// The pooled models' stamps: the logic time the game has run.
int64_t TotalLogicMs() {
    const Game* game = Game::GetInstance();
    return game ? game->GetTotalLogicMs() : 0;
}

// A level is in play once the loader handed its World to the gameplay state.
bool LevelInPlay() {
    return GS_GamePlay::GetInstance() && World::GetInstance();
}

// The index into this table is the language value stored in the settings record, so a new order
// would change the language of existing saves.
const char* const LanguageCodes[Game::LanguageCount] = {"en", "fr", "de",      "it", "es",
                                                        "pt", "ja", "zh-Hans", "ko", "ru"};
// The host's language codes in its own order.
const char* const HostLanguageCodes[Game::LanguageCount] = {"en", "fr", "de", "es",      "it",
                                                            "pt", "ja", "ko", "zh-Hans", "ru"};

constexpr int32_t ReminderButtonText = 604;
constexpr int32_t ComeBackReminderId = 13734;
constexpr int32_t LowHealthReminderId = 13735;
constexpr int32_t FreeItemReminderId = 13736;
// The message texts, drawn from [first, last).
constexpr int32_t LowHealthTexts[2] = {9410, 9414};
constexpr int32_t FreeItemTexts[2] = {9406, 9409};
constexpr float LowHealthRatio = 0.2f;
constexpr int32_t MsPerSecond = 1000;
constexpr int32_t SessionStartEvent = 2698;
constexpr int32_t LowMemoryPurgeCount = 1000;
constexpr int32_t PauseEvent = 3020;
// Tracking events carry the player's 0-based level from this value on.
constexpr int32_t TrackedLevelBase = 3625;

Renderer* GetRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

const char* Text(int32_t id) {
    // Yields an empty string and never null, so callers can build a std::string from the result
    // directly.
    TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(id) : nullptr;
    return text ? text : "";
}

KeyValue IntegerValue(int32_t number) {
    KeyValue value(KeyValue::TypeInteger);
    value.number = number;
    return value;
}

bool IsVersionValid(const KeyValueTable& table) {
    const KeyValue& version = table.GetValue(PooledString("save_version"));
    return version.type == KeyValue::TypeInteger && version.number == Game::SaveVersion;
}

// A field of the settings record; false where the record ends, which is no damage: records of
// older versions are shorter.
bool ReadInt32(DataReader& in, int32_t& value) {
    return in.Remaining() >= 4 && in.I32(value);
}

bool ReadByte(DataReader& in, bool& value) {
    uint8_t byte = 0;
    if (in.Remaining() < 1 || !in.U8(byte)) return false;
    value = byte != 0;
    return true;
}

} // namespace

Game* CreateGame() {
    return new Game();
}

Game::Game() {
    CollisionQuery::defaultFlagFilter = CollisionWorld::DefaultRayFlags;
    // The configuration must be read first, as ApplyDeviceQuirks hands it to the quirk table.
    ReadDeviceConfig();
    ApplyDeviceQuirks();
    TapjoyOnlineMgr::SetAwardHandler(&OnOfferWallAward);
    ModelInstancePool::SetClock(&TotalLogicMs);
}

Game::~Game() = default;

const char* Game::LanguageCode(int32_t index) {
    return index >= 0 && index < LanguageCount ? LanguageCodes[index] : nullptr;
}

// Matches the two tables by code text because their orders differ: host code 3 is "es", which is
// index 4 here, and host code 7 is "ko", which is index 8. A code outside the table gives -1,
// which makes Init open the language menu.
int32_t Game::LanguageFromHostCode(int32_t hostCode) {
    if (hostCode < 0 || hostCode >= LanguageCount) return -1;
    for (int32_t i = 0; i < LanguageCount; ++i) {
        if (strcmp(LanguageCodes[i], HostLanguageCodes[hostCode]) == 0) return i;
    }
    return -1;
}

void Game::ReadDeviceConfig() {
    const std::string path = MakeApplicationFilePath(DeviceConfigTable::FileName);
    if (deviceConfig.ReadFile(path.c_str()))
        LogPrintf("Game: device configuration from %s: manufacturer \"%s\", model \"%s\", graphics "
                  "chip \"%s\"",
                  path.c_str(), deviceConfig.GetManufacturer(), deviceConfig.GetModel(),
                  deviceConfig.GetGraphicsChip());
}

void Game::ApplyDeviceQuirks() {
    DeviceQuirks::Apply(deviceConfig, GetConfiguredGameId().c_str(), GetSecondGameId().c_str(),
                        GetDeviceSizeClass() == DeviceSizeClass::Other);
    // The game is made before the engine starts, so the renderer is created with these.
    DeviceQuirks::PushRenderSettings();
}

void Game::Init() {
    // The host may pause or suspend while the singletons are being created: those entries wait.
    std::lock_guard<std::mutex> hold(tickLock);
    largeScreen = IsLargeScreen();
    // Profile 5 gets the half scale even when its viewport does not count as a large screen.
    uiPositionScale = largeScreen || GetDeviceProfileId() == 5 ? 0.5f : 1.0f;
    // The 2D layer reads these without depending on the game.
    GetGuiSettings().uiPositionScale = uiPositionScale;
    GetGuiSettings().deviceSuffix = MakeDeviceSpecificName("");
    ModelInstance::SetAimOverlayScale(AimOverlayScale());
    // The screen the host reported: the loading screen picks its background frame by it.
    GetGlueScreenSize(&GetGuiSettings().screenWidth, &GetGuiSettings().screenHeight);
    LogStdoutPrintf("device type %d ", GetDeviceProfileId());
    InstallGameHooks();

    // The results are dropped on purpose: the rest of the code reaches these objects through
    // GetInstance, and Shutdown deletes each of them.
    new TouchManager();
    new InputState();
    new GuiLevelManager();
    new TextRenderer();
    new TextTable();
    new EventManager();
    new IAPCatalogue();
    new LoadingScreen();
    auto* social = new SNSManager();
    social->SetPlaceholder("%s", game::sns::SNSDataCache::NameKey);
    social->SetEventManager(EventManager::GetInstance(), &game::sns::DispatchSNSResult);

    // Shutdown does not delete the tracking manager, so one may already exist when Init runs.
    if (!tralo::TrackingManager::GetInstance())
        new tralo::TrackingManager(GameVersion, GetConfiguredGameIdNumber(),
                                   tralo::TRACKING_SERVER_PRODUCTION);

    // LoadTracking returns at once without a registry, so the registry has to be made first.
    new TimerRegistry();
    LoadTracking();

    if (HostGameLunchedfromPN() != 0)
        SendTrackingEvent(tralo::TrackingManager::GetInstance(), 4225, 14226, 0, 0, 0, 0);

    FileSystem* files = FileSystem::GetInstance();
    files->MountDirectory(PooledString("fonts"), PooledString("bsprite"));
    files->MountDirectory(PooledString("sprites"), PooledString("bsprite"));
    files->MountDirectory(PooledString("fonts_android"), PooledString("tga"));
    files->MountDirectory(PooledString("sprites_android"), PooledString("tga"));
    files->MountDirectory(PooledString("shaders"), PooledString("xml"));

    if (Renderer* renderer = GetRenderer()) renderer->LoadOwnTechnique("_primitive.xml");
    TextureManager::GetInstance()->SetDeferredUpload(true);
    TextureManager::GetInstance()->SetKeepLoadOrder(0);

    SoundManager* sound = new SoundManager();
    sound->Init();
    sound->SetMusicSource(CreateDirectorySource(PooledString("music"), PooledString("*")));
    sound->SetSoundSource(CreateDirectorySource(PooledString("sounds"), PooledString("wav")));

    // The check comes before LoadSettings because that call alone does not tell whether the
    // language came from a file. Even a valid record can hold a language outside the table, hence
    // the range test.
    if (IsSettingsSaveValid()) {
        LoadSettings();
        languageKnown = language >= 0 && language < LanguageCount;
    } else {
        language = LanguageFromHostCode(HostGetPhoneLanguage());
        languageKnown = language >= 0;
    }
    // The fonts and the text table need a real index, so 0 ("en") stands in while the language
    // menu is up. languageKnown stays false, and Init then does not write the settings.
    if (!languageKnown) language = 0;

    SetTextLanguage(language);
    TextTable::GetInstance()->Load(language);

    (new SpriteBank())
        ->LoadSprites(SpriteBank::Names, SpriteBank::NameCount, 1, 17, largeScreen, IsMidScreen());
    InitSpriteBatch();
    RandomSeedFromClock();

    (new InterfaceManager())->LoadLevels(BuildMenuTable);
    (new HudNotificationQueue())->CreatePage();
    (new Popup())->CreatePage();

    // Comes after LoadTracking, so that a timer read from the tracking file can be found here; a
    // first run gets a new one.
    TimerRegistry::GetInstance()->GetOrCreate(PlayTimeTimer);
    RegisterSessionListener();

    // ScaleTouch and OnTouchCancel convert the host's coordinates with this rectangle, which is
    // taken once here.
    if (Renderer* renderer = GetRenderer()) {
        if (const Rect* viewport = renderer->GetViewport()) displayRect = *viewport;
    }

    if (languageKnown) {
        SaveSettings();
        GameStateStack::ChangeState(new GS_Continue());
    } else {
        GameStateStack::ChangeState(new GS_SelectLanguage());
    }
}

// Holds the tick lock so that no tick runs halfway through. The states go first because they use
// everything else, the menus go before the text renderer and the sprite bank, and the resource
// caches go before the file system. Deleting a null instance does nothing, so objects that were
// never made need no test.
void Game::Shutdown() {
    std::lock_guard<std::mutex> hold(tickLock);
    AchievementManager::DestroyInstance();
    GameStateStack::DestroyAll();
    // A shutdown during a load leaves the level's worlds without a gameplay state to own them.
    delete World::GetInstance();
    delete CollisionWorld::GetInstance();
    delete StateDataRegistry::GetInstance();
    ReleaseSpriteBatch();
    delete GuiLevelManager::GetInstance();
    delete TextTable::GetInstance();
    delete IAPCatalogue::GetInstance();
    delete LoadingScreen::GetInstance();
    delete HudNotificationQueue::GetInstance();
    delete Popup::GetInstance();
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) {
        menus->Clear();
        delete menus;
    }
    RemoveGameHooks();
    delete TextRenderer::GetInstance();
    delete EventManager::GetInstance();
    delete SpriteBank::GetInstance();
    ModelInstancePool::DestroyInstance();
    delete SoundManager::GetInstance();
    DestroySonraEngine();
    AnimationCache::Destroy();
    ModelManager::Destroy();
    TechniqueRegistry::Destroy();
    TextureManager::Destroy();
    FileSystem::DestroyInstance();
    delete InputState::GetInstance();
    delete TouchManager::GetInstance();
    delete TimerRegistry::GetInstance();
    delete SNSManager::GetInstance();
}

// Runs from Tick before the frame is drawn, once per low-memory signal and not on each tick of the
// countdown.
void Game::PurgeCaches() {
    AnimationCache::GetInstance()->UnloadAll();
    ModelManager::GetInstance()->ReloadGraphics();
    System::FreeScratchBuffer(0);
    TextureManager::GetInstance()->UnloadUnused(5);
    if (World* world = World::GetInstance()) world->PurgeUnused();
}

// Acts only when a host value differs from the one last seen, so a value that the game changed
// itself stays until the host reports something new. The two answers form bits 1 and 2, so a
// device that gives both has 3.
void Game::ApplyHostInputFlags() {
    // Either compact-device answer means a device whose slide-out game pad drives the game.
    const int32_t padFlags =
        (glueZeusDevice.load() != 0 ? 1 : 0) | (glueDocomoZeusDevice.load() != 0 ? 2 : 0);
    if (padFlags != seenHostPadFlags) {
        seenHostPadFlags = padFlags;
        hardwarePadInUse = padFlags != 0;
    }
    const int32_t mode = glueTouchPadMode.load();
    if (mode != seenHostTouchPadMode) {
        seenHostTouchPadMode = mode;
        touchPadMode = mode;
    }
}

void Game::Tick() {
    std::lock_guard<std::mutex> hold(tickLock);

    GS_Interrupt* interrupt = GS_Interrupt::GetInstance();
    // The time base is not moved here, so the first normal tick after an interruption sees the
    // whole gap as elapsed time. The step cap at the end of that tick throws the excess away.
    if (GS_Interrupt::IsActive() && interrupt) {
        interrupt->Render();
        interrupt->Update();
        return;
    }

    // The UI thread may raise the counter at any moment: count it down with a compare-and-swap
    // so a low-memory signal that lands between the read and the write is not lost.
    int32_t purge = memoryPurgeCounter.load();
    int32_t next;
    do {
        // A signal stores 1000, which becomes 8 in the same tick that purges; the next eight ticks
        // count it down to 0. GS_LoadLevel holds its steps while the value is above 0. When the
        // exchange fails, purge is reloaded and next is worked out again, and on success purge
        // still holds the old value for the test below.
        next = purge > 10 ? 8 : (purge > 0 ? purge - 1 : 0);
    } while (!memoryPurgeCounter.compare_exchange_weak(purge, next));
    if (purge > 10) PurgeCaches();

    ApplyHostInputFlags();
    // The frame time is the logic time that the previous tick's steps added up, since Render shows
    // the state those steps left. It is 0 after a tick that ran no step.
    SetFrameTime(static_cast<uint32_t>(frameLogicMs));
    Render();

    const int64_t now = System::GetTimeMs();
    int64_t elapsed = now - timeBaseMs;
    // A clock that went backwards counts as no time, so no step runs and the time base starts
    // again from now.
    if (elapsed < 0) elapsed = 0;
    const int64_t difference =
        now > previousFrameMs ? now - previousFrameMs : previousFrameMs - now;
    // Averages the current rate with the previous value: a 50 ms frame is 20, and with 30 before
    // it the result is 25. A difference of 0 is skipped, as it would divide by zero.
    if (difference > 0) frameRate = static_cast<int32_t>((1000 / difference + frameRate) / 2);
    previousFrameMs = now;
    frameLogicMs = 0;
    timeBaseMs = now;

    // Slow motion has priority: timeScaleMs stands still until slowMotionMs has dropped below 0.
    // Either counter is at least 0 when it is reduced, so taking off at most INT32_MAX cannot
    // overflow.
    if (slowMotionMs >= 0) {
        slowMotionMs -= static_cast<int32_t>(elapsed > INT32_MAX ? INT32_MAX : elapsed);
    } else if (timeScaleMs >= 0) {
        // A scale of 0.5 asks for 20 ms steps. When the time runs out, the scale returns to 1 and
        // the target to the nominal step.
        targetStepMs = static_cast<int32_t>(timeScale * 40.0f);
        timeScaleMs -= static_cast<int32_t>(elapsed > INT32_MAX ? INT32_MAX : elapsed);
        if (timeScaleMs < 0) {
            timeScale = 1.0f;
            targetStepMs = NominalStepMs;
        }
    }

    // Moves the step a fifth of the way to the target per tick, so speed changes ease in: from 40
    // towards 20 the first value is 36. Truncation can stall the way up, as 36 towards 40 gives
    // 36.8 and so 36 again; the branch below then adds 1 to make sure the target is reached.
    const int32_t smoothed = static_cast<int32_t>(static_cast<float>(stepMs) +
                                                  static_cast<float>(targetStepMs - stepMs) * 0.2f);
    if (smoothed == stepMs && stepMs != targetStepMs)
        stepMs += targetStepMs > stepMs ? 1 : -1;
    else
        stepMs = smoothed;

    int32_t steps = 0;
    // Each pass uses up NominalStepMs of real time but advances the game by stepMs. Slow motion
    // therefore keeps the number of steps per second and makes each of them shorter.
    while (elapsed >= NominalStepMs) {
        SetStepTime(static_cast<uint32_t>(stepMs));
        Step();
        frameLogicMs += stepMs;
        totalLogicMs += stepMs;
        elapsed -= NominalStepMs;
        if (++steps == MaxStepsPerFrame) {
            if (elapsed >= NominalStepMs) elapsed = 0; // a slow frame does not snowball
            break;
        }
    }
    // Moves the base back by the time no step has used, so that it counts in the next tick. If two
    // and a half nominal steps had elapsed and the cap allowed two, the remaining half is carried
    // over.
    timeBaseMs -= elapsed;
}

// One logic step, called by Tick under the tick lock. The play-time timer, the social manager and
// the tracking go on even when SnsAllowsGameUpdate holds back the states and the touches.
void Game::Step() {
    TapjoyOnlineMgr::GetInstance();
    UpdateTapjoy();
    if (TimerRegistry* timers = TimerRegistry::GetInstance()) {
        if (NamedTimer* playTime = timers->Find(PlayTimeTimer))
            playTime->AddTime(GetStepTime().seconds);
    }
    if (SNSManager* social = SNSManager::GetInstance())
        social->Update(static_cast<uint32_t>(GetStepTime().ms));
    if (SnsAllowsGameUpdate()) {
        GameStateStack::Update();
        if (TouchManager* touches = TouchManager::GetInstance()) touches->Update();
    }
    if (tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance())
        tracking->Update(static_cast<int32_t>(GetStepTime().ms));
    // The deferred progress save; without a level in play, or while the player is not under
    // control or moves in a clip, the request stays.
    const PlayerController* controller = PlayerController::GetInstance();
    if (saveRequested && LevelInPlay() && controller && controller->CanSavePlayer()) {
        // Cleared before saving, so a request raised during SaveProgress is kept for a later step.
        saveRequested = false;
        SaveProgress(saveRequestFlag != 0);
    }
}

void Game::Render() {
    // Textures and models get their share of work before BeginFrame opens the frame. Without a
    // renderer the state stack's Render is still called.
    TextureManager::GetInstance()->ReloadStep(1, 1);
    ModelManager::GetInstance()->Update(1);
    Renderer* renderer = GetRenderer();
    if (renderer) renderer->BeginFrame();
    GameStateStack::Render();
    if (renderer) renderer->EndFrame();
}

// Loads the fonts only; the texts of a language come from TextTable::Load, which Init calls
// separately.
void Game::SetTextLanguage(int32_t index) {
    if (TextRenderer* text = TextRenderer::GetInstance())
        text->LoadFonts(index, IsLargeScreen() || IsMidScreen());
}

void Game::SetHudLayout(int32_t language) {
    constexpr int32_t FirstVariantLanguage = 6;
    constexpr int32_t LastVariantLanguage = 9;
    constexpr int32_t SharedLayout = 0;
    // Languages 6 to 9 have a layout of their own and the rest share layout 0: 8 gives 8, while 3
    // gives 0. The parameter hides the member of the same name, which is not changed here.
    hudLayout = language >= FirstVariantLanguage && language <= LastVariantLanguage ? language
                                                                                    : SharedLayout;
    SetTextLanguage(language);
}

// The value is kept even without a sound manager; LoadSettings and SaveSettings pass it on again.
void Game::SetMusicVolume(int32_t percent) {
    musicVolume = percent;
    if (SoundManager* sound = SoundManager::GetInstance()) sound->SetMusicVolume(percent, 0);
}

void Game::SetSoundVolume(int32_t percent) {
    soundVolume = percent;
    if (SoundManager* sound = SoundManager::GetInstance()) sound->SetSfxVolume(percent, 0);
}

void Game::OpenTwitter() {
    HostTouchTwitter();
}

void Game::OpenFacebook() {
    HostTouchFacebook();
}

// Lifecycle entries.

void Game::PauseAllSound() {
    if (soundPaused.load()) return;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        // The engine is suspended after the music and the sounds are paused, and ResumeAllSound
        // wakes it before it resumes them.
        sound->PauseMusic();
        sound->PauseSounds(true);
        sound->GetEngine().Suspend();
    }
    soundPaused.store(true);
}

void Game::ResumeAllSound() {
    if (!soundPaused.load()) return;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->GetEngine().Resume();
        sound->ResumeMusic();
        sound->ResumeSounds();
    }
    // Cleared even without a sound manager, so the flag follows the last call and not the state of
    // an engine.
    soundPaused.store(false);
}

void Game::Pause() {
    std::lock_guard<std::mutex> hold(tickLock);
    // The wall clock tells how long the player was away: GS_Interrupt::ResumeLevel passes
    // GetPauseSeconds to AddRestedBonus.
    const WallTime now = ReadWallClock();
    pauseSeconds = now.seconds;
    pauseMicroseconds = now.microseconds;
    if (World* world = World::GetInstance()) {
        GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
        if (auto* player = dynamic_cast<Player*>(world->GetPlayer()); player && gameplay) {
            const QuestLinker* shown = gameplay->questPanelLinker;
            SendTrackingEvent(tralo::TrackingManager::GetInstance(), PauseEvent,
                              player->level + TrackedLevelBase, shown ? shown->trackingId : 0, 0, 0,
                              0);
        }
        // Reminders and settings are written only while a World exists; the tracking file and the
        // sound are handled in any case.
        ScheduleReminders();
        SaveSettings();
    }
    // A kill after a pause would lose the events queued since the last rewrite.
    if (tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance())
        tracking->updateSaveFile();
    PauseAllSound();
}

void Game::Suspend() {
    std::lock_guard<std::mutex> hold(tickLock);
    // Only stops the World and the sound. Unlike Pause it saves nothing and records no time, and
    // OnFocusGained undoes it.
    if (LevelInPlay()) World::GetInstance()->paused = true;
    PauseAllSound();
}

void Game::OnFocusGained() {
    std::lock_guard<std::mutex> hold(tickLock);
    if (LevelInPlay()) World::GetInstance()->paused = false;
    ResumeAllSound();
}

void Game::OnContextRestored() {
    std::lock_guard<std::mutex> hold(tickLock);
    // Names of the lost context may name new objects now: nothing unloaded from here on may
    // delete them.
    GpuStateCache::AdvanceGeneration();
    TapjoyOnlineMgr::GetInstance()->RequestCheck();
    ClientSNSInterface::GetInstance()->OnResume();
    if (Inventory* inventory = Inventory::GetInstance()) {
        // Without a player the level value and the maximum health are 0.
        World* world = World::GetInstance();
        const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
        // The level is sent with an offset, so level 4 goes out as 3629, and 0 means that there is
        // no player.
        const int32_t levelValue = player ? player->level + TrackedLevelBase : 0;
        const int32_t maxHealth = player ? static_cast<int32_t>(player->maxHealth) : 0;
        tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
        NamedTimer* playTime = TimerRegistry::GetInstance()
                                   ? TimerRegistry::GetInstance()->Find(PlayTimeTimer)
                                   : nullptr;
        // The builder can carry the play time as a real number. Without the timer, the plain call
        // sends 0 in its place and keeps the other values in the same order.
        if (tracking && playTime) {
            TrackingEventBuilder event(*tracking, 2699);
            event.AddReal(playTime->GetElapsed());
            event.AddInt(inventory->GetCoins());
            event.AddInt(inventory->GetCash());
            event.AddInt(levelValue);
            event.AddInt(maxHealth);
            event.Send();
        } else {
            SendTrackingEvent(tracking, 2699, 0, inventory->GetCoins(), inventory->GetCash(),
                              levelValue, maxHealth);
        }
        // Restarted after the event has read it, so the next event counts only the time from here
        // on.
        if (playTime) playTime->Restart();
    }
    // The constructor already raises the active flag, so the next Tick takes the interruption
    // branch. The GPU objects are rebuilt there, in the tick, and not in this call.
    GameStateStack::ChangeState(new GS_Interrupt());
}

bool Game::CanRotate() {
    // Without a gameplay state the display may always flip; with one, only while a menu or the
    // popup is up, or the product store is open.
    if (!LevelInPlay()) return true;
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus || menus->IsMenuOpen()) return true;
    if (Popup* popup = Popup::GetInstance(); popup && popup->IsActive()) return true;
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->IsStoreOpen();
}

void Game::SaveOnStop() {
    // The settings are not written here, as Pause does that; this call adds the timers' file.
    ScheduleReminders();
    SaveTracking();
}

void Game::OnLowMemory(int, int) {
    // Only leaves a count for Tick and takes no lock, because the signal may come at any moment
    // from another thread. A value above 10 is what makes Tick purge.
    memoryPurgeCounter.store(LowMemoryPurgeCount);
}

// Keys and touches.

namespace {

// Host key codes the key handling acts on by themselves.
constexpr int32_t PauseKeyCode = 28;
constexpr int32_t ActionKeyCode = 304;
constexpr int32_t DismountKeyCode = 305;
constexpr int32_t AltDismountKeyCode = 1004;
constexpr int32_t ReloadKeyCode = 307;
constexpr int32_t NightKeyCode = 73;
constexpr int32_t DayKeyCode = 85;
constexpr int32_t OutfitKeyCode = 78;
constexpr int32_t PauseMenuId = 3;
// The game key of the use and mount button.
constexpr int32_t UseKey = 7;

PlayerController* Controller() {
    return PlayerController::GetInstance();
}

bool PlayerRides() {
    const PlayerController* controller = Controller();
    return controller && controller->IsRiding();
}

bool InteractionOffered() {
    const PlayerController* controller = Controller();
    return controller && controller->interactionOffered;
}

bool KeyboardEnabled() {
    return glueKeyboardEnabled.load() == 1;
}

// The player rides a vehicle that the forward and back keys drive (kinds other than 3, 5 and 6,
// which the pad moves).
bool RidesDrivenVehicle() {
    const PlayerController* controller = Controller();
    const Actor* player = controller ? controller->actor : nullptr;
    const auto* vehicle = player ? dynamic_cast<const Vehicle*>(player->ridden) : nullptr;
    if (!vehicle) return false;
    // A vehicle without a definition gets kind -1 and so counts as one that the forward and back
    // keys drive.
    const int32_t kind = vehicle->vehicleDef ? vehicle->vehicleDef->vehicleType : -1;
    return kind != 3 && kind != 5 && kind != 6;
}

} // namespace

// Returns -1 for a code that gives no game key. Although it is const, it has effects: the day,
// night and outfit codes act right here and then return -1, so it must not be called just to look
// a code up.
int32_t Game::MapKeyCode(int32_t hostCode) const {
    // Every code maps to a game key only while a level is in play: the mapping depends on the
    // player's vehicle and interaction.
    if (!LevelInPlay()) return -1;
    switch (hostCode) {
    case 65:
    case 81:
    case 103:
        return 30;
    case 68:
    case 108:
        return 26;
    case 87:
    case 90:
    case 106:
        // Gives the driving key in a vehicle that takes it and the pad's direction key otherwise:
        // code 87 is 10 while driving and 28 on foot.
        return RidesDrivenVehicle() ? 10 : 28;
    case 83:
    case 105:
        return RidesDrivenVehicle() ? 11 : 32;
    case 69:
        return UseKey;
    case ActionKeyCode:
        // An offered interaction comes first, even while riding. Without one, the code becomes key
        // 10 for a rider with the keyboard enabled; on foot it maps to nothing, and
        // ActOnKeyboardKey mounts instead.
        if (InteractionOffered()) return UseKey;
        return PlayerRides() && KeyboardEnabled() ? 10 : -1;
    case DismountKeyCode:
    case AltDismountKeyCode:
        return !PlayerRides() && KeyboardEnabled() ? UseKey : -1;
    case NightKeyCode:
    case DayKeyCode:
        if (LensFlare* flare = LensFlare::GetInstance()) flare->SetDaytime(hostCode == DayKeyCode);
        return -1;
    case OutfitKeyCode:
        if (const PlayerController* controller = Controller())
            if (auto* player = dynamic_cast<Player*>(controller->actor)) player->RandomizeOutfit();
        return -1;
    case 310:
        // While the modifier is held these two codes give no key, because OnKeyUp uses them to
        // cycle the weapons.
        return modifierKeyHeld.load() ? -1 : 6;
    case 311:
        return modifierKeyHeld.load() ? -1 : 5;
    default:
        return -1;
    }
}

namespace {

// Splits the mapped keys in two: those in this range go to the controller's virtual pad, the
// others to InputState.
bool IsPadKey(int32_t index) {
    return index >= VirtualPad::FirstDirectionKey && index <= VirtualPad::LastDirectionKey;
}

} // namespace

namespace {

// The keys that act by themselves while the host's keyboard is enabled.
void ActOnKeyboardKey(int32_t key) {
    // Not tested for null: OnKeyUp calls this only after LevelInPlay, which requires the gameplay
    // state.
    GS_GamePlay* play = GS_GamePlay::GetInstance();
    PlayerController* controller = Controller();
    if (key == PauseKeyCode) {
        play->OpenMenu(PauseMenuId);
    } else if (key == ActionKeyCode && controller && !PlayerRides() && !InteractionOffered()) {
        controller->OnMountButton();
    } else if ((key == DismountKeyCode || key == AltDismountKeyCode) && controller &&
               PlayerRides()) {
        const MapRoutes* routes = MapRoutes::GetInstance();
        // The player stays mounted while the map routes have a target; without map routes the
        // dismount is always allowed.
        if (!routes || !routes->HasMapRouteTarget()) controller->DismountAndReset(true);
    } else if (key == ReloadKeyCode && controller && controller->actor) {
        controller->actor->ReloadOrOutOfAmmo();
    }
}

} // namespace

void Game::OnKeyDown(int key) {
    std::lock_guard<std::mutex> hold(tickLock);
    if (!LevelInPlay()) return;
    // Set before the mapping, which reads it, and before the return for codes without a key, since
    // 308 itself maps to none.
    if (key == 308) modifierKeyHeld.store(true);
    const int32_t index = MapKeyCode(key);
    if (index < 0) return;
    if (IsPadKey(index)) {
        // Under the tick lock, so the pad is never used by two threads at once.
        PlayerController* controller = PlayerController::GetInstance();
        if (controller && controller->pad.active && !controller->controlsLocked)
            controller->pad.KeyDown(index);
    } else if (InputState* input = InputState::GetInstance()) {
        input->SetKeyDown(index);
    }
}

void Game::OnKeyUp(int key) {
    std::lock_guard<std::mutex> hold(tickLock);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    const int32_t menu = menus ? menus->GetTopMenuId() : -1;
    // In a menu these two codes stand for a button press: menu 3 gets the menu button, the listed
    // menus get the back button, and others, such as 0 and 10, get neither.
    if ((key == 305 || key == 1004) && menu >= 0 && menu <= 25) {
        if (menu == 3)
            menuPressed.store(true);
        else if (menu == 1 || menu == 2 || (menu >= 4 && menu <= 8) || menu == 13 ||
                 (menu >= 18 && menu <= 25))
            backPressed.store(true);
    }
    if (key == 4)
        backPressed.store(true);
    else if (key == 82)
        menuPressed.store(true);
    // Comes before the level test, so the menus receive keys when no level is in play, as on the
    // title screen.
    MenuKeys::Route(menu, key);
    if (!LevelInPlay()) return;
    // With the modifier key held two keys cycle the weapons through the HUD's weapon box
    // (they map to no key then).
    constexpr int NextWeaponKey = 310, PreviousWeaponKey = 311;
    if (modifierKeyHeld.load() && (key == NextWeaponKey || key == PreviousWeaponKey))
        if (PlayerController* weaponsOwner = PlayerController::GetInstance())
            weaponsOwner->GetWeaponSelector().CycleWeapon(key == NextWeaponKey ? 1 : -1);
    if (modifierKeyHeld.load() && key == 308) modifierKeyHeld.store(false);
    GS_GamePlay* play = GS_GamePlay::GetInstance();
    // The action key skips a cinematic while nothing can be used.
    if (play->cinematic && key == ActionKeyCode && !InteractionOffered()) {
        play->cinematic = false;
        play->cinematicSkipRequested = true;
        play->cinematicNoFastForward = true;
        play->UpdateCinematic(GetStepMs());
    }
    // The key is mapped before the keyboard actions run, because mounting or dismounting can
    // change the answer: code 305 is nothing while riding but UseKey on foot.
    const int32_t index = MapKeyCode(key);
    if (KeyboardEnabled()) ActOnKeyboardKey(key);
    if (index < 0) return;
    if (IsPadKey(index)) {
        // The release goes through without the active and lock tests of OnKeyDown. Otherwise a
        // direction pressed before the controls were locked would stay held.
        if (PlayerController* controller = PlayerController::GetInstance())
            controller->pad.KeyUp(index);
    } else if (InputState* input = InputState::GetInstance()) {
        input->SetKeyUp(index);
    }
}

// Divides both axes by the one scale that TouchScale gives for the display's width and drops the
// fraction: at a scale of 2, x 301 becomes 150.
void Game::ScaleTouch(int& x, int& y) const {
    const auto scale = static_cast<float>(TouchScale(displayRect.Width()));
    x = static_cast<int>(static_cast<float>(x) / scale);
    y = static_cast<int>(static_cast<float>(y) / scale);
}

void Game::OnTouchMove(int pointer, int x, int y) {
    ScaleTouch(x, y);
    // Touches are handed over without the tick lock; Step calls the touch manager's Update later,
    // once the states have been updated.
    if (TouchManager* touches = TouchManager::GetInstance()) touches->PushTouchMove(pointer, x, y);
}

void Game::OnTouchDown(int pointer, int x, int y) {
    ScaleTouch(x, y);
    if (TouchManager* touches = TouchManager::GetInstance()) touches->PushTouchDown(pointer, x, y);
}

void Game::OnTouchUp(int pointer, int x, int y) {
    ScaleTouch(x, y);
    if (TouchManager* touches = TouchManager::GetInstance()) touches->PushTouchUp(pointer, x, y);
}

void Game::OnTouchCancel(int pointer, int x, int y) {
    const int32_t width = displayRect.Width();
    const int32_t height = displayRect.Height();
    // Maps each axis to the touch space by its own ratio, so the middle of the display lands in
    // the middle of that space. The product is taken in 64 bits so that it cannot overflow, and a
    // size of 0 leaves the coordinate as it came instead of dividing by it.
    if (width > 0) x = static_cast<int>(static_cast<int64_t>(x) * TouchSpaceWidth / width);
    if (height > 0) y = static_cast<int>(static_cast<int64_t>(y) * TouchSpaceHeight / height);
    if (TouchManager* touches = TouchManager::GetInstance())
        touches->PushTouchCancel(pointer, x, y);
}

// Reminders and tracking.

void Game::ScheduleReminder(const char* message, const char* button, int32_t delaySeconds,
                            int32_t id) {
    // The player's setting is tested here, so it covers all three kinds of reminder.
    if (!remindersEnabled) return;
    std::string text = message ? message : "";
    // Bars are taken out of the message, so "A|B" goes out as "AB"; the button text is passed as
    // it is.
    std::erase(text, '|');
    ScheduleLocalNotification(text.c_str(), button ? button : "", delaySeconds,
                              std::to_string(id).c_str());
}

void Game::ScheduleReminders() {
    // Earlier reminders are cancelled first, so calling this from both Pause and SaveOnStop
    // replaces the set instead of doubling it. The cancelling also happens when reminders are
    // turned off.
    CancelLocalNotifications();
    // With a level in play the low-health and free-item reminders come first.
    if (World* world = World::GetInstance()) {
        ScheduleLowHealthReminder(dynamic_cast<const Player*>(world->GetPlayer()));
        ScheduleFreeItemReminders();
    }
    constexpr int32_t Day = 86400;
    const int32_t texts[6] = {9399, 9400, 9405, 9405, 9405, 9405};
    const int32_t normal[6] = {3 * Day, 3 * Day, 10 * Day, 17 * Day, 24 * Day, 31 * Day};
    for (int32_t i = 0; i < 6; ++i) {
        // The short delays are 60, 120 and so on up to 360 seconds. The normal ones start at 3
        // days, or 259200 seconds, and the last four are a week apart.
        const int32_t delay = shortReminders ? 60 * (i + 1) : normal[i];
        ScheduleReminder(Text(texts[i]), Text(ReminderButtonText), delay, ComeBackReminderId);
    }
}

void Game::ScheduleLowHealthReminder(const Player* player) {
    // The health fields are read only once the player's properties are loaded.
    if (!player || (player->GetFlags() & Entity::FlagPropertiesLoaded) == 0) return;
    // Before its health is set up (no maximum) the player is not low on health.
    if (!(player->health < LowHealthRatio * player->maxHealth) || Quest::runningMainQuest) return;
    const int32_t text = RandomInt(LowHealthTexts[0], LowHealthTexts[1]);
    // The reminder is due when the health will be full again; the time comes in milliseconds and
    // is cut to whole seconds.
    ScheduleReminder(Text(text), Text(ReminderButtonText),
                     player->GetMsToFullHealth() / MsPerSecond, LowHealthReminderId);
}

void Game::ScheduleFreeItemReminders() {
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    for (const Inventory::Entry& entry : inventory->GetEntries()) {
        const ItemDef* item = entry.item;
        if (!item || (item->GetFlags() & Entity::FlagPropertiesLoaded) == 0) continue;
        // Only items with a free period and time still to run get a reminder, one for each
        // inventory entry. A remaining time of 90500 ms gives a delay of 90 seconds.
        if (!(item->freePeriodMs > 0.0f) || entry.freeTimeLeft <= 0) continue;
        const int32_t format = RandomInt(FreeItemTexts[0], FreeItemTexts[1]);
        const std::string text =
            FormatFreeItemReminder(Text(format), Text(item->texts[ItemDef::NameText]));
        ScheduleReminder(text.c_str(), Text(ReminderButtonText), entry.freeTimeLeft / MsPerSecond,
                         FreeItemReminderId);
    }
}

std::string Game::FormatFreeItemReminder(const char* format, const char* itemName) {
    std::string text;
    // The format comes from the text table, so it is checked to take exactly the one string it is
    // given. When CheckedFormat refuses it, the raw text is used without the item's name.
    if (CheckedFormat(text, format, "s", itemName ? itemName : "")) return text;
    return format ? format : "";
}

void Game::RegisterSessionListener() {
    EventManager* events = EventManager::GetInstance();
    // A second registration would track each session twice, so nothing is added once event 1 has a
    // listener. The listener is bound to this object, and Shutdown deletes the event manager that
    // holds it.
    if (!events || events->ListenerCount(1) > 0) return;
    events->AddListener(1, EventListener::Bind(this, &Game::TrackSessionStart));
}

void Game::TrackSessionStart(game::common::EventPtr) {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    NamedTimer* playTime = timers ? timers->Find(PlayTimeTimer) : nullptr;
    // Event 2698 goes out only when the World has a player.
    World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    if (player && tracking) {
        const Inventory* inventory = Inventory::GetInstance();
        TrackingEventBuilder event(*tracking, SessionStartEvent);
        event.AddInt(playTime ? static_cast<int32_t>(playTime->GetElapsed()) : 0);
        event.AddInt(inventory ? inventory->GetCoins() : 0);
        event.AddInt(inventory ? inventory->GetCash() : 0);
        event.AddInt(player->level + TrackedLevelBase);
        event.AddReal(player->maxHealth);
        event.Send();
    }
    // Restarted even when no event went out, so the time before this point is not counted in the
    // next one.
    if (playTime) playTime->Restart();
}

// The settings and tracking files.

void Game::SaveSettings() {
    // LoadSettings reads the fields back in exactly this order: three 4-byte values, a byte, the
    // 4-byte language and two more bytes, 19 in all. A new field belongs at the end, because a
    // shorter record from before it must still load.
    MemoryStream record;
    WriteInt32(record, musicVolume);
    WriteInt32(record, soundVolume);
    record.Write(&aimOptionValue, 4);
    const uint8_t aim = aimOption ? 1 : 0;
    record.Write(&aim, 1);
    WriteInt32(record, language);
    const uint8_t reminders = remindersEnabled ? 1 : 0;
    const uint8_t pad = padOption ? 1 : 0;
    record.Write(&reminders, 1);
    record.Write(&pad, 1);

    KeyValueTable table(SettingsFile);
    table.SetValue(PooledString("save_version"), IntegerValue(SaveVersion));
    table.SetValue(PooledString("data"),
                   KeyValue(record.GetBuffer().Data(), record.GetBuffer().Size()));
    table.Save(GetSaveFolder());
    // Saving also applies the volumes, so a value that was only stored in the members takes effect
    // here.
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetMusicVolume(musicVolume, 0);
        sound->SetSfxVolume(soundVolume, 0);
    }
}

bool Game::IsSettingsSaveValid() const {
    return IsSaveValid(SettingsFile);
}

// Only looks: a file of another version counts as not valid but stays in place, whereas
// ReadVersionedSave deletes it.
bool Game::IsSaveValid(const std::string& file) const {
    KeyValueTable table(file);
    return table.Load(GetSaveFolder()) == 1 && table.GetEntryCount() > 0 && IsVersionValid(table);
}

// A file that does not load and one without entries both give Missing. Read means that the version
// matched; if "data" is not a blob, the callback has not been called. The stream points into the
// table, which ends with this method, so the callback must not keep it.
Game::SaveRead Game::ReadVersionedSave(const std::string& file,
                                       const std::function<void(Stream&)>& read) {
    KeyValueTable table(file);
    if (table.Load(GetSaveFolder()) != 1 || table.GetEntryCount() == 0) return SaveRead::Missing;
    if (!IsVersionValid(table)) {
        table.DeleteFile(GetSaveFolder());
        return SaveRead::OtherVersion;
    }
    KeyValue& data = table.GetValue(PooledString("data"));
    if (data.type == KeyValue::TypeBlob && data.blob) {
        MemLinkStream stream(*data.blob, PooledString("MemLinkStream"));
        read(stream);
    }
    return SaveRead::Read;
}

// Writes the two entries that ReadVersionedSave looks for; without the version entry the file
// would be deleted on the next read.
void Game::WriteVersionedSave(const std::string& file, const ByteBuffer& data) const {
    KeyValueTable table(file);
    table.SetValue(PooledString("save_version"), IntegerValue(SaveVersion));
    table.SetValue(PooledString("data"), KeyValue(data.Data(), data.Size()));
    table.Save(GetSaveFolder());
}

void Game::LoadSettings() {
    const SaveRead found = ReadVersionedSave(SettingsFile, [this](Stream& stream) {
        // A short record keeps the current values of the fields it lacks.
        DataReader record(stream, "the settings record");
        uint32_t aimBits = 0;
        int32_t aimValue = 0;
        // The reads are chained so that the first missing field ends them all; reading on would
        // take the bytes of one field for another.
        if (ReadInt32(record, musicVolume) && ReadInt32(record, soundVolume) &&
            ReadInt32(record, aimValue)) {
            aimBits = static_cast<uint32_t>(aimValue);
            // Copied bit for bit and not converted, to match the raw four bytes that SaveSettings
            // writes.
            memcpy(&aimOptionValue, &aimBits, 4);
            if (ReadByte(record, aimOption) && ReadInt32(record, language) &&
                ReadByte(record, remindersEnabled))
                ReadByte(record, padOption);
        }
    });
    // ReadVersionedSave has just deleted the file, so a new one is written with the current
    // values.
    if (found == SaveRead::OtherVersion) {
        SaveSettings();
        return;
    }
    if (found == SaveRead::Missing) return;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetMusicVolume(musicVolume, 0);
        sound->SetSfxVolume(soundVolume, 0);
    }
}

void Game::SaveTracking() {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    if (!timers) return;
    MemoryStream blob;
    timers->Save(blob);
    // This file has no version entry, and LoadTracking checks for none.
    KeyValueTable table(TrackingFile);
    table.SetValue(PooledString("data"),
                   KeyValue(blob.GetBuffer().Data(), blob.GetBuffer().Size()));
    table.Save(GetSaveFolder());
}

void Game::LoadTracking() {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    if (!timers) return;
    KeyValueTable table(TrackingFile);
    if (table.Load(GetSaveFolder()) != 1 || table.GetEntryCount() == 0) return;
    KeyValue& data = table.GetValue(PooledString("data"));
    if (data.type != KeyValue::TypeBlob || !data.blob) return;
    // The stream reads from the blob inside the local table, so the timers have to be loaded
    // before this method returns.
    MemLinkStream stream(*data.blob, PooledString("MemLinkStream"));
    timers->Load(stream);
}

// Free functions.

bool IsLargeScreen() {
    // Profile 7 counts as large without a look at the viewport. For the others the width must
    // exceed 480, so exactly 480 is not large, and without a renderer the answer is false.
    if (GetDeviceProfileId() == 7) return true;
    Renderer* renderer = GetRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    return viewport && viewport->Width() > 480;
}

bool IsMidScreen() {
    const int32_t profile = GetDeviceProfileId();
    // Profile 5 can be a mid and a large screen at once, as the two tests do not exclude each
    // other.
    return profile == 4 || profile == 5;
}

namespace {
// The device size classes fall in four groups that pick sprite names and aim-overlay scales.
enum ScreenGroup { I9000Screens, AtrixScreens, FlyerScreens, NoteScreens, OtherScreens };

// The result indexes the tables of suffixes and scales below, so the enum and both tables must
// keep the same order. The size class Other belongs to the first group; OtherScreens is left for
// values not listed.
ScreenGroup ScreenGroupOf(DeviceSizeClass size) {
    switch (size) {
    case DeviceSizeClass::S720x1196:
    case DeviceSizeClass::S480x800:
    case DeviceSizeClass::S600x1024:
    case DeviceSizeClass::Other:
        return I9000Screens;
    case DeviceSizeClass::S540x960:
    case DeviceSizeClass::S480x854:
    case DeviceSizeClass::S720x1280:
    case DeviceSizeClass::S580x1024:
        return AtrixScreens;
    case DeviceSizeClass::S552x1024:
        return FlyerScreens;
    case DeviceSizeClass::S800x1280:
        return NoteScreens;
    default:
        return OtherScreens;
    }
}
} // namespace

// For S540x960 the name "hud" becomes "hud_atrix". Init passes an empty name to get the bare
// suffix for the 2D layer.
std::string MakeDeviceSpecificName(const std::string& name) {
    static const char* const Suffixes[] = {"_i9000", "_atrix", "_flyer", "_note", ""};
    return name + Suffixes[ScreenGroupOf(GetDeviceSizeClass())];
}

// Uses the same groups as the sprite names: S800x1280 gives 0.9375, and a size class not listed
// gives 1.
float AimOverlayScale() {
    static constexpr float Scales[] = {0.9f, 0.84375f, 0.8f, 0.9375f, 1.0f};
    return Scales[ScreenGroupOf(GetDeviceSizeClass())];
}

const char* GetGameVersion() {
    return Game::GameVersion;
}

void AddProfileSample(const ProfileSample& sample) {
    // A sample that arrives before the game exists is dropped.
    if (Game* game = Game::GetInstance()) game->AddProfileSample(sample);
}
