/*
 * Get chooses between installed object and fallback on each call; Install deletes the former
 * object, so references to it end there.
 */
#include "game/characters/PlayerServices.h"

namespace {

std::unique_ptr<PlayerServices> installed;

} // namespace

PlayerServices& PlayerServices::Get() {
    static PlayerServices none;
    return installed ? *installed : none;
}

void PlayerServices::Install(std::unique_ptr<PlayerServices> services) {
    installed = std::move(services);
}
