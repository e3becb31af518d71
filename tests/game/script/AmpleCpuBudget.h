#pragma once
// For a test whose script does much work on purpose and is not about the CPU budget: a step's
// CPU time large enough for that work on any build and any machine load, so that the test
// answers the same whatever the speed. The instruction budget and the memory limit stay.
#include "game/script/LuaManager.h"

constexpr uint32_t AmpleCpuBudgetUs = 60'000'000;

inline void GiveAmpleCpuBudget(LuaManager& host) {
    ScriptLimits limits = host.GetBounds().GetLimits();
    limits.cpuBudgetUs = AmpleCpuBudgetUs;
    host.GetBounds().SetLimits(limits);
}
