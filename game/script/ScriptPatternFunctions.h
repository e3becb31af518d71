#pragma once
// string.find, match, gmatch (also under its old name gfind) and gsub over the bounded matcher
// (ScriptPatterns.h). They take the arguments and give the results of 5.1's, and refuse patterns
// longer than the host's ScriptLimits::maxPatternLength; pattern errors, a pattern nested too
// deep and a spent budget are Lua errors.
struct lua_State;

// Sets the functions into the table at the top of the stack.
void InstallPatternFunctions(lua_State* state);
