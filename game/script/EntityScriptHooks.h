#pragma once
// An object's script event handlers on the World's script host. This least form binds to its
// owner and records every event fired on it and every inline script that clip keys carry, in
// order, for the level code and its tests to read; compiling and running script text comes
// with the script bindings.
#include <cstdint>
#include <string>
#include <vector>

class Entity;
class LuaManager;

class EntityScriptHooks {
public:
    // One event fired: its index in the event-name table and the other entity, if any.
    struct FiredEvent {
        int32_t event;
        Entity* other;
        bool operator==(const FiredEvent&) const = default;
    };
    // A piece of script text asked to run as a script thread, and what it was given.
    struct InlineScript {
        std::string text;
        Entity* self = nullptr;  // not owned
        Entity* other = nullptr; // not owned
        int32_t id = 0;
        int32_t number = 0;
    };

    explicit EntityScriptHooks(LuaManager* host) : host(host) {}

    // The object whose script-event properties the handlers come from.
    void Bind(Entity* boundOwner) { owner = boundOwner; }
    // Runs the owner's handler of the event, with other as the second entity.
    void Fire(int32_t event, Entity* other = nullptr);
    void RunInlineScript(const std::string& text, Entity* self, Entity* other, int32_t id,
                         int32_t number);
    // Drops the handlers and the records.
    void Clear();

    LuaManager* GetHost() const { return host; }
    Entity* GetOwner() const { return owner; }
    const std::vector<FiredEvent>& GetFired() const { return fired; }
    const std::vector<InlineScript>& GetInlineScripts() const { return inlineScripts; }

private:
    LuaManager* host;        // not owned
    Entity* owner = nullptr; // not owned
    std::vector<FiredEvent> fired;
    std::vector<InlineScript> inlineScripts;
};
