// The script functions that start, stop, pause and resume spawn areas. Each takes an area or a
// group, whose members that are spawn areas it handles in order; anything else is left alone.
#include "game/level/GameScriptFunctions.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/script/ScriptArgs.h"
#include "world/LevelGroup.h"

#include <lua.hpp>

namespace {

template <class Apply>
void ForEachArea(lua_State* state, Apply apply) {
    if (Entity* entity = GetEntityArg(state, 1)) {
        if (auto* area = dynamic_cast<NPCSpawnArea*>(entity)) apply(*area);
        return;
    }
    if (LevelGroup* group = GetGroupArg(state, 1))
        for (Entity* member : group->members)
            if (auto* area = dynamic_cast<NPCSpawnArea*>(member)) apply(*area);
}

// The operation on every area of the argument.
template <void (NPCSpawnArea::*Operation)()>
int OnAreas(lua_State* state) {
    ForEachArea(state, [](NPCSpawnArea& area) { (area.*Operation)(); });
    return 0;
}

// The first area's batch index; 0 without one.
int GetSpawnBatchIndex(lua_State* state) {
    int32_t index = 0;
    bool found = false;
    ForEachArea(state, [&](NPCSpawnArea& area) {
        if (!found) index = area.GetSpawnBatchIndex();
        found = true;
    });
    lua_pushinteger(state, index);
    return 1;
}

constexpr ScriptFunction SpawnAreaFunctions[] = {
    {"StartSpawn", OnAreas<&NPCSpawnArea::StartSpawn>},
    {"StopSpawn", OnAreas<&NPCSpawnArea::StopSpawn>},
    {"PauseSpawn", OnAreas<&NPCSpawnArea::PauseSpawn>},
    {"ResumeSpawn", OnAreas<&NPCSpawnArea::ResumeSpawn>},
    {"GetSpawnBatchIndex", GetSpawnBatchIndex},
};

} // namespace

void RegisterSpawnAreaScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, SpawnAreaFunctions);
}
