// The native side of the desktop host's surface (tarnwick.desktop.DesktopSurface): an offscreen
// EGL OpenGL ES 2.0 surface that the renderer thread makes current, swaps, saves as PNG and
// whose context it can lose and re-create. Not part of the game library.
#include "host/native/EglSurface.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <string>

namespace {
// The Java side keeps the pointer as a long. A zero handle becomes null, which the callers below
// test for.
EglSurface* Surface(jlong handle) {
    return reinterpret_cast<EglSurface*>(static_cast<intptr_t>(handle));
}

// Copies the characters before releasing them, so the result outlives the JNI buffer. A null
// string gives an empty one.
std::string Text(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}
} // namespace

extern "C" {
// Returns a nonzero handle even when the EGL setup fails, so the caller has to ask nativeError for
// the outcome. The object lives until nativeDestroy.
JNIEXPORT jlong JNICALL Java_tarnwick_desktop_DesktopSurface_nativeCreate(JNIEnv*, jclass,
                                                                          jint width, jint height) {
    return static_cast<jlong>(reinterpret_cast<intptr_t>(new EglSurface(width, height)));
}

JNIEXPORT jstring JNICALL Java_tarnwick_desktop_DesktopSurface_nativeError(JNIEnv* env, jclass,
                                                                           jlong handle) {
    EglSurface* surface = Surface(handle);
    // An empty string means a valid surface, but a zero handle gives the same answer.
    return env->NewStringUTF(surface && !surface->IsValid() ? surface->Error().c_str() : "");
}

JNIEXPORT jboolean JNICALL Java_tarnwick_desktop_DesktopSurface_nativeMakeCurrent(JNIEnv*, jclass,
                                                                                  jlong handle) {
    EglSurface* surface = Surface(handle);
    return surface && surface->IsValid() && surface->MakeCurrent();
}

JNIEXPORT jboolean JNICALL
Java_tarnwick_desktop_DesktopSurface_nativeRecreateContext(JNIEnv*, jclass, jlong handle) {
    EglSurface* surface = Surface(handle);
    return surface && surface->RecreateContext();
}

// The handle is ignored: the clear goes to the context current on the calling thread, so
// nativeMakeCurrent must have succeeded there first.
JNIEXPORT void JNICALL Java_tarnwick_desktop_DesktopSurface_nativeClear(JNIEnv*, jclass, jlong,
                                                                        jfloat r, jfloat g,
                                                                        jfloat b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

JNIEXPORT void JNICALL Java_tarnwick_desktop_DesktopSurface_nativeSwap(JNIEnv*, jclass,
                                                                       jlong handle) {
    if (EglSurface* surface = Surface(handle)) surface->SwapBuffers();
}

JNIEXPORT jboolean JNICALL Java_tarnwick_desktop_DesktopSurface_nativeWritePng(JNIEnv* env, jclass,
                                                                               jlong handle,
                                                                               jstring path) {
    EglSurface* surface = Surface(handle);
    // The pixels are read through the current context, so this belongs on the thread where the
    // surface is current.
    return surface && surface->WritePng(Text(env, path));
}

JNIEXPORT void JNICALL Java_tarnwick_desktop_DesktopSurface_nativeDestroy(JNIEnv*, jclass,
                                                                          jlong handle) {
    // Deleting null does nothing, so a zero handle is accepted. Afterwards the handle dangles and
    // must not be passed to these functions again.
    delete Surface(handle);
}
}
