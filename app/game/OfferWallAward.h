#pragma once
// Cash earned on the offer wall. The offer-wall client reports each award; the amount waits
// until the gameplay state's next update credits it. Awards that arrive before they can be
// credited add up (saturating) and stay pending until they are. Game thread only.
#include <cstdint>

class Game;

// Ignored before the game exists and for amounts that are not positive.
void OnOfferWallAward(int32_t amount);
// Credits the pending amount when the game, the inventory and the popup exist: the cash, the
// common save, tracking event 24928 and a popup "<amount> <text 5238>". True when it credited;
// otherwise the amount stays pending.
bool ApplyOfferWallAward(Game* game);

bool IsOfferWallAwardPending();
int32_t GetPendingOfferWallAward();
// Forgets the pending award.
void ClearOfferWallAward();
