#pragma once
// A level in play for script calls: a World whose objects the test makes by id and name, and a
// script host with every game function registered.
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

struct ScriptLevel {
    ScriptLevel() {
        level.scene.strings.reserve(64);
        RegisterScriptFunctions(host);
    }

    template <class T>
    T* Make(int32_t id, const char* name, std::vector<PropertyRecordDesc> properties = {}) {
        return level.ReadNamed<T>(id, name, std::move(properties));
    }
    template <class T>
    T* Read(const EntityRecordDesc& record) {
        level.Install();
        return level.ReadNew<T>(record);
    }
    // A "Text" property of the first string kind.
    PropertyRecordDesc Text(const char* name, const char* value) {
        return Property(level.S(name), 1, {IntValue(0, level.S(value))});
    }

    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }
    // The expression's value as Lua's tostring writes it; "error" when the chunk fails.
    std::string Eval(const std::string& expression) {
        if (!Run("result = tostring(" + expression + ")")) return "error";
        lua_State* state = host.GetState();
        lua_getglobal(state, "result");
        const char* text = lua_tostring(state, -1);
        std::string value = text ? text : "nil";
        lua_pop(state, 1);
        return value;
    }

    BasicLevelFixture<World> level;
    LuaManager host;
};
