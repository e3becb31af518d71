#pragma once
// An object's script event handlers on the World's script host. This least form binds to its
// owner and records every event fired on it, in order, for the level code and its tests to
// read; running the handlers' script text comes with the script bindings.
#include <cstdint>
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

    explicit EntityScriptHooks(LuaManager* host) : host(host) {}

    // The object whose script-event properties the handlers come from.
    void Bind(Entity* boundOwner) { owner = boundOwner; }
    // Runs the owner's handler of the event, with other as the second entity.
    void Fire(int32_t event, Entity* other = nullptr);
    // Drops the handlers and the record.
    void Clear();

    LuaManager* GetHost() const { return host; }
    Entity* GetOwner() const { return owner; }
    const std::vector<FiredEvent>& GetFired() const { return fired; }

private:
    LuaManager* host;
    Entity* owner = nullptr;
    std::vector<FiredEvent> fired;
};
