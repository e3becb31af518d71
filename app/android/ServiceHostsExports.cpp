// Exports of the desktop host's service stand-ins (tarnwick.desktop.ServiceStandIns): the host
// answers the offer wall and the pricing service itself, on the loopback, and names their hosts
// here before the game starts. The device never calls these; its hosts are the deployment's.
#include "app/android/Jni.h"
#include "online/net/SockUtility.h"
#include "online/offerwall/OfferWallSettings.h"
#include "platform/AndroidLog.h"
#include "store/pricing/PricingServer.h"

#include <jni.h>

#include <chrono>
#include <string>
#include <thread>

namespace {
const char* kTag = "GAME";
// Longest wait for a host name lookup the frame started.
constexpr auto LookupWait = std::chrono::seconds(5);
} // namespace

extern "C" {
// "host:port" of each stand-in; an empty or null one leaves that setting as it was.
JNIEXPORT void JNICALL Java_tarnwick_desktop_ServiceStandIns_nativeSetHosts(JNIEnv* env, jclass,
                                                                            jstring offerWall,
                                                                            jstring pricing) {
    const std::string offerWallHost = JniCopyString(env, offerWall, false);
    const std::string pricingHost = JniCopyString(env, pricing, false);
    if (!offerWallHost.empty()) SetOfferWallHost(offerWallHost);
    if (!pricingHost.empty()) SetPricingHostOverride(pricingHost);
    __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: offer wall at %s, pricing service at %s",
                        offerWallHost.empty() ? "(unchanged)" : offerWallHost.c_str(),
                        pricingHost.empty() ? "(unchanged)" : pricingHost.c_str());
}

// After a frame: waits until the name lookup the frame's step started, if any, has ended, so
// that the next step finds its result as on every run; false when it is still running.
JNIEXPORT jboolean JNICALL Java_tarnwick_desktop_ServiceStandIns_nativeAwaitLookups(JNIEnv*,
                                                                                    jclass) {
    const auto deadline = std::chrono::steady_clock::now() + LookupWait;
    while (SockUtility::m_gethostbynameState.load(std::memory_order_acquire) != 0) {
        if (std::chrono::steady_clock::now() > deadline) return JNI_FALSE;
        std::this_thread::yield();
    }
    return JNI_TRUE;
}
}
