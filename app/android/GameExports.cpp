// Exports of the host's Java game class.
#include "app/android/AndroidBillingBackend.h"
#include "app/android/Glue.h"
#include "app/android/GlueState.h"
#include "app/android/HostMethods.h"
#include "app/android/Jni.h"
#include "platform/AndroidLog.h"

#include <jni.h>

#include <string>

namespace {
const char* kTag = "GAME";
}

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv* env,
                                                                               jclass cls) {
    __android_log_write(ANDROID_LOG_INFO, kTag, "GLUE: Game_nativeInit");
    __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: JNIEnv %p", static_cast<void*>(env));
    // The method look-up goes first, so it is done by the time the device profile is read from the
    // host.
    HostLookUpMethods(env, cls);
    HostReadDeviceProfile();
}

// One product the host's managed-purchase restore reports as owned, on the host's thread. The
// store keeps its product id; the payload is the purchase's receipt and never reaches the log.
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeRestoreitems(
    JNIEnv* env, jclass, jstring id, jstring payload) {
    // Without an id there is no product to record, so the call ends before any text is copied.
    if (!id) {
        __android_log_write(ANDROID_LOG_ERROR, kTag, "GLUE: nativeRestoreitems without an item id");
        return;
    }
    const std::string productId = JniCopyString(env, id, false);
    // The receipt is copied for its length alone: the log shows the byte count and the store gets
    // the product id.
    const std::string receipt = JniCopyString(env, payload, false);
    __android_log_print(ANDROID_LOG_INFO, kTag, "Managed items ID : %s, Payload : (%zu bytes)",
                        productId.c_str(), receipt.size());
    __android_log_print(ANDROID_LOG_INFO, kTag, "RestoreManagedTransaction 22222222 %s",
                        productId.c_str());
    AddRestoredTransaction(productId.c_str());
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOrientation(
    JNIEnv*, jclass, jfloat, jfloat angle, jint) {
    // The angle is stored first because AppOnOrientation reads it from there. The other two values
    // from the host are ignored.
    glueOrientationAngle.store(angle);
    AppOnOrientation();
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOnKeyDown(JNIEnv*, jclass,
                                                                                    jint key) {
    // The key code goes on unchanged; AppOnKeyDown drops it while there is no running game.
    AppOnKeyDown(key);
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeOnKeyUp(JNIEnv*, jclass,
                                                                                  jint key) {
    AppOnKeyUp(key);
}

JNIEXPORT jint JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeGetOrientation(JNIEnv*,
                                                                                         jclass) {
    // AppOnOrientation sets this value to 1 for angles above 45 and to 0 below -45; in between it
    // keeps the last one.
    return glueOrientation.load();
}

// The body is empty on purpose: the Java class can call its native method, and the readings are
// dropped.
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeAccelerator(
    JNIEnv*, jclass, jfloat, jfloat, jfloat) {}

JNIEXPORT jint JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeCanInterrupt(JNIEnv*,
                                                                                       jclass) {
    // The value is 0 while the game is being started, ticked or shut down, and 1 once that step is
    // over.
    return glueCanInterrupt.load();
}

// The second text is the device identifier and the fifth the MAC address: kept, never logged.
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeGetInfo(
    JNIEnv* env, jclass, jstring a, jstring deviceId, jstring c, jstring d, jstring mac) {
    // The position in this array is the index the text is stored under: the device identifier gets
    // 1 and the MAC address 4.
    const jstring texts[5] = {a, deviceId, c, d, mac};
    for (int i = 0; i < 5; ++i) SetGlueDeviceInfo(i, JniCopyString(env, texts[i], false));
}

JNIEXPORT jint JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_processTouchpadAsPointer(
    JNIEnv* env, jclass, jobject, jobject viewRoot, jboolean enable) {
    static const char* kName =
        "Java_com_quorvel_android_KTPA_QuorvRVDN_Game_processTouchpadAsPointer";
    // A null view root answers 0 before any class look-up. Each later failure also answers 0 and
    // leaves glueTouchPadMode as it was.
    if (!viewRoot) return 0;
    jclass cls = env->FindClass("android/view/ViewRoot");
    if (!cls) {
        // A failed look-up leaves a Java exception pending, which must be cleared before more JNI
        // calls are made or the host gets control back.
        env->ExceptionClear();
        return 0;
    }
    jmethodID method = env->GetMethodID(cls, "setProcessPositionEvents", "(Z)V");
    // A method id does not depend on this local reference; it stays valid as long as the class is
    // loaded.
    env->DeleteLocalRef(cls);
    if (!method) {
        env->ExceptionClear();
        return 0;
    }
    env->CallVoidMethod(viewRoot, method, enable);
    // A void Java call has no result to test, so a thrown exception is the one sign that it
    // failed.
    if (env->ExceptionCheck()) {
        __android_log_print(ANDROID_LOG_INFO, kTag,
                            "%s - setProcessPositionEvents() threw exception!", kName);
        env->ExceptionClear();
        return 0;
    }
    // The view now delivers the touch pad's positions: its touches act as pointer keys.
    glueTouchPadMode.store(enable ? 1 : 0);
    return 1;
}

JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeKeyboardEnabled(JNIEnv*, jclass, jint enabled) {
    // Stored exactly as the host gives it, unlike the touch pad mode, which is reduced to 0 or 1.
    glueKeyboardEnabled.store(enabled);
}
}
