/*
 * Maps interned names to shared textures and decides when their GPU data is loaded and released. A
 * request creates an entry, the unload passes free data but keep entries, and the remove calls
 * erase entries that nobody uses. Frame stamps set by binding decide what counts as recent, and
 * the unload passes also cancel pending level-of-detail tasks. The table can be written out as a
 * binary statistics stream.
 */
#include "render/effects/TextureManager.h"

#include "engine/core/FileSystem.h"
#include "engine/core/ResourceDeleter.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/System.h"
#include "engine/core/WorkerThread.h"
#include "engine/core/WritableStream.h"
#include "render/driver/Renderer.h"
#include "render/effects/Texture.h"
#include "render/effects/TextureLodTask.h"

LazyInstance<TextureManager> TextureManager::instance;

uint32_t TextureManager::FrameNow() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->GetFrameNumber() : 0;
}

TextureManager::~TextureManager() {
    // The worker is cleared before the task pointers are forgotten, and the released list is
    // emptied last to take in what deleted tasks handed over.
    if (WorkerThread::HasInstance()) WorkerThread::GetInstance()->Clear();
    pendingTasks.clear();
    TextureLodTask::DropReleased();
}

TextureBase* TextureManager::GetTexture(const PooledString& name, int32_t lod) {
    if (name.Length() == 0) return nullptr;
    if (lod < 0) lod = defaultLod;
    auto found = textures.find(name);
    // A hit may be an empty entry, in which case null comes back without touching the file system.
    if (found != textures.end()) return found->second.get();

    Stream* source = FileSystem::GetInstance()->Open(name);
    TextureBase* made = source ? RenderCreateTexture() : nullptr;
    if (!made) {
        // The stream is closed here only when no texture was made to receive it.
        if (source) FileSystem::GetInstance()->Close(source);
        textures.emplace(name, nullptr);
        return nullptr;
    }
    std::shared_ptr<TextureBase> texture(made, ResourceDeleter());
    texture->SetName(name);
    texture->InitLod(lod);
    if (!texture->SetStream(source)) {
        textures.emplace(name, nullptr);
        return nullptr;
    }
    // The result is not checked: a texture whose header was accepted is cached and returned even
    // when its load fails.
    if (!deferUpload) texture->Load();
    textures.emplace(name, texture);
    return made;
}

void TextureManager::RemoveTexture(TextureBase* texture) {
    if (!texture || texture->useCount > 0) return;
    auto found = textures.find(texture->GetName());
    // The pointer comparison protects an entry of the same name that holds a different texture.
    if (found != textures.end() && found->second.get() == texture) textures.erase(found);
}

void TextureManager::RemoveUnreferenced() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second && it->second->useCount <= 0) {
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureManager::CancelStreaming() {
    // Done before the worker is cleared, while the task pointers are still used. Requested and
    // current level then agree, so no texture is left waiting for a cancelled reload.
    for (TextureLodTask* task : pendingTasks)
        task->GetTexture()->SetRequestedLod(task->GetTexture()->GetCurrentLod());
    if (WorkerThread::HasInstance()) WorkerThread::GetInstance()->Clear();
    pendingTasks.clear();
}

void TextureManager::UnloadAll() {
    ++unloadAllCount;
    for (auto& [name, texture] : textures)
        if (texture && texture->HasSource()) texture->Unload();
    CancelStreaming();
}

void TextureManager::UnloadUnused(int32_t frames) {
    ++unloadUnusedCount;
    lastUnusedFrames = frames;
    // Signed arithmetic matters early in a run: at frame 10 with 60 frames the limit is -50 and
    // nothing is old, where an unsigned difference would wrap to a huge limit. At frame 100 with
    // 30 frames, a texture last bound at 69 is unloaded and one at 70 stays.
    const int32_t now = int32_t(FrameNow());
    for (auto& [name, texture] : textures) {
        if (texture && texture->IsLoaded() && texture->HasSource() &&
            int32_t(texture->lastUsed) < now - frames) {
            texture->Unload();
        }
    }
    CancelStreaming();
}

void TextureManager::ReloadRecent(int32_t lod, int32_t frames) {
    if (lod < 0) lod = defaultLod;
    const int32_t now = int32_t(FrameNow());
    for (auto& [name, texture] : textures) {
        if (texture && !texture->IsLoaded() && texture->useCount > 0 &&
            int32_t(texture->lastUsed) >= now - frames) {
            // Sets the current and requested level together before the load, so the texture has no
            // level change outstanding afterwards.
            texture->InitLod(lod);
            texture->Load();
        }
    }
}

namespace {

// Column type codes of the statistics table.
constexpr uint8_t TextColumn = 12;
constexpr uint8_t FlagColumn = 13;
constexpr uint8_t SizeColumn = 10;
constexpr uint8_t IntColumn = 4;
constexpr uint8_t FloatColumn = 8;
constexpr uint8_t LodColumn = 5;
constexpr uint8_t HeaderEnd = 0;
constexpr uint8_t RowStart = 1;
constexpr uint8_t TableEnd = 3;

struct Column {
    uint8_t type;
    const char* name;
};

// The order here must match the order of the values written for each row in WriteStatistics.
constexpr Column Columns[] = {
    {TextColumn, "Name"},        {FlagColumn, "IsLoaded"}, {SizeColumn, "Size"},
    {SizeColumn, "InitialSize"}, {IntColumn, "LastUsed"},  {FloatColumn, "MinViewDist"},
    {LodColumn, "CurrentLod"},
};

// Writes the object's bytes as they lie in memory, so the argument's type fixes the width and the
// byte order is the machine's. Callers cast where the width matters.
template <typename T>
void WriteValue(WritableStream& out, const T& value) {
    out.Write(&value, sizeof value);
}

void WriteSize(WritableStream& out, const TextureSize& size) {
    WriteValue(out, size.width);
    WriteValue(out, size.height);
}

} // namespace

// The column count and descriptions come first, then the rows. No row count is stored: a marker
// byte precedes each row and another ends the table, so empty entries can simply be skipped. After
// its marker and name a row takes 29 bytes: 1 for the flag, 8 for each of two sizes and 4 for each
// of the last three values.
void TextureManager::WriteStatistics(WritableStream& out) const {
    WriteValue(out, uint32_t(std::size(Columns)));
    for (const Column& column : Columns) {
        WriteValue(out, column.type);
        WriteCString(out, column.name);
    }
    WriteValue(out, HeaderEnd);
    for (const auto& [name, texture] : textures) {
        if (!texture) continue;
        WriteValue(out, RowStart);
        WritePooledString(out, texture->GetName());
        WriteValue(out, uint8_t(texture->IsLoaded() ? 1 : 0));
        WriteSize(out, texture->GetSize());
        WriteSize(out, texture->GetInitialSize());
        WriteValue(out, int32_t(texture->lastUsed));
        WriteValue(out, texture->minViewDist);
        WriteValue(out, texture->GetCurrentLod());
    }
    WriteValue(out, TableEnd);
}
