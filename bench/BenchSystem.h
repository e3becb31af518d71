#pragma once
// The System started with the engine's renderer over a benchmark's folder, mounted for every
// name, for benchmarks that draw on an EGL surface made beforehand.
#include "app/android/EngineHooks.h"
#include "bench/BenchFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/Rect.h"

#include <filesystem>
#include <string>
#include <system_error>

// Copies every file of the game's shader folder in the source tree into the folder.
inline void CopyGameShaders(const std::string& folder) {
    const std::filesystem::path shaders =
        std::filesystem::path(TARNWICK_SOURCE_DIR) / "data/shaders";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(shaders, error)) {
        std::filesystem::copy_file(entry.path(),
                                   std::filesystem::path(folder) / entry.path().filename(), error);
    }
}

// Mounts the folder, starts the System and gives its renderer a side × side viewport; null when
// the renderer is not the GLES2 one.
inline GLES2Renderer* StartBenchSystem(const std::string& folder, const char* application,
                                       int side) {
    FileSystem::GetInstance()->MountDirectory(PooledString(folder.c_str()), PooledString("*"));
    System::SetApplication(nullptr, application);
    InstallEngineHooks();
    System::Init(false, 0);
    auto* renderer = dynamic_cast<GLES2Renderer*>(System::GetInstance()->GetRenderer());
    if (renderer) renderer->SetViewport({0, 0, side, side});
    return renderer;
}

// The System with its renderer on a side × side EGL surface over a folder holding the game's
// shaders; renderer stays null without a surface. Benchmarks keep one for the run, as the
// context is.
struct BenchGlSystem {
    BenchGlSystem(const char* application, int side) : surface(side, side) {
        if (!surface.IsValid()) return;
        CopyGameShaders(folder.path);
        renderer = StartBenchSystem(folder.path, application, side);
    }
    EglSurface surface;
    BenchFolder folder;
    GLES2Renderer* renderer = nullptr;
};
