#pragma once
// The Lua 5.1 host of a level's scripts. The state opens the base (with coroutines), string,
// table and math libraries and an os table holding only time, clock and date: scripts come with
// the level data, so nothing reaches files, processes or native modules (no io, package,
// require, loadlib, dofile, loadfile, os.execute). Script errors are logged and never leave the
// host.
#include <cstddef>
#include <string_view>

struct lua_State;
class Stream;
class WritableStream;

class LuaManager {
public:
    // A C function that scripts call by name; it follows the Lua C calling convention.
    using Function = int (*)(lua_State*);

    LuaManager();
    ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    // Makes the function a global of the state under the name, replacing what was there.
    void RegisterFunction(const char* name, Function function);

    // Compiles and runs a piece of script text. False, with a log line naming the chunk, when it
    // does not compile, raises an error or is a precompiled chunk rather than text.
    bool RunChunk(std::string_view text, const char* chunkName);

    // Per logic step: resumes the script threads. The host keeps none yet.
    void UpdateThreads();
    // True while any script thread is running; never, while the host keeps none.
    bool AnyThreadActive() const;

    // The script globals as bytes of a stream. They keep nothing yet: Save writes no byte and
    // Load reads none.
    void SaveGlobals(WritableStream& stream);
    void LoadGlobals(Stream& stream);

    // A full garbage-collection cycle of the host's state; a null host is ignored.
    static void CollectGarbage(LuaManager* host);
    // Bytes the state holds, garbage included.
    size_t GetMemoryUse() const;

    // The state, for bindings that push and read values; null when it could not be made.
    lua_State* GetState() const { return state; }

private:
    void OpenLibraries();

    lua_State* state = nullptr;
};
