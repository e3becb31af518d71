/*
 * Asks the host for its promotion screen, falling back to language 0 without a game.
 */
#include "app/game/Promotion.h"

#include "app/android/HostMethods.h"
#include "app/game/Game.h"
#include "game/characters/ControllerMath.h"

void LaunchPromotion() {
    const Game* game = Game::GetInstance();
    HostLaunchIGP(PromotionHostCode(game ? game->language : 0));
}
