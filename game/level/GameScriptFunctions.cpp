/*
 * Passes the one script host through the family registrations in turn, then to the prelude.
 */
#include "game/level/GameScriptFunctions.h"

void RegisterScriptFunctions(LuaManager& host) {
    RegisterWorldScriptFunctions(host);
    RegisterObjectScriptFunctions(host);
    RegisterSpawnAreaScriptFunctions(host);
    RegisterDialogScriptFunctions(host);
    RegisterCameraScriptFunctions(host);
    RegisterSoundScriptFunctions(host);
    RegisterCharacterScriptFunctions(host);
    RegisterQuestScriptFunctions(host);
    RegisterItemScriptFunctions(host);
    // Stays last, so that prelude code can already call the functions registered above.
    RunScriptPrelude(host);
}
