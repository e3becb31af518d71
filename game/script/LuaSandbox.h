#pragma once
// The libraries a level script may use, opened into a fresh state: base (with coroutines), string,
// table, math and os.time, os.clock and os.date. Left out: dofile, loadfile and newproxy (whose
// __gc would run script code outside any protected call). load and loadstring refuse precompiled
// chunks, string.rep refuses results past the memory limit (and returns at once for an empty
// text or count), and the matchers refuse patterns past the length limit.
#include <cstddef>

struct lua_State;

void OpenSandboxLibraries(lua_State* state);
// Whether the text is a precompiled chunk rather than script text.
bool IsPrecompiledChunk(const char* text, size_t length);
