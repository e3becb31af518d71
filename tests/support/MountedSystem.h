#pragma once
// The System with the engine's own renderer, over a temporary folder mounted for every name, so
// a test can write texture and shader files and have the engine load them. Needs a current GL
// context (a GlTestBed) for as long as it runs.
#include "render/driver/GLES2Renderer.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

class MountedSystem {
public:
    MountedSystem() = default;
    // Runs Stop.
    ~MountedSystem();
    MountedSystem(const MountedSystem&) = delete;
    MountedSystem& operator=(const MountedSystem&) = delete;

    // Starts from a fresh file system and texture manager; the renderer, or null when the System
    // made none.
    GLES2Renderer* Start(const char* applicationName);
    // Shuts the System down, then drops the texture manager and the file system.
    void Stop();
    // Writes the bytes into the folder and lets the file system see them.
    void Write(const char* name, const std::vector<uint8_t>& bytes);

    TempDir folder;
};
