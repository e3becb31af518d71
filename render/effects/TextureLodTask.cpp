/*
 * Carries one reload between two threads. The constructor captures what the worker needs, Run
 * builds a separate texture from it, and SwapIn exchanges that texture's contents with the cached
 * one. The destructor moves the remaining references to a shared list under a mutex, and
 * DropReleased empties that list.
 */
#include "render/effects/TextureLodTask.h"

#include "engine/core/FileSystem.h"
#include "engine/core/ResourceDeleter.h"
#include "engine/core/System.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Renderer.h"
#include "render/effects/Texture.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// What one deleted task leaves for the renderer thread.
struct Leavings {
    std::shared_ptr<TextureBase> texture;
    std::shared_ptr<TextureBase> result;
    std::shared_ptr<TextureBase> discarded;
    PooledString name;
};

std::mutex releasedLock;
std::vector<Leavings>& Released() {
    static std::vector<Leavings> released;
    return released;
}

} // namespace

// The parameter has been moved from by the time the name is read, hence this->texture; this relies
// on texture being declared before name.
TextureLodTask::TextureLodTask(std::shared_ptr<TextureBase> texture, int32_t lod)
    : texture(std::move(texture)), name(this->texture->GetName()), lod(lod),
      generation(GpuStateCache::Generation()) {}

TextureLodTask::~TextureLodTask() {
    Leavings left{std::move(texture), std::move(result), std::move(discarded), std::move(name)};
    std::lock_guard<std::mutex> guard(releasedLock);
    Released().push_back(std::move(left));
}

void TextureLodTask::Run() {
    // A context lost since the worker attached is replaced before any GL call.
    System::SetThreadContext(System::GetThreadContext());
    Stream* source = FileSystem::GetInstance()->Open(name);
    if (!source) return;
    TextureBase* made = RenderCreateTexture();
    if (!made) {
        FileSystem::GetInstance()->Close(source);
        return;
    }
    std::shared_ptr<TextureBase> fresh(made, ResourceDeleter());
    fresh->SetName(name);
    // Level and worker mode must be set before Load, which reads the file and uploads.
    fresh->InitLod(lod);
    fresh->SetRequestedLod(lod);
    fresh->PrepareWorkerUpload(generation);
    // Only -1 counts as failure here: a Load that returns 0 after a failed upload still becomes
    // the result.
    if (fresh->SetStream(source) && fresh->Load() != -1) {
        System* system = System::GetInstance();
        Renderer* renderer = system ? system->GetRenderer() : nullptr;
        // Submits the upload commands of this context before the result is published, since
        // another context sharing the objects cannot count on commands still waiting here.
        if (renderer) renderer->Flush();
        result = std::move(fresh);
        return;
    }
    discarded = std::move(fresh);
}

bool TextureLodTask::SwapIn() {
    if (!result) return false;
    // The result stays set, so a second call would swap the old data back.
    texture->SwapContents(result.get());
    return true;
}

uint32_t TextureLodTask::DropReleased() {
    std::vector<Leavings> dropped;
    {
        std::lock_guard<std::mutex> guard(releasedLock);
        dropped.swap(Released());
    }
    // The count is taken before the vector is destroyed. Releasing outside the lock keeps texture
    // destruction from holding up a task destructor that is waiting to add its leavings.
    return uint32_t(dropped.size()); // the references go here, outside the lock
}

uint32_t TextureLodTask::ReleasedCount() {
    std::lock_guard<std::mutex> guard(releasedLock);
    return uint32_t(Released().size());
}
