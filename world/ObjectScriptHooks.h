#pragma once
// A level object's script event handlers as the level data holds them: the game's script host
// implements them (EntityScriptHooks), and WorldObjectEnvironment binds them to an object's
// event properties. The object owns them and asks them to run the inline scripts of its clip
// keys.
#include <cstdint>
#include <string>

class Entity;

class ObjectScriptHooks {
public:
    virtual ~ObjectScriptHooks() = default;
    // Runs the text, then starts the global "Y<id>_<number>" with self and other.
    virtual void RunInlineScript(const std::string& text, Entity* self, Entity* other, int32_t id,
                                 int32_t number) = 0;
    // Drops the handlers and the records.
    virtual void Clear() = 0;
};
