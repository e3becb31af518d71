// Managed purchases the host restores reach the store's restored list by product id; the
// purchase payload stays out of the log.
#include "app/android/AndroidBillingBackend.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeRestoreitems(JNIEnv*,
                                                                                       jclass,
                                                                                       jstring,
                                                                                       jstring);
}

namespace {
// Plays the host's part by turning C strings into Java strings; a null pointer arrives as a null
// jstring. The references are deleted by hand because this call does not come from Java, where
// returning would free them.
void Restore(JNIEnv* env, const char* id, const char* payload) {
    jstring jid = id ? env->NewStringUTF(id) : nullptr;
    jstring jpayload = payload ? env->NewStringUTF(payload) : nullptr;
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeRestoreitems(env, nullptr, jid, jpayload);
    if (jid) env->DeleteLocalRef(jid);
    if (jpayload) env->DeleteLocalRef(jpayload);
}

// Searches the captured lines under every tag, whereas AndroidLogContains is given one tag.
bool AnyLineContains(const std::string& text) {
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}
} // namespace

TEST(RestoreItems, TheProductIdIsKeptAndThePayloadNeverLogged) {
    // The restored list is shared by the whole process, so each test clears it before and after
    // its own reports.
    ClearRestoredTransactions();
    AndroidLogClearCapture();
    JNIEnv* env = JvmHarness::Env();
    // Carries two recognisable values, an order id and a token, which are searched for in the log
    // afterwards.
    const char* receipt = "{\"orderId\":\"GPA.1234-5678\",\"purchaseToken\":\"tok-SECRET\"}";
    Restore(env, "com.quorvel.kestrin.cash01", receipt);
    // A missing payload does not stop the id from being kept.
    Restore(env, "com.quorvel.kestrin.pack_bandit", nullptr);
    Restore(env, "com.quorvel.kestrin.cash01", receipt); // duplicates are kept
    Restore(env, nullptr, receipt);                      // no id: nothing to keep

    // Four reports leave three entries, in the order they arrived.
    EXPECT_EQ(
        GetRestoredTransactions(),
        (std::vector<std::string>{"com.quorvel.kestrin.cash01", "com.quorvel.kestrin.pack_bandit",
                                  "com.quorvel.kestrin.cash01"}));
    EXPECT_TRUE(AndroidLogContains("GAME", "Managed items ID : com.quorvel.kestrin.cash01"));
    EXPECT_TRUE(AndroidLogContains(
        "GAME", "RestoreManagedTransaction 22222222 com.quorvel.kestrin.cash01"));
    EXPECT_FALSE(AnyLineContains("tok-SECRET"));
    EXPECT_FALSE(AnyLineContains("GPA.1234"));
    ClearRestoredTransactions();
    EXPECT_TRUE(GetRestoredTransactions().empty());
}

// The host reports restored products on its own thread.
TEST(RestoreItems, AHostThreadReportsOnItsOwnEnvironment) {
    ClearRestoredTransactions();
    std::thread host([] {
        JavaVM* vm = JvmHarness::Vm();
        JNIEnv* env = nullptr;
        // A std::thread is unknown to the VM and has no JNIEnv until it attaches. A failing ASSERT
        // returns from the lambda only; the list then stays empty and the comparison after the
        // join fails too.
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        Restore(env, "com.quorvel.kestrin.xp01", "payload");
        // An attached native thread has to detach before it ends.
        vm->DetachCurrentThread();
    });
    host.join();
    EXPECT_EQ(GetRestoredTransactions(), std::vector<std::string>{"com.quorvel.kestrin.xp01"});
    ClearRestoredTransactions();
}
