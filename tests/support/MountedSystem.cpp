/*
 * Brings the global System up over a temporary folder and takes it down again. Start mounts the
 * folder before System::Init, Write adds files and has them rescanned, and Stop undoes Start.
 */
#include "tests/support/MountedSystem.h"

#include "app/android/EngineHooks.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "render/effects/TextureManager.h"

MountedSystem::~MountedSystem() {
    Stop();
}

GLES2Renderer* MountedSystem::Start(const char* applicationName) {
    // Drops what an earlier test may have left, so the mount goes into a fresh file system.
    TextureManager::Destroy();
    FileSystem::DestroyInstance();
    if (!FileSystem::GetInstance()->MountDirectory(PooledString(folder.Path().c_str()),
                                                   PooledString("*"))) {
        return nullptr;
    }
    System::SetApplication(nullptr, applicationName);
    InstallEngineHooks();
    System::Init(false, 0);
    // The cast gives null for a renderer of another type too.
    return dynamic_cast<GLES2Renderer*>(System::GetInstance()->GetRenderer());
}

void MountedSystem::Stop() {
    // The renderer gives its texture uses back while the texture manager still holds them.
    if (System::GetInstance()) System::Shutdown();
    TextureManager::Destroy();
    FileSystem::DestroyInstance();
}

void MountedSystem::Write(const char* name, const std::vector<uint8_t>& bytes) {
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
    FileSystem::GetInstance()->RescanAll();
}
