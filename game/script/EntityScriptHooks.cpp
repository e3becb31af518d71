#include "game/script/EntityScriptHooks.h"

void EntityScriptHooks::Fire(int32_t event, Entity* other) {
    // Unbound hooks have no owner whose handlers could run.
    if (owner) fired.push_back({event, other});
}

void EntityScriptHooks::Clear() {
    owner = nullptr;
    fired.clear();
}
