#include "game/script/EntityScriptHooks.h"

void EntityScriptHooks::Fire(int32_t event, Entity* other) {
    // Unbound hooks have no owner whose handlers could run.
    if (owner) fired.push_back({event, other});
}

void EntityScriptHooks::RunInlineScript(const std::string& text, Entity* self, Entity* other,
                                        int32_t id, int32_t number) {
    inlineScripts.push_back({text, self, other, id, number});
}

void EntityScriptHooks::Clear() {
    owner = nullptr;
    fired.clear();
    inlineScripts.clear();
}
