// Exports of the host's billing class.
#include "app/android/InAppBillingBridge.h"

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeInit(
    JNIEnv* env, jclass cls, jobject context) {
    InAppBillingInit(env, cls, context);
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeSetContext(
    JNIEnv* env, jclass, jobject context) {
    InAppBillingSetContext(env, context);
}

JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeSetIABObject(
    JNIEnv* env, jclass, jobject billing) {
    InAppBillingSetObject(env, billing);
}

JNIEXPORT jobject JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeSendData(
    JNIEnv* env, jclass, jobject message) {
    return InAppBillingSendData(env, message);
}
}
