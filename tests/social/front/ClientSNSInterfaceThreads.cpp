// Host threads answering the front while the logic thread steps its queue.
#include "social/front/ClientSNSInterface.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ClientSNSInterfaceThreads, HostThreadsPostCompletionsWhileTheLogicThreadSteps) {
    TempDir folder; // no configuration: Facebook alone
    SNSHostRecorder host(folder.Path());
    SNSHostRecorder::SetLoggedIn(1);
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    front->initSNS(CLIENT_SNS_FACEBOOK);
    std::atomic<bool> done{false};

    // Two host threads answer as fast as they can: dialogs complete, data loads.
    std::vector<std::thread> host_threads;
    host_threads.emplace_back([&] {
        while (!done.load())
            ClientSNSInterface::PostCompletion(
                {CLIENT_SNS_FACEBOOK, SNSHostCompletion::DialogDidComplete, {}});
    });
    host_threads.emplace_back([&] {
        while (!done.load())
            ClientSNSInterface::PostCompletion(
                {CLIENT_SNS_FACEBOOK, SNSHostCompletion::DataLoad, R"({"name":"Ann"})"});
    });

    constexpr int Requests = 200;
    int served = 0;
    for (int i = 0; i < Requests; ++i) {
        if (i % 2)
            front->login(CLIENT_SNS_FACEBOOK);
        else
            front->getName(CLIENT_SNS_FACEBOOK);
        while (!front->isQueueIdle()) {
            // Steps of no length: however slow the host threads are, nothing times out.
            if (!front->UpdateRequests(0)) {
                std::this_thread::yield();
                continue;
            }
            const SNSRequest* head = front->GetCurrentRequest();
            EXPECT_EQ(head->status, SNS_STATUS_DONE);
            if (head->type == SNS_REQUEST_TYPE_NAME) {
                EXPECT_EQ(head->stringResult, "Ann");
            }
            front->popFinishedRequest();
            ++served;
        }
    }
    done.store(true);
    for (std::thread& t : host_threads) t.join();
    EXPECT_EQ(served, Requests);

    // A completion racing the front's teardown is either applied or dropped, never lost
    // into freed memory.
    std::thread late([] {
        for (int i = 0; i < 1000; ++i)
            ClientSNSInterface::PostCompletion(
                {CLIENT_SNS_FACEBOOK, SNSHostCompletion::FailWithError, {}});
    });
    ClientSNSInterface::DestroyInstance();
    late.join();
}
