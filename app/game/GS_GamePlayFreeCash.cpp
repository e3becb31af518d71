// The host's free-cash offers: whether they are ready, and showing them with their tracking.
#include "app/game/GS_GamePlay.h"

#include "app/android/HostMethods.h"
#include "app/game/Game.h"
#include "online/tracking/TrackingEvent.h"

namespace {

constexpr int32_t FreeCashUiId = 13728;
constexpr int HostReady = 1;

} // namespace

bool GS_GamePlay::IsFreeCashReady() const {
    return HostCheckFreeCashReady() == HostReady;
}

void GS_GamePlay::LoadFreeCashOffers() {
    const Game* game = Game::GetInstance();
    HostLoadFreeCash(game ? game->language : 0);
}

void GS_GamePlay::ShowFreeCashOffers() {
    TrackUiEvent(FreeCashUiId);
    LoadFreeCashOffers();
    HostShowFreeCash();
}
