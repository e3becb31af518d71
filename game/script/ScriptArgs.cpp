/*
 * Turns values on a Lua stack into C++ numbers, flags, text and level objects, answering a default
 * instead of raising an error. Numbers pass through Truncate, apart from the float reader, so ids
 * and integers share one rule for fractions, NaN and overflow. Entity arguments branch on the Lua
 * type: text goes through the folder search, light userdata and the negative references through
 * the script host, and other numbers to the World's id table. Groups, folders, clips and movies
 * share one lookup by id or name.
 */
#include "game/script/ScriptArgs.h"

#include "game/script/LuaManager.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/ObjectPath.h"
#include "world/World.h"

#include <lua.hpp>

#include <cmath>

namespace {

// Tested before the id lookup, so a number cannot reach the entity ids 4294967293 to 4294967295,
// which have the same 32 bits.
constexpr int32_t ThisReference = -1;
constexpr int32_t PlayerReference = -2;
constexpr int32_t OtherReference = -3;

// A number truncated towards zero and held to 32 bits; NaN gives 0.
int64_t Truncate(double value) {
    if (!(value == value)) return 0;
    value = std::trunc(value);
    // The range spans signed and unsigned 32 bits, so an id such as 3000000000 survives, and the
    // later casts stay defined.
    if (value > 4294967295.0) return 4294967295;
    if (value < -2147483648.0) return -2147483648LL;
    return int64_t(value);
}

// An id or a name in a table of the World.
template <class T>
T* FindRecord(lua_State* state, int index, EntityTable<T>& table, bool unsignedId) {
    const int type = lua_type(state, index);
    if (type == LUA_TNUMBER) {
        const int64_t id = Truncate(lua_tonumber(state, index));
        // Tested after truncation, so 0.5 names nothing. A negative id that is let through wraps:
        // -1 looks up 4294967295.
        if (id == 0 || (unsignedId && id < 0)) return nullptr;
        return table.FindById(uint32_t(id));
    }
    // The type is tested without conversion, so the text "12" is a name, not the id 12.
    if (type != LUA_TSTRING) return nullptr;
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    if (length == 0) return nullptr;
    return table.FindByName(PooledString::FromRange(text, text + length));
}

bool SameName(const PooledString* name, const PooledString& wanted) {
    return name && *name == wanted;
}

LevelFolder* FindSubFolder(const std::vector<LevelFolder*>& folders, const PooledString& name) {
    for (LevelFolder* folder : folders)
        if (SameName(folder->GetName(), name)) return folder;
    return nullptr;
}

// Folders that no folder holds.
std::vector<LevelFolder*> TopFolders(LevelScene& scene) {
    // A copy, so erasing leaves the scene's own list alone and keeps its order, which decides
    // between top folders of the same name.
    std::vector<LevelFolder*> top(scene.folders.begin(), scene.folders.end());
    for (LevelFolder* folder : scene.folders)
        for (LevelFolder* inner : folder->folders) std::erase(top, inner);
    return top;
}

// Entities directly in the folder win over group members of the same name; sub-folders are not
// searched.
Entity* FindInFolder(const LevelFolder& folder, const PooledString& name) {
    for (Entity* entity : folder.entities)
        if (SameName(entity->GetName(), name)) return entity;
    for (const LevelGroup* group : folder.groups)
        for (Entity* entity : group->members)
            if (entity && SameName(entity->GetName(), name)) return entity;
    return nullptr;
}

// Needs at least two names. For a/b/c it finds folder a, the loop steps to b, and c is looked up
// in b. Each step keeps one match and never backtracks to another folder of the same name.
Entity* FindThroughFolders(LevelScene& scene, const ObjectPath& path) {
    const size_t count = path.GetCount();
    LevelFolder* folder = nullptr;
    if (path.IsRooted()) {
        folder = FindSubFolder(TopFolders(scene), path[0]);
    } else {
        folder = scene.folders.FindByName(path[0]);
    }
    for (size_t i = 1; folder && i + 1 < count; ++i)
        folder = FindSubFolder(folder->folders, path[i]);
    return folder ? FindInFolder(*folder, path[count - 1]) : nullptr;
}

} // namespace

int32_t GetIntArg(lua_State* state, int index) {
    if (!lua_isnumber(state, index)) return 0;
    // Going through uint32_t keeps the bit pattern: 4294967295 gives -1. Numeric text converts
    // too.
    return int32_t(uint32_t(Truncate(lua_tonumber(state, index))));
}

float GetFloatArg(lua_State* state, int index) {
    return float(lua_tonumber(state, index));
}

bool GetBoolArg(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TBOOLEAN) return lua_toboolean(state, index) != 0;
    // Truncation applies, so 0.5 is false, as is the text "true".
    return GetIntArg(state, index) != 0;
}

const char* GetTextArg(lua_State* state, int index) {
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return nullptr;
    // Lua converts a number to text in place, so a later GetEntityArg on this index would read it
    // as a path. The pointer holds while the string stays on the stack.
    return lua_tostring(state, index);
}

Entity* ResolveScriptPath(LevelScene& scene, const ObjectPath& path) {
    if (path.IsEmpty()) return nullptr;
    if (path.GetCount() == 1) return scene.entities.FindByName(path[0]);
    if (Entity* found = FindThroughFolders(scene, path)) return found;
    return scene.FindObjectByPath(path);
}

Entity* GetEntityArg(lua_State* state, int index) {
    World* world = World::GetInstance();
    const int type = lua_type(state, index);
    if (type == LUA_TSTRING) {
        if (!world) return nullptr;
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return ResolveScriptPath(*world, ObjectPath(std::string_view(text, length)));
    }
    LuaManager* host = LuaManager::Of(state);
    if (type == LUA_TLIGHTUSERDATA) {
        // The value of `this` or `other` passed on: only an entity the host handed out and
        // that is still alive, never an arbitrary pointer.
        auto* entity = static_cast<Entity*>(lua_touserdata(state, index));
        return host && host->IsLiveEntity(entity) ? entity : nullptr;
    }
    if (type != LUA_TNUMBER) return nullptr;
    const int64_t reference = Truncate(lua_tonumber(state, index));
    switch (reference) {
    case 0:
        return nullptr;
    case ThisReference:
        return host ? host->GetThis() : nullptr;
    case OtherReference:
        return host ? host->GetOther() : nullptr;
    case PlayerReference:
        return world ? world->GetPlayer() : nullptr;
    default:
        break;
    }
    // Larger ids must be written as negatives: -5 looks up 4294967291, while 4294967291 itself
    // gives null.
    if (!world || reference < INT32_MIN || reference > INT32_MAX) return nullptr;
    return world->entities.FindById(uint32_t(int32_t(reference)));
}

LevelGroup* GetGroupArg(lua_State* state, int index) {
    World* world = World::GetInstance();
    return world ? FindRecord(state, index, world->groups, true) : nullptr;
}

LevelFolder* GetFolderArg(lua_State* state, int index) {
    World* world = World::GetInstance();
    return world ? FindRecord(state, index, world->folders, true) : nullptr;
}

LevelClip* GetClipArg(lua_State* state, int index) {
    World* world = World::GetInstance();
    return world ? FindRecord(state, index, world->clips, false) : nullptr;
}

LevelMovie* GetMovieArg(lua_State* state, int index) {
    World* world = World::GetInstance();
    return world ? FindRecord(state, index, world->movies, false) : nullptr;
}
