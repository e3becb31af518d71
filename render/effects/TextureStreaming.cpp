// The level-of-detail streaming of the texture cache: the per-frame step, the worker requests
// and the whole-cache level change.
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "engine/core/WorkerThread.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureLodTask.h"
#include "render/effects/TextureManager.h"

#include <algorithm>

namespace {

constexpr size_t CandidateRoom = 400;
constexpr float NearViewDist = 60.0f;
constexpr float FarViewDist = 100.0f;
constexpr uint32_t IdleFrames = 400;
constexpr uint32_t LongIdleFrames = 700;
constexpr int32_t MaxLodSteps = 3;

// A clock that has stepped back gives 0, and a span too long for 32 bits is held at UINT32_MAX
// instead of wrapping.
uint32_t ElapsedMs(int64_t start) {
    const int64_t elapsed = System::GetTimeMs() - start;
    return elapsed > 0 ? uint32_t(std::min<int64_t>(elapsed, UINT32_MAX)) : 0;
}

// Both limits are exclusive: an age of 400 frames adds nothing, 401 adds 1 and 701 adds 2.
int32_t IdleSteps(uint32_t age) {
    return (age > IdleFrames ? 1 : 0) + (age > LongIdleFrames ? 1 : 0);
}

} // namespace

// Idle time and distance can each add up to 2, but the sum is capped at base + 3: base 0, age 800
// and distance 120 give 4, which becomes 3. Without mips the distance is ignored, and ReloadStep
// takes a result above base as the sign to unload.
int32_t TextureManager::LodFor(int32_t base, float minViewDist, uint32_t age, bool hasMips) {
    int32_t wanted = base + IdleSteps(age);
    if (!hasMips) return wanted;
    wanted += (minViewDist > NearViewDist ? 1 : 0) + (minViewDist > FarViewDist ? 1 : 0);
    const int32_t cap = base + MaxLodSteps;
    return uint32_t(wanted) < uint32_t(cap) ? wanted : cap;
}

// Takes tasks from the front and stops at the first unfinished one, so levels are swapped in in
// queue order and a finished task behind a slow one waits.
void TextureManager::Harvest() {
    WorkerThread* worker = pendingTasks.empty() ? nullptr : WorkerThread::GetInstance();
    while (!pendingTasks.empty()) {
        TextureLodTask* task = pendingTasks.front();
        if (!worker->RemoveFinished(task)) break;
        task->SwapIn();
        delete task;
        pendingTasks.pop_front();
    }
    TextureLodTask::DropReleased();
}

void TextureManager::CollectCandidates(std::vector<std::shared_ptr<TextureBase>>& candidates) {
    for (auto& [name, texture] : textures) {
        if (!texture || !texture->HasSource() || !texture->IsLoaded()) continue;
        if (texture->useCount <= 0) {
            texture->Unload();
        } else {
            candidates.push_back(texture);
        }
    }
    // Nearest first, so that when ReloadStep runs out of budget it is the farthest textures that
    // wait.
    std::sort(candidates.begin(), candidates.end(),
              [](const std::shared_ptr<TextureBase>& a, const std::shared_ptr<TextureBase>& b) {
                  return a->minViewDist < b->minViewDist;
              });
}

void TextureManager::ReloadStep(uint32_t budgetMs, uint32_t maxChanges) {
    const int64_t start = System::GetTimeMs();
    const uint32_t now = FrameNow();
    // Runs before the streaming check, so tasks already queued are still collected after streaming
    // is switched off.
    Harvest();
    if (!streamingEnabled) return;

    std::vector<std::shared_ptr<TextureBase>> candidates;
    candidates.reserve(CandidateRoom);
    CollectCandidates(candidates);
    const int32_t base = streamingBaseLod;
    uint32_t changes = 0;
    for (const std::shared_ptr<TextureBase>& texture : candidates) {
        const uint32_t last = texture->lastUsed;
        // A last use ahead of the current frame would wrap to a huge age in a plain unsigned
        // subtraction and make the texture look idle.
        const uint32_t age = last > now ? last - now : now - last;
        const int32_t target = LodFor(base, texture->minViewDist, age, texture->HasMips());
        if (texture->HasMips()) {
            if (target != texture->GetRequestedLod()) {
                texture->SetRequestedLod(target);
                ++changes;
                RequestLod(texture);
            }
        } else if (target > base) {
            texture->Unload();
            ++changes;
        }
        // Both limits are tested after a texture has been dealt with, so a step gets through at
        // least one candidate, if there is one, even with limits of 0.
        if (changes >= maxChanges) break;
        if (ElapsedMs(start) > budgetMs) break;
    }
}

// Keeps at most one queued task per texture: an earlier one is cancelled and taken out before the
// new one joins the back of the queue.
bool TextureManager::RequestLod(const std::shared_ptr<TextureBase>& texture) {
    if (texture->GetRequestedLod() == texture->GetCurrentLod()) return false;
    WorkerThread* worker = WorkerThread::GetInstance();
    for (auto it = pendingTasks.begin(); it != pendingTasks.end(); ++it) {
        if ((*it)->GetTexture() != texture) continue;
        worker->CancelTask(*it);
        pendingTasks.erase(it);
        break;
    }
    auto* task = new TextureLodTask(texture, texture->GetRequestedLod());
    pendingTasks.push_back(task);
    worker->AddTask(task, false);
    return true;
}

// Works through the textures over several calls: the caller keeps cursor between them and calls
// again until the result is true. A negative lod selects defaultLod, and a budget of 0 means no
// time limit.
bool TextureManager::ApplyLodStep(uint32_t& cursor, uint32_t budgetMs, int32_t lod) {
    if (cursor >= textures.size()) return true;
    if (lod < 0) lod = defaultLod;
    std::vector<std::shared_ptr<TextureBase>> list;
    list.reserve(textures.size());
    for (auto& [name, texture] : textures)
        if (texture) list.push_back(texture);
    // The list is rebuilt on each call and cursor is an index into it, so the order has to come
    // out the same each time; the stable sort keeps textures of equal size in map order.
    if (keepLoadOrder == 0) {
        auto sourceSize = [](const std::shared_ptr<TextureBase>& texture) {
            Stream* source = texture->GetStream();
            return source ? source->GetSize() : 0u;
        };
        std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            return sourceSize(a) > sourceSize(b);
        });
    }
    const int64_t start = System::GetTimeMs();
    while (cursor < list.size()) {
        const std::shared_ptr<TextureBase>& texture = list[cursor++];
        if (texture->HasSource() && texture->useCount > 0) {
            texture->InitLod(lod);
            texture->Unload();
            texture->Load();
        }
        if (budgetMs != 0 && ElapsedMs(start) >= budgetMs) return cursor >= list.size();
    }
    return true;
}
