#include "game/script/EntityScriptHooks.h"

void EntityScriptHooks::RunInlineScript(const std::string& text, Entity* self, Entity* other,
                                        int32_t id, int32_t number) {
    inlineScripts.push_back({text, self, other, id, number});
}

void EntityScriptHooks::Clear() {
    owner = nullptr;
    inlineScripts.clear();
}
