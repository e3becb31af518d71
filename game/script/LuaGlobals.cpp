// The script globals of a level save ("levelScript"): a pair list of the globals whose names are
// strings and whose values are booleans, numbers, strings or tables, ended by a zero byte:
//   pair:  u8 1, key value, value value
//   value: u32 Lua type, then 1 boolean u8 | 3 number f64 | 4 string u16 length and bytes
//          | 5 table: its pairs as a pair list
// A table is written one level deep: its pairs whose keys and values are booleans, numbers or
// strings; tables inside it are not written, nor are top-level keys that are not strings. A blob
// holds at most MaxSavedPairs pairs and MaxSavedBytes string bytes: the reader refuses a larger
// one whole, and the writer leaves out the globals past them, so every blob the writer makes is
// one the reader reads whole.
#include "game/script/LuaManager.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/WritableStream.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t PairMarker = 1;
constexpr uint8_t EndMarker = 0;
constexpr size_t MaxStringBytes = 65535;
// The most pairs (globals and table fields together) and string bytes (names, keys and texts) a
// blob holds; the writer keeps to them, so every blob it makes is read back.
constexpr size_t MaxSavedPairs = 2048;
constexpr size_t MaxSavedBytes = size_t(512) << 10;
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

// A boolean, number or string at index; the string bytes written.
size_t PutPlainValue(std::string& out, lua_State* state, int index) {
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
        return length;
    }
    return 0;
}

// What one blob may hold; past either the blob is refused whole. Names and texts are interned
// by Lua, whose 5.1 hash samples long strings, so the count also bounds the cost of strings
// that differ only where the hash does not look.
struct GlobalsBudget {
    size_t pairs = 0;
    size_t bytes = 0;
    bool exceeded = false;

    // Charges one pair of the given string bytes; false once past a bound.
    bool Take(size_t stringBytes) {
        ++pairs;
        bytes += stringBytes;
        if (pairs > MaxSavedPairs || bytes > MaxSavedBytes) exceeded = true;
        return !exceeded;
    }
};

// The plain pairs of the table at index, charged to cost.
void PutTable(std::string& out, lua_State* state, int index, GlobalsBudget& cost) {
    PutU32(out, LUA_TTABLE);
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (IsPlainValue(lua_type(state, -2)) && IsPlainValue(lua_type(state, -1))) {
            PutU8(out, PairMarker);
            const size_t keyBytes = PutPlainValue(out, state, -2);
            cost.Take(keyBytes + PutPlainValue(out, state, -1));
        }
        lua_pop(state, 1);
    }
    PutU8(out, EndMarker);
}

// A saved value as read, before it reaches the state.
struct PlainValue {
    uint32_t type = LUA_TNIL;
    bool boolean = false;
    double number = 0;
    std::string text;
};

struct SavedGlobal {
    std::string name;
    PlainValue value; // unless a table
    bool isTable = false;
    std::vector<std::pair<PlainValue, PlainValue>> pairs; // a table's
};

bool ReadPlainValue(DataReader& in, uint32_t type, PlainValue& out) {
    out.type = type;
    if (type == LUA_TBOOLEAN) {
        uint8_t value = 0;
        if (!in.U8(value)) return false;
        out.boolean = value != 0;
        return true;
    }
    if (type == LUA_TNUMBER) {
        uint8_t bytes[8];
        if (!in.Bytes(bytes, sizeof bytes)) return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
        std::memcpy(&out.number, &bits, sizeof out.number);
        return true;
    }
    if (type == LUA_TSTRING) return in.Text(out.text);
    return in.Fail("script globals: value of unknown type %u", type);
}

bool ReadTypedValue(DataReader& in, PlainValue& out) {
    uint32_t type = 0;
    return in.U32(type) && ReadPlainValue(in, type, out);
}

bool ReadTable(DataReader& in, GlobalsBudget& budget, SavedGlobal& global) {
    global.isTable = true;
    for (;;) {
        uint8_t marker = 0;
        if (!in.U8(marker)) return false;
        if (marker == EndMarker) return true;
        if (marker != PairMarker) return in.Fail("script globals: pair marker %u", marker);
        PlainValue key;
        PlainValue value;
        if (!ReadTypedValue(in, key) || !ReadTypedValue(in, value)) return false;
        if (!budget.Take(key.text.size() + value.text.size())) return false;
        global.pairs.emplace_back(std::move(key), std::move(value));
    }
}

// The blob's globals, in order, up to where it ends early or goes past the budget.
bool ReadGlobals(DataReader& in, GlobalsBudget& budget, std::vector<SavedGlobal>& globals) {
    for (;;) {
        uint8_t marker = 0;
        if (!in.U8(marker)) return false;
        if (marker == EndMarker) return true;
        if (marker != PairMarker) return in.Fail("script globals: pair marker %u", marker);
        uint32_t keyType = 0;
        if (!in.U32(keyType)) return false;
        if (keyType != LUA_TSTRING) return in.Fail("script globals: a name of type %u", keyType);
        SavedGlobal global;
        uint32_t valueType = 0;
        if (!in.Text(global.name) || !in.U32(valueType)) return false;
        const bool read = valueType == LUA_TTABLE ? ReadTable(in, budget, global)
                                                  : ReadPlainValue(in, valueType, global.value);
        if (!read) return false;
        if (!budget.Take(global.name.size() + global.value.text.size())) return false;
        globals.push_back(std::move(global));
    }
}

void PushPlainValue(lua_State* state, const PlainValue& value) {
    if (value.type == LUA_TBOOLEAN)
        lua_pushboolean(state, value.boolean);
    else if (value.type == LUA_TNUMBER)
        lua_pushnumber(state, value.number);
    else
        lua_pushlstring(state, value.text.data(), value.text.size());
}

// The global's value pushed; an empty table pushes nil.
void PushSaved(lua_State* state, const SavedGlobal& global) {
    if (!global.isTable) {
        PushPlainValue(state, global.value);
        return;
    }
    if (global.pairs.empty()) {
        lua_pushnil(state);
        return;
    }
    lua_createtable(state, 0, 0);
    for (const auto& [key, value] : global.pairs) {
        // A NaN key cannot index a table; the pair is dropped.
        if (key.type == LUA_TNUMBER && std::isnan(key.number)) continue;
        PushPlainValue(state, key);
        PushPlainValue(state, value);
        lua_rawset(state, -3);
    }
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

// Numbers and booleans that the save does not hold go back to nil. Setting an existing field to
// nil during the walk is allowed.
void ResetPlainGlobals(lua_State* state) {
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
}

} // namespace

void LuaManager::SaveGlobals(WritableStream& stream) {
    std::string out;
    GlobalsBudget saved;
    size_t dropped = 0;
    if (state) {
        const int top = lua_gettop(state);
        lua_pushnil(state);
        while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
            const int valueType = lua_type(state, -1);
            if (lua_type(state, -2) == LUA_TSTRING &&
                (IsPlainValue(valueType) || valueType == LUA_TTABLE)) {
                const char* name = lua_tostring(state, -2);
                if (!(valueType == LUA_TTABLE && IsLibraryName(name))) {
                    // A global goes in whole, or not at all past the bounds the reader keeps.
                    std::string pair;
                    GlobalsBudget cost;
                    PutU8(pair, PairMarker);
                    const size_t nameBytes = PutPlainValue(pair, state, -2);
                    size_t valueBytes = 0;
                    if (valueType == LUA_TTABLE)
                        PutTable(pair, state, lua_gettop(state), cost);
                    else
                        valueBytes = PutPlainValue(pair, state, -1);
                    cost.Take(nameBytes + valueBytes);
                    if (saved.pairs + cost.pairs <= MaxSavedPairs &&
                        saved.bytes + cost.bytes <= MaxSavedBytes) {
                        out += pair;
                        saved.pairs += cost.pairs;
                        saved.bytes += cost.bytes;
                    } else {
                        ++dropped;
                    }
                }
            }
            lua_pop(state, 1);
        }
        lua_settop(state, top);
    }
    if (dropped > 0)
        LogErrorPrintf("LuaManager: %zu script globals are not saved: the saved globals would hold "
                       "more than %zu pairs or %zu bytes of text",
                       dropped, MaxSavedPairs, MaxSavedBytes);
    PutU8(out, EndMarker);
    stream.Write(out.data(), uint32_t(out.size()));
}

bool LuaManager::LoadGlobals(Stream& stream) {
    if (!state) return false;
    DataReader in(stream, "script globals");
    GlobalsBudget budget;
    std::vector<SavedGlobal> globals;
    const bool read = ReadGlobals(in, budget, globals);
    if (budget.exceeded) {
        LogErrorPrintf("LuaManager: the saved script globals hold more than %zu pairs or %zu "
                       "bytes of text; they are refused and the level's scripts start from their "
                       "defaults",
                       MaxSavedPairs, MaxSavedBytes);
        return false;
    }
    StopAllThreads();
    HostAllocations host(bounds);
    const int top = lua_gettop(state);
    ResetPlainGlobals(state);
    for (const SavedGlobal& global : globals) {
        PushSaved(state, global);
        // An empty table leaves the global as it is.
        if (!lua_isnil(state, -1) && MayAssign(state, global.name)) {
            lua_pushlstring(state, global.name.data(), global.name.size());
            lua_insert(state, -2);
            lua_rawset(state, LUA_GLOBALSINDEX);
        }
        lua_settop(state, top);
    }
    return read;
}
