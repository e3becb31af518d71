/*
 * Records and logs a call before running its hook, so the hook already finds that call listed.
 */
#include "tests/support/TestApplication.h"

#include "engine/core/Log.h"

void TestApplication::Init() {
    calls.push_back("Init");
    LogPrintf("TestApplication::Init");
    if (onInit) onInit();
}

void TestApplication::Shutdown() {
    calls.push_back("Shutdown");
    LogPrintf("TestApplication::Shutdown");
    if (onShutdown) onShutdown();
}
