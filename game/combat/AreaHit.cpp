// The area hit over the receiver registry: the kick's shove and the explosion's splash.
#include "game/combat/AreaHit.h"

int32_t ApplyAreaHit(const AreaHit& hit) {
    if (!(hit.radius > 0.0f)) return 0;
    return 0;
}

int32_t ApplyKick(Entity* /*kicker*/) {
    return 0;
}
