// The cost of one idle social step as the game runs it each logic step: the sharing manager's
// poll of the request front, then the test whether the game states may run. Once with an empty
// queue and once with a Facebook login in progress, waiting on the host.
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSConfig.h"
#include "social/front/SNSHostHooks.h"
#include "social/front/SNSSettings.h"
#include "social/sharing/SNSManager.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {
// No configuration file (Facebook alone) and a host library that never answers.
void StartFront() {
    ClientSNSInterface::DestroyInstance();
    SNSConfig().clear();
    SNSHostHooks hooks;
    hooks.makeDataPath = [](const char* name) { return std::string("/nonexistent/") + name; };
    hooks.facebookIsLoggedIn = [] { return 1; };
    SetSNSHostHooks(hooks);
    ClientSNSInterface::GetInstance()->initSNS(CLIENT_SNS_FACEBOOK);
}

void BM_SocialStepEmptyQueue(benchmark::State& state) {
    StartFront();
    SNSManager manager;
    for (auto _ : state) {
        manager.Update(ClientSNSInterface::NominalStepMs);
        benchmark::DoNotOptimize(SnsAllowsGameUpdate());
    }
}
BENCHMARK(BM_SocialStepEmptyQueue);

void BM_SocialStepHeadInProgress(benchmark::State& state) {
    StartFront();
    SetSNSRequestTimeoutMs(std::numeric_limits<uint64_t>::max());
    SNSManager manager;
    ClientSNSInterface::GetInstance()->login(CLIENT_SNS_FACEBOOK);
    manager.Update(ClientSNSInterface::NominalStepMs); // dispatched: waits on the host
    for (auto _ : state) {
        manager.Update(ClientSNSInterface::NominalStepMs);
        benchmark::DoNotOptimize(SnsAllowsGameUpdate());
    }
    SetSNSRequestTimeoutMs(0);
}
BENCHMARK(BM_SocialStepHeadInProgress);
} // namespace
