#pragma once
// A background reload of one cached texture at another level of detail. The worker runs it in
// its own GL context, sharing objects with the renderer's; the renderer thread later swaps the
// result into the cached texture, so every user keeps its pointer.
//
// Nothing of the task dies on the worker: a task deleted there (cancelled while it ran) hands
// its texture references and its name to a locked list that the renderer thread drops with
// DropReleased, so no texture is destroyed and no GL name deleted off the renderer thread.
#include "engine/core/PooledString.h"
#include "engine/core/WorkerTask.h"

#include <cstdint>
#include <memory>

class TextureBase;

class TextureLodTask : public WorkerTask {
public:
    // Renderer thread: copies the texture's name and the level to load.
    TextureLodTask(std::shared_ptr<TextureBase> texture, int32_t lod);
    ~TextureLodTask() override;
    TextureLodTask(const TextureLodTask&) = delete;
    TextureLodTask& operator=(const TextureLodTask&) = delete;

    // Worker thread: opens the file and loads a fresh texture at the level; the result stays
    // empty when the file no longer opens, its header is rejected or the load fails.
    void Run() override;

    const std::shared_ptr<TextureBase>& GetTexture() const { return texture; }
    const std::shared_ptr<TextureBase>& GetResult() const { return result; }
    int32_t GetLod() const { return lod; }

    // Renderer thread: puts the result's data into the cached texture (the result then holds
    // the old data, freed when the task goes); false when there is no result.
    bool SwapIn();

    // Renderer thread: drops what deleted tasks left behind; returns how many tasks' leavings.
    static uint32_t DropReleased();
    // References waiting to be dropped.
    static uint32_t ReleasedCount();

private:
    std::shared_ptr<TextureBase> texture;
    PooledString name;
    int32_t lod;
    // The context generation of the request: a name made for an older context is never deleted.
    uint32_t generation;
    std::shared_ptr<TextureBase> result;
    // A texture whose load failed, kept so that it dies on the renderer thread.
    std::shared_ptr<TextureBase> discarded;
};
