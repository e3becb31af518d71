#pragma once
// An object's script event handlers: a table from script event index to the script function
// that handles it, compiled once from the owner's event properties (a text property named after
// an event holds Lua source that defines the global "X<id>_<code>"). Firing an event starts its
// handler as a script thread of the level's host with `this` the owner and `other` the entity
// that caused it. Clip keys carry inline scripts that define "Y<clip id>_<frame>" and run it.
//
// The hooks also keep the last few events fired and inline scripts asked for, in order, for the
// level code's own checks.
#include "world/ObjectScriptHooks.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Entity;
class LuaManager;

class EntityScriptHooks : public ObjectScriptHooks {
public:
    static constexpr size_t EventCount = 32;
    // How many fired events and inline scripts the hooks remember.
    static constexpr size_t RecordLimit = 32;
    // The property names of the events, by index.
    static const char* const EventNames[EventCount];
    // The codes of the handler names, by index: A to AH without Q and X.
    static const char* const EventCodes[EventCount];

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

    // The event's index for a property name (case-insensitive), -1 for none.
    static int FindEvent(const char* name);
    // The handler global of the event of an object: "X<id>_<code>", with every character of
    // "X<id>" that is not a letter, digit or '_' made '_'.
    static std::string HandlerName(int32_t ownerId, int event);

    // Sets the owner and compiles its event properties into handlers; each source text is
    // cleared once compiled.
    void Bind(Entity* boundOwner);
    // Starts the owner's handler of the event: LuaManager's StartThread answer, or 0 when the
    // event has no handler.
    int Fire(int32_t event, Entity* other = nullptr);
    bool IsHandlerRunning(int32_t event) const;
    // Runs the text, then starts the global "Y<id>_<number>" with this and other. A new inline
    // script of one name releases the reference its previous run took.
    void RunInlineScript(const std::string& text, Entity* self, Entity* other, int32_t id,
                         int32_t number) override;
    // Drops the handlers and the records.
    void Clear() override;

    // The hooks of a level object, which the game's environment binds as this class; null for
    // none.
    static EntityScriptHooks* Of(ObjectScriptHooks* hooks) {
        return static_cast<EntityScriptHooks*>(hooks);
    }

    LuaManager* GetHost() const { return host; }
    Entity* GetOwner() const { return owner; }
    // The handler's function reference; -1 when the event has none.
    int32_t GetHandler(int32_t event) const;
    size_t GetHandlerCount() const { return handlers.size(); }
    const std::vector<FiredEvent>& GetFired() const { return fired; }
    const std::vector<InlineScript>& GetInlineScripts() const { return inlineScripts; }

private:
    LuaManager* host;        // not owned
    Entity* owner = nullptr; // not owned
    std::map<uint8_t, int32_t> handlers;
    std::vector<FiredEvent> fired;
    std::vector<InlineScript> inlineScripts;
};
