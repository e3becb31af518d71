#pragma once
// The host glue's driver: start-up on the first rendered frame, the per-frame driver with its
// pause, resume and lost-context handling, and the lifecycle, key and touch entries of the
// host's threads, all handed to the one application object. The renderer thread runs the
// frames; the UI thread's entries only write flags and forward input. After shutdown every
// entry is dropped.
#include <shared_mutex>
#include <string>

class Application;

// What a host thread's entry holds while it uses the running application: shutdown shuts the
// application and its singletons down only once no entry holds it, and no entry gets it after
// shutdown began.
class GlueAppHold {
public:
    GlueAppHold();
    Application* operator->() const { return app; }
    Application* Get() const { return app; }
    explicit operator bool() const { return app != nullptr; }

private:
    std::shared_lock<std::shared_mutex> hold;
    Application* app = nullptr;
};

// Makes the application at start-up: CreateGame unless tests install their own (null: none).
using GlueGameFactory = Application* (*)();
void SetGlueGameFactory(GlueGameFactory factory);

// The renderer's surface was created (first time: the glue comes alive; later: the graphics
// context was lost).
void GlueSurfaceCreated(int manufacturer, int width, int height, const char* version);

void AppInit();
// Asks the host, once at start-up, whether it runs on one of the two compact device kinds.
void GlueReadDeviceKinds();
// One frame: 1 when it was handled, 0 when nothing ran.
int AppRender();
void AppShutdown();
void AppPause();
void AppResume();
void AppOnWindowFocus();
void AppOnOrientation();
void AppOnTouch(int action, int x, int y, int pointer);
void AppOnKeyDown(int key);
void AppOnKeyUp(int key);
void AppOnLowMemory(int level);
void AppSuspendGame();

// The application, or null before start-up and after shutdown.
Application* GlueGame();
// The screen size in pixels the host reported when the game started.
void GetGlueScreenSize(int* width, int* height);
bool GlueIsAlive();
bool GlueIsInitialised();
bool GlueIsPaused();
bool GlueIsShutDown();
int GlueResumeCountdown();
int GlueManufacturer();
// The version text the host gave (at most 31 characters).
std::string GlueVersion();
