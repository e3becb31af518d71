/*
 * Keeps the process-wide gameplay side; a reference to an installed side ends with the next
 * Install.
 */
#include "game/script/ScriptGameplay.h"

namespace {

std::unique_ptr<ScriptGameplay> installed;

} // namespace

ScriptGameplay& ScriptGameplay::Get() {
    static ScriptGameplay none;
    return installed ? *installed : none;
}

void ScriptGameplay::Install(std::unique_ptr<ScriptGameplay> gameplay) {
    installed = std::move(gameplay);
}
