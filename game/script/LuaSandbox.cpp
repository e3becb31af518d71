#include "game/script/LuaSandbox.h"

#include "game/script/ScriptBounds.h"
#include "game/script/ScriptPatternFunctions.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>

namespace {

// The os functions a script may use: reading the time and formatting it.
constexpr const char* AllowedOsFunctions[] = {"time", "clock", "date"};
// Base functions that read files or make userdata with a finaliser.
constexpr const char* RemovedBaseFunctions[] = {"dofile", "loadfile", "newproxy"};
// Budget units a collection costs: a base, and one for every so many bytes it goes through.
constexpr uint64_t CollectionBaseWork = 100;
constexpr size_t CollectedBytesPerWork = 16;

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name) {
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

// nil and a message: how the loaders report a refused chunk.
int RefuseChunk(lua_State* state, const char* message) {
    lua_pushnil(state);
    lua_pushstring(state, message);
    return 2;
}

int LoadText(lua_State* state, const char* text, size_t length, const char* chunkName) {
    if (IsPrecompiledChunk(text, length))
        return RefuseChunk(state, "precompiled chunks are refused");
    if (luaL_loadbuffer(state, text, length, chunkName) == 0) return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int SafeLoadString(lua_State* state) {
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* chunkName = luaL_optstring(state, 2, text);
    return LoadText(state, text, length, chunkName);
}

// load's pieces are gathered first, so the first byte is known before anything is compiled.
int SafeLoad(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    lua_settop(state, 2);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (;;) {
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            break;
        }
        if (!lua_isstring(state, -1))
            return luaL_error(state, "reader function must return a string");
        if (lua_objlen(state, -1) == 0) {
            lua_pop(state, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    return LoadText(state, text, length, chunkName);
}

int SafeRep(lua_State* state) {
    size_t length = 0;
    luaL_checklstring(state, 1, &length);
    const lua_Number count = luaL_checknumber(state, 2);
    if (length == 0 || !(count >= 1)) {
        lua_pushliteral(state, "");
        return 1;
    }
    const ScriptBounds* bounds = ScriptBounds::Of(state);
    if (!bounds || double(length) * count > double(bounds->GetLimits().memoryLimit))
        return luaL_error(state, "string.rep result is too large");
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

// The collector requests a level needs; the others (stop, restart, setpause, setstepmul) would
// let a script make the collector cost without bound. A collection is charged to the budget by
// the bytes it goes through, so a loop of them ends like any other loop.
int SafeCollectGarbage(lua_State* state) {
    enum Option { Collect, Count, Step };
    static const char* const options[] = {"collect", "count", "step", nullptr};
    const int option = luaL_checkoption(state, 1, "collect", options);
    const int argument = luaL_optint(state, 2, 0);
    if (option == Count) {
        const int kilobytes = lua_gc(state, LUA_GCCOUNT, 0);
        lua_pushnumber(state, kilobytes + lua_Number(lua_gc(state, LUA_GCCOUNTB, 0)) / 1024);
        return 1;
    }
    ScriptBounds* bounds = ScriptBounds::Of(state);
    if (bounds) {
        size_t bytes = bounds->GetBytes();
        // A step of n kilobytes goes through that much; a negative size makes it a whole cycle.
        if (option == Step && argument >= 0) bytes = std::min(bytes, size_t(argument) << 10);
        if (!bounds->ChargeWork(CollectionBaseWork + bytes / CollectedBytesPerWork))
            return luaL_error(state, "collectgarbage ran past the script budget");
    }
    if (option == Collect) {
        lua_pushinteger(state, lua_gc(state, LUA_GCCOLLECT, 0));
        return 1;
    }
    lua_pushboolean(state, lua_gc(state, LUA_GCSTEP, argument));
    return 1;
}

// Replaces table[name] with the closure of wrapper over the original function.
void Wrap(lua_State* state, const char* name, lua_CFunction wrapper) {
    lua_getfield(state, -1, name);
    lua_pushcclosure(state, wrapper, 1);
    lua_setfield(state, -2, name);
}

} // namespace

bool IsPrecompiledChunk(const char* text, size_t length) {
    return length > 0 && text[0] == LUA_SIGNATURE[0];
}

void OpenSandboxLibraries(lua_State* state) {
    OpenLibrary(state, luaopen_base, ""); // also opens coroutine
    OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    for (const char* name : RemovedBaseFunctions) {
        lua_pushnil(state);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
    lua_pushcfunction(state, SafeLoadString);
    lua_setfield(state, LUA_GLOBALSINDEX, "loadstring");
    lua_pushcfunction(state, SafeLoad);
    lua_setfield(state, LUA_GLOBALSINDEX, "load");
    lua_pushcfunction(state, SafeCollectGarbage);
    lua_setfield(state, LUA_GLOBALSINDEX, "collectgarbage");

    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    Wrap(state, "rep", SafeRep);
    InstallPatternFunctions(state);
    lua_pop(state, 1);

    // The full os library, then a table of the allowed functions in its place.
    OpenLibrary(state, luaopen_os, LUA_OSLIBNAME);
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_newtable(state);
    for (const char* name : AllowedOsFunctions) {
        lua_getfield(state, -2, name);
        lua_setfield(state, -2, name);
    }
    lua_setfield(state, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_pop(state, 1);
}
