// The glue's whole life in one process, as the host drives it: surface creation, the first
// frame's start-up, input, pause and resume, a lost context, and the quit.
#include "app/android/Glue.h"
#include "app/android/Bridge.h"
#include "app/android/DeviceSizeClass.h"
#include "app/android/GlueState.h"
#include "app/android/NVThread.h"
#include "app/android/ScaledTouch.h"
#include "engine/core/Application.h"
#include "gui/TouchManager.h"
#include "platform/AndroidLog.h"
#include "platform/ApplicationPath.h"
#include "platform/VirtualResolution.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOrientation(JNIEnv*,
                                                                                      jclass,
                                                                                      jfloat,
                                                                                      jfloat, jint);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOnKeyDown(JNIEnv*, jclass,
                                                                                    jint);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv*,
                                                                                     jclass);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeInit(
    JNIEnv*, jobject, jint, jint, jint, jstring);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeRender(JNIEnv*,
                                                                                         jobject);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeDestroy(JNIEnv*,
                                                                                          jobject);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeLowMemory(JNIEnv*,
                                                                                            jobject,
                                                                                            jint);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativePause(JNIEnv*, jobject);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativeResume(JNIEnv*, jobject);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativepauseGS(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativeOnTouch(
    JNIEnv*, jobject, jint, jint, jint, jint);
}

namespace {
// An application that records what the glue hands it, with the arguments.
class GlueApp : public Application {
public:
    void Init() override { calls.push_back("Init"); }
    void Shutdown() override { calls.push_back("Shutdown"); }
    void Tick() override {
        ticks++;
        canInterruptDuringTick = glueCanInterrupt.load();
    }
    void Pause() override { calls.push_back("Pause"); }
    void OnContextRestored() override { calls.push_back("OnContextRestored"); }
    void Suspend() override { calls.push_back("Suspend"); }
    void OnFocusGained() override { calls.push_back("OnFocusGained"); }
    bool CanRotate() override { return true; }
    void SaveOnStop() override {}
    void OnLowMemory(int level, int) override {
        calls.push_back("OnLowMemory " + std::to_string(level));
    }
    void OnKeyDown(int key) override { calls.push_back("OnKeyDown " + std::to_string(key)); }
    void OnKeyUp(int key) override { calls.push_back("OnKeyUp " + std::to_string(key)); }
    void OnTouchMove(int p, int x, int y) override { Touch("move", p, x, y); }
    void OnTouchDown(int p, int x, int y) override { Touch("down", p, x, y); }
    void OnTouchUp(int p, int x, int y) override { Touch("up", p, x, y); }
    void OnTouchCancel(int p, int x, int y) override { Touch("cancel", p, x, y); }

    void Touch(const char* what, int p, int x, int y) {
        calls.push_back(std::string(what) + " " + std::to_string(p) + " " + std::to_string(x) +
                        " " + std::to_string(y));
    }
    std::string Last() const { return calls.empty() ? "" : calls.back(); }

    std::vector<std::string> calls;
    int ticks = 0;
    int canInterruptDuringTick = -1;
};

GlueApp* app = nullptr;

Application* MakeApp() {
    app = new GlueApp;
    return app;
}

struct Host {
    JNIEnv* env = JvmHarness::Env();
    jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
    jobject renderer =
        env->AllocObject(JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/GameRenderer"));
    jobject view =
        env->AllocObject(JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/GameGLSurfaceView"));

    void SurfaceCreated(int width, int height, const char* version) {
        jstring text = env->NewStringUTF(version);
        Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeInit(env, renderer, 3, width,
                                                                        height, text);
        env->DeleteLocalRef(text);
    }
    void Render() {
        Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeRender(env, renderer);
    }
    void Touch(int action, int x, int y, int id = 0) {
        Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativeOnTouch(env, view, action,
                                                                                x, y, id);
    }
    void Pause() {
        Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativePause(env, view);
    }
    void Resume() {
        Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativeResume(env, view);
    }
    void Orientation(float angle) {
        Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOrientation(env, game, 0, angle, 0);
    }
    // Frames until the next tick, after a resume.
    int FramesWithoutTick() {
        const int before = app->ticks;
        int frames = 0;
        while (app->ticks == before && frames < 100) {
            Render();
            frames++;
        }
        return frames - 1;
    }
};

int Count(const std::vector<std::string>& calls, const std::string& call) {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
}
} // namespace

TEST(Glue, LifeFromTheFirstFrameToTheQuit) {
    if (GlueIsAlive()) GTEST_SKIP() << "the glue already ran in this process";
    char folder[] = "/tmp/glue_sd_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    Host host;
    BridgeSetJavaVM(JvmHarness::Vm());
    NVThreadSetJavaVM(JvmHarness::Vm());
    JvmHarness::ResetCalls();
    JvmHarness::SetText("Game.getSDFolder", folder);
    JvmHarness::SetInt("Game.isZeusDevice", 7);
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(host.env, host.game);
    Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(
        host.env,
        JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/PushNotification/C2DMAndroidUtils"));
    SetGlueGameFactory(MakeApp);
    GlTestBed gl(800, 480);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    AndroidLogClearCapture();

    // The surface comes: the glue is alive but starts nothing before the first frame.
    host.SurfaceCreated(800, 480, "1.0.3 built on a very long branch name indeed");
    EXPECT_TRUE(GlueIsAlive());
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: was NOT alive"));
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: width=800, height=480"));
    EXPECT_EQ(GlueVersion(),
              std::string("1.0.3 built on a very long branch name indeed").substr(0, 31));
    EXPECT_EQ(GlueManufacturer(), 3);
    host.Touch(1, 10, 10);
    EXPECT_EQ(app, nullptr);

    // The first frame starts the application and ticks it.
    host.Render();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(GetVirtualWidth(), 960);
    EXPECT_EQ(GetVirtualHeight(), 640);
    EXPECT_EQ(GetDeviceSizeClass(), DeviceSizeClass::S480x800);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, folder);
    EXPECT_EQ(GetApplicationPath(), std::string(folder) + "/");
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "### Starting KestrinAndroid"));
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: Initializing SNS"));
    EXPECT_TRUE(AndroidLogContains("GAME", "Setting To Recieve PN"));
    EXPECT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.SetOfflineDeviceCredential"), 1);
    EXPECT_EQ(glueZeusDevice.load(), 1);
    EXPECT_EQ(glueDocomoZeusDevice.load(), 0);
    EXPECT_EQ(app->calls.front(), "Init");
    EXPECT_EQ(app->ticks, 1);
    EXPECT_EQ(app->canInterruptDuringTick, 0);
    EXPECT_EQ(glueCanInterrupt.load(), 1);

    // Touches in virtual coordinates, mirrored when the screen is flipped.
    host.Touch(1, 400, 240);
    EXPECT_EQ(app->Last(), "down 0 480 320");
    host.Touch(5, 0, 0, 1);
    EXPECT_EQ(app->Last(), "move 1 0 0");
    host.Touch(0, 799, 479);
    EXPECT_EQ(app->Last(), "up 0 958 638");
    const size_t before = app->calls.size();
    host.Touch(6, 1, 1);
    EXPECT_EQ(app->calls.size(), before);
    host.Orientation(45.0f);
    EXPECT_EQ(glueOrientation.load(), 0);
    host.Orientation(90.0f);
    EXPECT_EQ(glueOrientation.load(), 1);
    host.Touch(1, 0, 0);
    EXPECT_EQ(app->Last(), "down 0 960 640");

    // The scaled forwarders take a virtual point straight to the touch manager, both
    // coordinates halved at a virtual width of 960 (truncated).
    {
        TouchManager touches;
        ScaledTouchDown(101, 50, 2);
        touches.Update();
        const TouchManager::Slot* slot =
            touches.FindTouchInRect({0, 0, 960, 640}, TouchManager::Down);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->pointer, 2);
        EXPECT_EQ(slot->curX, 50);
        EXPECT_EQ(slot->curY, 25);
        ScaledTouchMove(301, 70, 2);
        touches.Update();
        EXPECT_EQ(slot->state, TouchManager::Move);
        EXPECT_EQ(slot->curX, 150);
        EXPECT_EQ(slot->curY, 35);
        ScaledTouchUp(3, 9, 2);
        touches.Update();
        EXPECT_EQ(slot->state, TouchManager::Up);
        EXPECT_EQ(slot->curX, 1);
        EXPECT_EQ(slot->curY, 4);
    }
    host.Render(); // the renderer takes the flip on its own thread
    host.Orientation(-45.0f);
    EXPECT_EQ(glueOrientation.load(), 1);
    host.Orientation(-90.0f);
    EXPECT_EQ(glueOrientation.load(), 0);

    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOnKeyDown(host.env, host.game, 4);
    EXPECT_EQ(app->Last(), "OnKeyDown 4");
    Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeLowMemory(host.env, host.renderer,
                                                                         2);
    EXPECT_EQ(app->Last(), "OnLowMemory 2");
    Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativepauseGS(host.env, host.view);
    EXPECT_EQ(app->Last(), "Suspend");

    // Pause and resume: frames do nothing while paused, then exactly ten pass without a tick.
    host.Pause();
    host.Pause();
    EXPECT_EQ(Count(app->calls, "Pause"), 1);
    const int ticks = app->ticks;
    host.Render();
    host.Render();
    EXPECT_EQ(app->ticks, ticks);
    host.Resume();
    EXPECT_EQ(GlueResumeCountdown(), 10);
    EXPECT_EQ(host.FramesWithoutTick(), 10);
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: appUpdate RESUME game!!!!!"));
    EXPECT_EQ(Count(app->calls, "OnContextRestored"), 0);

    // A resume without a pause is a focus gain and starts no countdown.
    host.Resume();
    EXPECT_EQ(app->Last(), "OnFocusGained");
    EXPECT_EQ(GlueResumeCountdown(), 0);

    // A new surface with a new context while paused: the tenth frame restores the graphics.
    host.Pause();
    ASSERT_TRUE(gl.surface.RecreateContext());
    host.SurfaceCreated(800, 480, "1.0.3");
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: was alive -> OGL context lost!"));
    host.Resume();
    for (int frame = 1; frame <= 9; ++frame) host.Render();
    EXPECT_EQ(Count(app->calls, "OnContextRestored"), 0);
    host.Render();
    EXPECT_EQ(Count(app->calls, "OnContextRestored"), 1);
    EXPECT_TRUE(
        AndroidLogContains("GAME", "GLUE: appUpdate RESUME game - reinit OpenGL stuff!!!!!"));
    const int restoredTicks = app->ticks;
    host.Render();
    EXPECT_EQ(app->ticks, restoredTicks + 1);

    // The quit request shuts down once; later frames and entries are dropped.
    app->RequestQuit();
    host.Render();
    EXPECT_EQ(Count(app->calls, "Shutdown"), 1);
    EXPECT_EQ(JvmHarness::CallCount("Game.Exit"), 1);
    EXPECT_TRUE(GlueIsShutDown());
    const size_t after = app->calls.size();
    host.Render();
    host.Touch(1, 5, 5);
    host.Pause();
    Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeDestroy(host.env, host.renderer);
    EXPECT_EQ(app->calls.size(), after);
    EXPECT_EQ(JvmHarness::CallCount("Game.Exit"), 1);
    rmdir(folder);
}
