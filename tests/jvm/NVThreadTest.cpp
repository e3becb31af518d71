/*
 * Checks that NVThreadGetEnv gives each thread its own JNIEnv, attaching a native thread on first
 * use, and that threads started by NVThreadCreate can use the VM. The VM has to be set first in
 * each test. Attachments are counted through the captured log.
 */
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// Filled by Routine on the new thread and read after pthread_join. The defaults are failure
// values, so a routine that never ran cannot pass.
struct Seen {
    JNIEnv* env = nullptr;
    JNIEnv* again = nullptr;
    jint attached = JNI_ERR;
};

void* Routine(void* argument) {
    auto* seen = static_cast<Seen*>(argument);
    seen->env = NVThreadGetEnv();
    seen->again = NVThreadGetEnv();
    JNIEnv* env = nullptr;
    // GetEnv only reports the thread's state and attaches nothing; a detached thread would get
    // JNI_EDETACHED.
    seen->attached = JvmHarness::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    return argument;
}

int Count(const char* text) {
    int n = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.tag == "NVThread" && line.text.find(text) != std::string::npos) n++;
    return n;
}
} // namespace

TEST(NVThread, ThreadsOfTheVmAndNativeThreadsGetTheirOwnEnvironment) {
    NVThreadSetJavaVM(JvmHarness::Vm());
    AndroidLogClearCapture();
    EXPECT_EQ(NVThreadGetEnv(), JvmHarness::Env());
    EXPECT_EQ(Count("AttachCurrentThread"), 0); // the VM's own thread is not attached again

    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::thread native([&] {
        first = NVThreadGetEnv();
        second = NVThreadGetEnv();
    });
    native.join();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, JvmHarness::Env());
    EXPECT_EQ(second, first);
    EXPECT_EQ(Count("AttachCurrentThread: 0"), 1); // the second call neither attaches nor logs
}

TEST(NVThread, CreatedThreadsRunAttached) {
    NVThreadSetJavaVM(JvmHarness::Vm());
    Seen seen;
    pthread_t thread;
    ASSERT_EQ(NVThreadCreate(&thread, nullptr, Routine, &seen), 0);
    void* result = nullptr;
    pthread_join(thread, &result);
    // The routine returns its argument, so this shows that both the argument and the result pass
    // through NVThreadCreate unchanged.
    EXPECT_EQ(result, &seen);
    EXPECT_NE(seen.env, nullptr);
    EXPECT_EQ(seen.again, seen.env);
    EXPECT_EQ(seen.attached, JNI_OK);
}
