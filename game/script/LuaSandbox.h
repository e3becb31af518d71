#pragma once
// The libraries a level script may use, opened into a fresh state: base (with coroutines), string,
// table, math and os.time, os.clock and os.date. Left out: dofile, loadfile and newproxy (whose
// __gc would run script code outside any protected call). load and loadstring refuse precompiled
// chunks, collectgarbage takes only "collect", "count" and "step", string.rep refuses results
// past the memory limit (and returns at once for an empty text or count), and the pattern
// functions are the bounded ones of ScriptPatternFunctions.h.
#include <cstddef>

struct lua_State;

void OpenSandboxLibraries(lua_State* state);
// Whether the text is a precompiled chunk rather than script text.
bool IsPrecompiledChunk(const char* text, size_t length);
