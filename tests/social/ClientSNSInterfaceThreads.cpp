// The social front between the game thread, which queues and polls requests, and the host's
// threads, which complete them.
#include "social/ClientSNSInterface.h"
#include "social/SNSManager.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <atomic>
#include <thread>
#include <vector>

extern "C" {
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
    JNIEnv*, jclass);
JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBFailWithError(
    JNIEnv*, jclass);
}

TEST(ClientSNSInterfaceThreads, ThreadsCreatingTheFrontAtOnceShareOne) {
    ClientSNSInterface::DestroyInstance();
    std::vector<std::thread> threads;
    std::vector<ClientSNSInterface*> seen(4, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = ClientSNSInterface::GetInstance(); });
    for (std::thread& t : threads) t.join();
    for (ClientSNSInterface* front : seen) EXPECT_EQ(front, ClientSNSInterface::PeekInstance());
    ClientSNSInterface::DestroyInstance();
}

TEST(ClientSNSInterfaceThreads, HostCompletionsMeetTheGamePoll) {
    ClientSNSInterface::DestroyInstance();
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    constexpr int Requests = 300;
    std::atomic<bool> done{false};

    // The host's library answers whatever is current, as fast as it can; a second host thread
    // reports resumes.
    std::thread dialogs([&] {
        while (!done.load())
            Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBDialogDidComplete(
                nullptr, nullptr);
    });
    std::thread resumes([&] {
        for (int i = 0; i < 1000; ++i) front->OnResume();
    });

    // The game queues one post at a time and polls until the front drops it.
    for (int i = 0; i < Requests; ++i) {
        front->QueueRequest(3, i % 2 ? 12 : 13);
        while (front->GetRequestCount() > 0) {
            // Only this thread drops requests: the post stays current and the game waits.
            EXPECT_FALSE(SnsAllowsGameUpdate());
            front->UpdateRequests();
        }
    }
    done.store(true);
    dialogs.join();
    resumes.join();
    EXPECT_EQ(front->GetRequestCount(), 0u);
    EXPECT_EQ(front->GetResumeCount(), 1000);

    // A failure on one thread and a poll on another leave a failed request, dropped once.
    front->QueueRequest(3, 7);
    std::thread failure([] {
        Java_com_quorvel_android_KTPA_QuorvRVDN_qvsociallib_facebook_FacebookAndroidQVSocialLib_nativeOnFBFailWithError(
            nullptr, nullptr);
    });
    failure.join();
    EXPECT_EQ(front->GetCurrentRequest()->state, SNSRequest::Failed);
    front->UpdateRequests();
    EXPECT_FALSE(front->GetCurrentRequest().has_value());
    ClientSNSInterface::DestroyInstance();
}
