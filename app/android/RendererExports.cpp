// Exports of the host's renderer and surface view classes: the renderer's run on the renderer
// thread, the surface view's on the UI thread.
#include "app/android/Glue.h"
#include "platform/AndroidLog.h"

#include <jni.h>

#include <atomic>

namespace {
const char* kTag = "GAME";
// The host's renderer object, kept for the library's lifetime.
std::atomic<jobject> rendererObject{nullptr};
} // namespace

extern "C" {
// Hands the manufacturer, screen size and version text to GlueSurfaceCreated. A later call repeats
// all of it with the new renderer object.
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeInit(
    JNIEnv* env, jobject self, jint manufacturer, jint width, jint height, jstring version) {
    __android_log_write(ANDROID_LOG_INFO, kTag, "GLUE: GameRenderer_nativeInit");
    __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: width=%d, height=%d", int(width),
                        int(height));
    __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: JNIEnv %p", static_cast<void*>(env));
    // self is a local reference that ends when this call returns, so a global one is stored
    // instead. The exchange swaps old and new in one atomic step, so each replaced reference is
    // deleted exactly once; on the first call old is null and nothing is deleted.
    if (jobject old = rendererObject.exchange(env->NewGlobalRef(self))) env->DeleteGlobalRef(old);
    // A null version or a failed GetStringUTFChars leaves text null; the glue then gets an empty
    // string and the release is skipped.
    const char* text = version ? env->GetStringUTFChars(version, nullptr) : nullptr;
    GlueSurfaceCreated(manufacturer, width, height, text ? text : "");
    // Has to follow the glue call: the characters are valid only until they are released.
    if (text) env->ReleaseStringUTFChars(version, text);
}

// A resize changes nothing here; the symbol exists so that the host's native method has something
// to bind to.
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeResize(JNIEnv*,
                                                                                         jobject,
                                                                                         jint,
                                                                                         jint) {}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeRender(JNIEnv*,
                                                                                         jobject) {
    AppRender();
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeDestroy(JNIEnv*,
                                                                                          jobject) {
    __android_log_write(ANDROID_LOG_INFO, kTag, "GLUE: GameRenderer_nativeDestroy");
    AppShutdown();
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameRenderer_nativeLowMemory(JNIEnv*, jobject, jint level) {
    AppOnLowMemory(level);
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativePause(JNIEnv*, jobject) {
    __android_log_write(ANDROID_LOG_INFO, kTag, "GLUE: GameGLSurfaceView_nativePause");
    AppPause();
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativeResume(JNIEnv*, jobject) {
    __android_log_write(ANDROID_LOG_INFO, kTag, "GLUE: GameGLSurfaceView_nativeResume");
    AppResume();
}

// The lower-case "p" belongs to the exported symbol, which must match the Java method's name
// exactly. This reaches AppSuspendGame, not AppPause as nativePause does.
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativepauseGS(JNIEnv*, jobject) {
    __android_log_write(ANDROID_LOG_INFO, kTag, "GLUE: GameGLSurfaceView_nativepauseGS");
    AppSuspendGame();
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_GameGLSurfaceView_nativeOnTouch(
    JNIEnv*, jobject, jint action, jint x, jint y, jint pointer) {
    AppOnTouch(action, x, y, pointer);
}
}
