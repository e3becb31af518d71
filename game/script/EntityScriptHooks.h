#pragma once
// The script handlers of one level object, made on the level's script host. Binding and the
// inline scripts that clip keys carry are recorded until the host runs script threads; nothing
// is compiled or run yet.
#include <cstdint>
#include <string>
#include <vector>

class Entity;
class LuaManager;

class EntityScriptHooks {
public:
    // A piece of script text asked to run as a script thread, and what it was given.
    struct InlineScript {
        std::string text;
        Entity* self = nullptr;  // not owned
        Entity* other = nullptr; // not owned
        int32_t id = 0;
        int32_t number = 0;
    };

    explicit EntityScriptHooks(LuaManager* host) : host(host) {}

    // Takes the owner's script-event properties as its handlers.
    void Bind(Entity* object) { owner = object; }
    void RunInlineScript(const std::string& text, Entity* self, Entity* other, int32_t id,
                         int32_t number);
    // Drops the handlers and the recorded scripts.
    void Clear();

    LuaManager* GetHost() const { return host; }
    Entity* GetOwner() const { return owner; }
    const std::vector<InlineScript>& GetInlineScripts() const { return inlineScripts; }

private:
    LuaManager* host;        // not owned
    Entity* owner = nullptr; // not owned
    std::vector<InlineScript> inlineScripts;
};
