// The script globals of a level save ("levelScript"): a pair list of the globals whose names are
// strings and whose values are booleans, numbers, strings or tables, ended by a zero byte:
//   pair:  u8 1, key value, value value
//   value: u32 Lua type, then 1 boolean u8 | 3 number f64 | 4 string u16 length and bytes
//          | 5 table: its pairs as a pair list
// A table is written one level deep: its pairs whose keys and values are booleans, numbers or
// strings; tables inside it are not written, nor are top-level keys that are not strings, so
// every blob the writer makes is one the reader reads whole.
#include "game/script/LuaManager.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/WritableStream.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t PairMarker = 1;
constexpr uint8_t EndMarker = 0;
constexpr size_t MaxStringBytes = 65535;
// The library tables a save leaves out, and a load never replaces.
constexpr const char* LibraryNames[] = {"_G",    "math", "io",    "coroutine", "string",
                                        "debug", "os",   "table", "preload",   "package"};
// Globals the host sets itself.
constexpr const char* HostNames[] = {"this", "other"};

bool IsLibraryName(const char* name) {
    for (const char* library : LibraryNames)
        if (std::strcmp(name, library) == 0) return true;
    return false;
}

bool IsHostName(const char* name) {
    for (const char* host : HostNames)
        if (std::strcmp(name, host) == 0) return true;
    return false;
}

void PutU8(std::string& out, uint8_t value) {
    out.push_back(char(value));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char((value >> shift) & 0xFF));
}

bool IsPlainValue(int type) {
    return type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING;
}

// A boolean, number or string at index.
void PutPlainValue(std::string& out, lua_State* state, int index) {
    const int type = lua_type(state, index);
    PutU32(out, uint32_t(type));
    if (type == LUA_TBOOLEAN) {
        PutU8(out, lua_toboolean(state, index) ? 1 : 0);
    } else if (type == LUA_TNUMBER) {
        const double number = lua_tonumber(state, index);
        uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        for (int shift = 0; shift < 64; shift += 8) out.push_back(char((bits >> shift) & 0xFF));
    } else {
        // Cut at the first zero byte, and to what a 16-bit length can give.
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        length = std::min(strnlen(text, length), MaxStringBytes);
        PutU16(out, uint16_t(length));
        out.append(text, length);
    }
}

// The plain pairs of the table at index.
void PutTable(std::string& out, lua_State* state, int index) {
    PutU32(out, LUA_TTABLE);
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (IsPlainValue(lua_type(state, -2)) && IsPlainValue(lua_type(state, -1))) {
            PutU8(out, PairMarker);
            PutPlainValue(out, state, -2);
            PutPlainValue(out, state, -1);
        }
        lua_pop(state, 1);
    }
    PutU8(out, EndMarker);
}

// Reads one boolean, number or string value (its type read already) and pushes it.
bool ReadPlainValue(DataReader& in, lua_State* state, uint32_t type) {
    if (type == LUA_TBOOLEAN) {
        uint8_t value = 0;
        if (!in.U8(value)) return false;
        lua_pushboolean(state, value != 0);
        return true;
    }
    if (type == LUA_TNUMBER) {
        uint8_t bytes[8];
        if (!in.Bytes(bytes, sizeof bytes)) return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        lua_pushnumber(state, number);
        return true;
    }
    if (type == LUA_TSTRING) {
        std::string text;
        if (!in.Text(text)) return false;
        lua_pushlstring(state, text.data(), text.size());
        return true;
    }
    return in.Fail("script globals: value of unknown type %u", type);
}

// A table's pair list; pushes the table, or nil when it has no pair.
bool ReadTable(DataReader& in, lua_State* state) {
    bool made = false;
    for (;;) {
        uint8_t marker = 0;
        if (!in.U8(marker)) return false;
        if (marker == EndMarker) break;
        if (marker != PairMarker) return in.Fail("script globals: pair marker %u", marker);
        uint32_t keyType = 0;
        if (!in.U32(keyType)) return false;
        if (!made) {
            lua_createtable(state, 0, 0);
            made = true;
        }
        if (!ReadPlainValue(in, state, keyType)) return false;
        uint32_t valueType = 0;
        if (!in.U32(valueType) || !ReadPlainValue(in, state, valueType)) return false;
        // A NaN key cannot index a table; the pair is read and dropped.
        if (lua_type(state, -2) == LUA_TNUMBER && std::isnan(lua_tonumber(state, -2)))
            lua_pop(state, 2);
        else
            lua_rawset(state, -3);
    }
    if (!made) lua_pushnil(state);
    return true;
}

// Whether a load may assign the global: not the host's entity globals, nor a name that holds a
// function or a library table now.
bool MayAssign(lua_State* state, const std::string& name) {
    if (IsHostName(name.c_str())) return false;
    lua_pushlstring(state, name.data(), name.size());
    lua_rawget(state, LUA_GLOBALSINDEX);
    const int type = lua_type(state, -1);
    lua_pop(state, 1);
    if (type == LUA_TFUNCTION) return false;
    return !(type == LUA_TTABLE && IsLibraryName(name.c_str()));
}

bool ReadGlobals(DataReader& in, lua_State* state) {
    for (;;) {
        uint8_t marker = 0;
        if (!in.U8(marker)) return false;
        if (marker == EndMarker) return true;
        if (marker != PairMarker) return in.Fail("script globals: pair marker %u", marker);
        uint32_t keyType = 0;
        if (!in.U32(keyType)) return false;
        if (keyType != LUA_TSTRING) return in.Fail("script globals: a name of type %u", keyType);
        std::string name;
        uint32_t valueType = 0;
        if (!in.Text(name) || !in.U32(valueType)) return false;
        const int top = lua_gettop(state);
        if (valueType == LUA_TTABLE) {
            if (!ReadTable(in, state)) return false;
        } else if (!ReadPlainValue(in, state, valueType)) {
            return false;
        }
        // An empty table leaves the global as it is.
        if (!lua_isnil(state, -1) && MayAssign(state, name)) {
            lua_pushlstring(state, name.data(), name.size());
            lua_insert(state, -2);
            lua_rawset(state, LUA_GLOBALSINDEX);
        }
        lua_settop(state, top);
    }
}

} // namespace

void LuaManager::SaveGlobals(WritableStream& stream) {
    std::string out;
    if (state) {
        const int top = lua_gettop(state);
        lua_pushnil(state);
        while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
            const int valueType = lua_type(state, -1);
            if (lua_type(state, -2) == LUA_TSTRING &&
                (IsPlainValue(valueType) || valueType == LUA_TTABLE)) {
                const char* name = lua_tostring(state, -2);
                if (!(valueType == LUA_TTABLE && IsLibraryName(name))) {
                    PutU8(out, PairMarker);
                    PutPlainValue(out, state, -2);
                    if (valueType == LUA_TTABLE)
                        PutTable(out, state, lua_gettop(state));
                    else
                        PutPlainValue(out, state, -1);
                }
            }
            lua_pop(state, 1);
        }
        lua_settop(state, top);
    }
    PutU8(out, EndMarker);
    stream.Write(out.data(), uint32_t(out.size()));
}

bool LuaManager::LoadGlobals(Stream& stream) {
    if (!state) return false;
    StopAllThreads();
    const int top = lua_gettop(state);
    // Numbers and booleans that the save does not hold go back to nil. Setting an existing
    // field to nil during the walk is allowed.
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
        const int valueType = lua_type(state, -1);
        lua_pop(state, 1);
        if (lua_type(state, -1) == LUA_TSTRING &&
            (valueType == LUA_TBOOLEAN || valueType == LUA_TNUMBER)) {
            lua_pushvalue(state, -1);
            lua_pushnil(state);
            lua_rawset(state, LUA_GLOBALSINDEX);
        }
    }
    DataReader in(stream, "script globals");
    const bool read = ReadGlobals(in, state);
    lua_settop(state, top);
    return read;
}
