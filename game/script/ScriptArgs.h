#pragma once
// How the script functions read their arguments. A missing or mistyped argument gives the kind's
// default (0, false, null) and never raises a Lua error. Entity references are object paths
// ("a/b/c"; empty names skipped, a leading '/' makes the path absolute) or numbers: -1 the
// entity in `this`, -2 the player, -3 the entity in `other`, 0 none, any other an entity id.
// The values of `this` and `other` themselves name their entity while it lives.
// Groups, folders, clips and movies are ids (group and folder ids unsigned) or names.
#include "world/LevelGroup.h"

#include <cstdint>

struct lua_State;
class Entity;
class LevelClip;
class LevelFolder;
class LevelGroup;
class LevelMovie;
class LevelScene;
class ObjectPath;

int32_t GetIntArg(lua_State* state, int index);
float GetFloatArg(lua_State* state, int index);
// A boolean as it is; anything else as an integer that is not 0.
bool GetBoolArg(lua_State* state, int index);
// Null for anything but a text or a number.
const char* GetTextArg(lua_State* state, int index);

Entity* GetEntityArg(lua_State* state, int index);
LevelGroup* GetGroupArg(lua_State* state, int index);
LevelFolder* GetFolderArg(lua_State* state, int index);
LevelClip* GetClipArg(lua_State* state, int index);
LevelMovie* GetMovieArg(lua_State* state, int index);

// The entity of the argument, or every member of its group; false when it names neither.
template <class Apply>
bool ForEntityOrGroup(lua_State* state, int index, Apply apply) {
    if (Entity* entity = GetEntityArg(state, index)) {
        apply(entity);
        return true;
    }
    LevelGroup* group = GetGroupArg(state, index);
    if (!group) return false;
    for (Entity* member : group->members)
        if (member) apply(member);
    return true;
}

// The entity a script path names in the scene: one name through the name map; several through
// the folders (the first folder by name, or among the top folders for an absolute path, then
// sub-folders by name, the last name an entity of the last folder or of its groups); a path the
// folders do not resolve may still name an embedded object.
Entity* ResolveScriptPath(LevelScene& scene, const ObjectPath& path);
