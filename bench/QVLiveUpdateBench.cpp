// The cost of one idle step of the QVLive library, which network 5's wrapper runs every logic
// step: once before any platform component exists and once with all six made and idle.
#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"
#include "social/networks/CQVLive.h"

#include <benchmark/benchmark.h>

namespace {
void BM_QVLiveIdleUpdateNoComponents(benchmark::State& state) {
    CQVLive::DestroyInstance();
    CQVLive* library = CQVLive::GetInstance();
    for (auto _ : state) library->Update();
    CQVLive::DestroyInstance();
}
BENCHMARK(BM_QVLiveIdleUpdateNoComponents);

void BM_QVLiveIdleUpdateAllComponents(benchmark::State& state) {
    CQVLive::DestroyInstance();
    ZoltPlayerSereverConfig::Reset();
    CQVLive* library = CQVLive::GetInstance();
    // Without a game id, credentials or a service nothing is sent: the components only exist.
    library->SendServerConfig();
    library->Login();
    library->GetLeaderboard(1, 0, 10, 1, false);
    for (ZoltPlayerWebComponent* component :
         {static_cast<ZoltPlayerWebComponent*>(library->GetServerConfig()),
          static_cast<ZoltPlayerWebComponent*>(library->GetLoginComponent()),
          static_cast<ZoltPlayerWebComponent*>(library->GetUserComponent()),
          static_cast<ZoltPlayerWebComponent*>(library->GetFriendsComponent()),
          static_cast<ZoltPlayerWebComponent*>(library->GetMessageComponent()),
          static_cast<ZoltPlayerWebComponent*>(library->GetLeaderboardComponent())}) {
        if (!component) {
            state.SkipWithError("a component was not made");
            return;
        }
        component->Cancel();
    }
    for (auto _ : state) library->Update();
    CQVLive::DestroyInstance();
}
BENCHMARK(BM_QVLiveIdleUpdateAllComponents);
} // namespace
