/*
 * Runs the game's life cycle between the host's threads and the engine. GlueSurfaceCreated records
 * the screen and marks the glue alive; the first AppRender that may run then builds the game
 * through AppInit, and later ones tick it until it asks to quit. Pause, resume and orientation
 * changes leave atomic flags that AppRender picks up on its own thread. Input entries reach the
 * game through GlueAppHold, whose shared lock makes AppShutdown wait until they are done.
 */
#include "app/android/Glue.h"

#include "app/android/C2DMAndroidUtils.h"
#include "app/android/EngineHooks.h"
#include "app/android/FacebookAndroidQVSocialLib.h"
#include "app/android/GlueState.h"
#include "app/android/HostMethods.h"
#include "app/android/Jni.h"
#include "app/android/VirtualScreen.h"
#include "app/game/Game.h"
#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"
#include "platform/EglWorkerContext.h"
#include "platform/GluePaths.h"
#include "platform/VirtualResolution.h"
#include "render/driver/Renderer.h"
#include "social/front/ClientSNSInterface.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace {
const char* kTag = "GAME";
// Counts AppRender calls after a resume: nine return early, the tenth restores a lost context if
// needed, and the eleventh ticks the game again.
constexpr int ResumeFrames = 10;
constexpr size_t VersionSize = 32;

Application* MakeGame() {
    return CreateGame();
}

// AppInit reads the factory once, so a replacement has to be set before the first rendered frame.
std::atomic<GlueGameFactory> gameFactory{MakeGame};
std::atomic<Application*> glueGame{nullptr};
std::atomic<int> alive{0};
std::atomic<int> paused{0};
std::atomic<int> initialised{0};
std::atomic<int> contextLost{0};
std::atomic<int> resumeCountdown{0};
std::atomic<int> shutDown{0};
// Set by the UI thread's orientation change, applied to the renderer on the renderer thread.
std::atomic<int> orientationPending{0};
std::atomic<int> manufacturer{-1};
std::atomic<int> screenWidth{0};
std::atomic<int> screenHeight{0};
// GetGlueScreenSize answers 800 x 480 until AppInit puts the surface's size here.
std::atomic<int> physicalWidth{800};
std::atomic<int> physicalHeight{480};

// Guards the version text, which is a plain array and could otherwise be read half written.
std::mutex versionLock;
char version[VersionSize] = {};

void Log(const char* text) {
    __android_log_write(ANDROID_LOG_INFO, kTag, text);
}

void Debug(const char* text) {
    __android_log_write(ANDROID_LOG_DEBUG, kTag, text);
}

// Host-thread entries hold it shared while they use the application; shutdown takes it alone.
std::shared_mutex& AppLifetime() {
    // A function-local static is built on first use, and the language makes that first use safe
    // across threads.
    static std::shared_mutex lifetime;
    return lifetime;
}

void ApplyOrientation() {
    // The exchange takes the request and clears it in one step, so a change arriving during this
    // call is left for the next frame.
    if (!orientationPending.exchange(0)) return;
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (!renderer) return;
    renderer->SetOrientation(glueOrientation.load() == 1 ? 2 : 0);
    if (const Rect* viewport = renderer->GetViewport()) {
        // GetViewport hands out a pointer, so the rectangle is copied before SetViewport can write
        // to what it points at.
        const Rect current = *viewport;
        renderer->SetViewport(current);
    }
}
} // namespace

void SetGlueGameFactory(GlueGameFactory factory) {
    gameFactory.store(factory);
}

void GlueSurfaceCreated(int manufacturerCode, int width, int height, const char* versionText) {
    screenWidth.store(width);
    screenHeight.store(height);
    manufacturer.store(manufacturerCode);
    {
        std::lock_guard<std::mutex> hold(versionLock);
        CopyBounded(version, VersionSize, versionText);
        __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: manufacture=%d, version=%s",
                            manufacturerCode, version);
    }
    // A second call while alive means a new surface came with a new context. The game is kept, and
    // the flag tells the end of the resume countdown to restore its graphics.
    if (alive.load()) {
        Log("GLUE: was alive -> OGL context lost!");
        contextLost.store(1);
    } else {
        Log("GLUE: was NOT alive");
        paused.store(0);
        contextLost.store(0);
        alive.store(1);
    }
}

void GetGlueScreenSize(int* width, int* height) {
    if (width) *width = physicalWidth.load();
    if (height) *height = physicalHeight.load();
}

// Runs inside the first effective AppRender. The virtual resolution, size class and paths are set
// before the factory is called, so the game's construction can already read them.
void AppInit() {
    // The host holds its UI calls back while the game is being made and started.
    glueCanInterrupt.store(0);
    Log("GLUE: appInit");
    const std::string sdFolder = HostGetSDFolder();

    const ScreenChoice screen = ChooseScreen(screenWidth.load(), screenHeight.load());
    SetVirtualResolution(screen.virtualWidth, screen.virtualHeight);
    SetDeviceSizeClass(screen.sizeClass);
    // The size at start-up is kept apart from screenWidth and screenHeight, which change with each
    // new surface; touch mapping takes both pairs.
    physicalWidth.store(screenWidth.load());
    physicalHeight.store(screenHeight.load());

    if (sdFolder.empty())
        Log("GLUE: initPath - the host reports no SD folder; the working directory stays");
    else
        InitPaths(sdFolder);

    GlueGameFactory factory = gameFactory.load();
    Application* created = factory ? factory() : nullptr;
    if (!created) Log("GLUE: no game to start");
    glueGame.store(created);
    System::SetApplication(created, "KestrinAndroid");
    InstallEngineHooks();
    System::Init(false, 0);

    // From here GlueAppHold hands out the game. Input that arrives while System::Init is still
    // running finds no application and is dropped.
    initialised.store(1);
    InstallFacebookSocialHooks();
    Log("GLUE: Initializing SNS");
    ClientSNSInterface::GetInstance()->initSNS(CLIENT_SNS_FACEBOOK);

    GlueReadDeviceKinds();
    glueCanInterrupt.store(1);
}

void GlueReadDeviceKinds() {
    glueDocomoZeusDevice.store(HostIsDocomoZeusDevice() != 0 ? 1 : 0);
    glueZeusDevice.store(HostIsZeusDevice() != 0 ? 1 : 0);
}

// Answers 1 when the call did a frame's work, including a countdown step, and 0 when not alive,
// paused, shut down or just quit.
int AppRender() {
    if (!alive.load() || paused.load() || shutDown.load()) return 0;
    if (!initialised.load()) {
        AppInit();
        Log("Setting To Recieve PN");
        C2DMAndroidUtils::SetOfflineDeviceCredential();
    }
    Application* app = glueGame.load();
    // The quit request is handled here, between frames, so the game is not torn down inside its
    // own Tick.
    if (app && app->IsQuitRequested()) {
        AppShutdown();
        return 0;
    }
    ApplyOrientation();
    if (resumeCountdown.load() > 0) {
        // fetch_sub returns the old value, so the subtraction gives the new one: 10 becomes 9 and
        // returns, 1 becomes 0 and goes on to the restore.
        if (resumeCountdown.fetch_sub(1) - 1 > 0) return 1;
        if (contextLost.load() == 1) {
            Log("GLUE: appUpdate RESUME game - reinit OpenGL stuff!!!!!");
            EglWorkerContext::NoteRendererContext(); // the worker replaces its context
            if (app) app->OnContextRestored();
            // Cleared after the restore, so a later resume without a new surface skips the
            // graphics work.
            contextLost.store(0);
        } else {
            Log("GLUE: appUpdate RESUME game!!!!!");
        }
        return 1;
    }
    // The host reads this flag through nativeCanInterrupt, so it stays 0 for the whole of the
    // Tick.
    glueCanInterrupt.store(0);
    if (app) app->Tick();
    glueCanInterrupt.store(1);
    return 1;
}

// Must not be called by a thread that holds a GlueAppHold: the exclusive lock would wait for that
// thread's own shared one.
void AppShutdown() {
    if (shutDown.exchange(1)) return; // once; later frames and entries are dropped
    glueCanInterrupt.store(0);
    {
        // Waits for entries of the host's threads that are still using the application.
        std::unique_lock<std::shared_mutex> alone(AppLifetime());
        System::Shutdown();
        // Cleared under the exclusive lock, so an entry that gets the shared lock afterwards finds
        // no game.
        glueGame.store(nullptr);
    }
    glueCanInterrupt.store(1);
    // The host is told to exit after the lock is released and the engine has shut down.
    HostExit();
}

void AppPause() {
    if (shutDown.load()) return;
    // A repeated pause ends here, so the game gets one Pause for each change into the paused
    // state.
    if (paused.load()) {
        Debug("GLUE: appPause - already paused");
        return;
    }
    Log("\n\nGLUE: appPause\n\n");
    paused.store(1);
    std::shared_lock<std::shared_mutex> hold(AppLifetime());
    // shutDown is tested again under the lock because a shutdown may have completed while this
    // call waited for it.
    if (Application* app = shutDown.load() ? nullptr : glueGame.load()) app->Pause();
}

void AppResume() {
    if (shutDown.load()) return;
    if (paused.load() == 1) {
        Log("\n\nGLUE: appResume\n\n");
        // The countdown is set before paused is cleared; in the other order a frame could slip
        // through and tick the game before its context is restored.
        resumeCountdown.store(ResumeFrames);
        paused.store(0);
        return;
    }
    // A resume without a pause before it has nothing to restart, so the game is just told that it
    // has focus.
    Debug("GLUE: appResume - not paused: a focus change");
    AppOnWindowFocus();
}

void AppOnWindowFocus() {
    Debug("GLUE: appOnWindowFocus");
    Debug("GLUE: appOnWindowFocus - focus gained");
    if (GlueAppHold app; app) app->OnFocusGained();
}

void AppOnOrientation() {
    GlueAppHold app;
    if (!app || !app->CanRotate()) return;
    const float angle = glueOrientationAngle.load();
    int wanted;
    // Angles from -45 to 45 change nothing, which stops flicker near the middle: 60 selects 1,
    // then 30 keeps it, and -60 selects 0.
    if (angle > 45.0f)
        wanted = 1;
    else if (angle < -45.0f)
        wanted = 0;
    else
        return;
    // Comparing with the old value limits renderer updates to real changes. The renderer is left
    // alone here, since this runs on the host's thread.
    if (glueOrientation.exchange(wanted) != wanted) orientationPending.store(1);
}

void AppOnTouch(int action, int x, int y, int pointer) {
    GlueAppHold app;
    if (!app) return;
    const TouchPoint p = MapTouchToVirtual(
        x, y, screenWidth.load(), screenHeight.load(), physicalWidth.load(), physicalHeight.load(),
        GetVirtualWidth(), GetVirtualHeight(), glueOrientation.load() == 1);
    // Codes 3 to 5 repeat up, down and move for multi-touch: action 4 sets the flag to 1 and is
    // then handled as a down, like action 1.
    glueMultiTouch.store(action > 2 ? 1 : 0);
    switch (action) {
    case 2:
    case 5:
        app->OnTouchMove(pointer, p.x, p.y);
        break;
    case 1:
    case 4:
        app->OnTouchDown(pointer, p.x, p.y);
        break;
    case 0:
    case 3:
        app->OnTouchUp(pointer, p.x, p.y);
        break;
    // An unknown action reaches no handler, though the multi-touch flag above has already been
    // updated from it.
    default:
        break;
    }
}

void AppOnKeyDown(int key) {
    if (GlueAppHold app; app) app->OnKeyDown(key);
}

void AppOnKeyUp(int key) {
    if (GlueAppHold app; app) app->OnKeyUp(key);
}

void AppOnLowMemory(int level) {
    if (GlueAppHold app; app) app->OnLowMemory(level, 0);
}

void AppSuspendGame() {
    if (GlueAppHold app; app) app->Suspend();
}

// The shared lock is taken before the flags are tested, so a game found here stays alive until
// this object is destroyed. Before start-up and after shutdown app keeps its initial value, which
// callers must test.
GlueAppHold::GlueAppHold() : hold(AppLifetime()) {
    if (!shutDown.load() && initialised.load()) app = glueGame.load();
}

// Takes no lock, so the pointer is not protected against a shutdown on another thread; GlueAppHold
// gives that protection.
Application* GlueGame() {
    return shutDown.load() ? nullptr : glueGame.load();
}

bool GlueIsAlive() {
    return alive.load() != 0;
}

bool GlueIsInitialised() {
    return initialised.load() != 0;
}

bool GlueIsPaused() {
    return paused.load() != 0;
}

bool GlueIsShutDown() {
    return shutDown.load() != 0;
}

int GlueResumeCountdown() {
    // Runs from 10 down to 0 after a resume; 0 means frames tick the game normally.
    return resumeCountdown.load();
}

int GlueManufacturer() {
    return manufacturer.load();
}

std::string GlueVersion() {
    std::lock_guard<std::mutex> hold(versionLock);
    // The text is copied into the returned string while the lock is held, so the caller shares
    // nothing with the array.
    return version;
}
