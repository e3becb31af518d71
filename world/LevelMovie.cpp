/*
 * Plays a set of entity and clip pairs as one. Read stores the ids, Resolve turns them into
 * pointers, and Play, Stop, Pause and Resume then act on the pairs in which both are present.
 * Update and Step ask about each pair and set the playing flag from the answers, so the flag
 * follows the state of the entities, which may have been bound to another clip meanwhile.
 */
#include "world/LevelMovie.h"

#include "engine/core/DataReader.h"
#include "world/Entity.h"
#include "world/LevelClip.h"

namespace {

LevelClip* BoundClip(const Entity* object) {
    const EntityClipBinding* binding = object->GetClipBinding();
    return binding ? binding->clip : nullptr;
}

bool ClipPlaying(const Entity* object) {
    return (object->GetFlags() & Entity::FlagClipPlaying) != 0;
}

bool ClipLooping(const Entity* object) {
    return (object->GetFlags() & Entity::FlagClipLooping) != 0;
}

} // namespace

bool LevelMovie::Read(DataReader& in) {
    if (!ReadHeader(in)) return false;
    uint32_t pairs = 0;
    if (!in.U32(pairs) || !in.CanHold(pairs, 8, "movie pairs")) return false;
    count = pairs;
    // All four lists get count entries here, so the loops over objects and clips stay in range
    // before Resolve too; they then find null pairs and skip them.
    objectIds.assign(count, 0);
    clipIds.assign(count, 0);
    objects.assign(count, nullptr);
    clips.assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        if (!in.I32(objectIds[i]) || !in.I32(clipIds[i])) return false;
    }
    return true;
}

void LevelMovie::Resolve(EntityTable<Entity>& entities, EntityTable<LevelClip>& clipTable) {
    // The id lists are empty after the first call, so a second pass over count entries would read
    // past their end.
    if (resolved) return;
    resolved = true;
    for (uint32_t i = 0; i < count; ++i) {
        objects[i] = entities.FindById(uint32_t(objectIds[i]));
        clips[i] = clipTable.FindById(uint32_t(clipIds[i]));
    }
    objectIds = {};
    clipIds = {};
}

int32_t LevelMovie::Play(bool loop) {
    playing = true;
    uint32_t longest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        Entity* object = objects[i];
        LevelClip* clip = clips[i];
        if (!object || !clip) continue;
        object->BindClip(nullptr);
        object->SetClipTime(0);
        object->BindClip(clip);
        object->PreloadClipAnimations();
        object->SetClipPlaying(true);
        object->SetClipLooping(loop);
        object->SetClipRangeMs(0, clip->durationMs);
        object->ApplyClip(0);
        if (clip->durationMs > longest) longest = clip->durationMs;
    }
    return int32_t(longest);
}

void LevelMovie::Stop() {
    playing = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!objects[i] || !clips[i]) continue;
        objects[i]->SetClipPlaying(false);
        objects[i]->BindClip(nullptr);
        objects[i]->SetClipTime(0);
    }
}

// Unlike Stop, this does not unbind the clips or reset their times, so Resume only has to set the
// flag again.
void LevelMovie::Pause() {
    playing = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (objects[i] && clips[i]) objects[i]->SetClipPlaying(false);
    }
}

void LevelMovie::Resume() {
    playing = true;
    for (uint32_t i = 0; i < count; ++i) {
        if (objects[i] && clips[i]) objects[i]->SetClipPlaying(true);
    }
}

bool LevelMovie::PairDone(uint32_t i) {
    Entity* object = objects[i];
    if (object == nullptr) return true;
    LevelClip* bound = BoundClip(object);
    // A looping clip is not tested for its end, and an entity bound to another clip must not be
    // unbound here; in both cases the pair is done unless the entity still plays this movie's
    // clip.
    if (ClipLooping(object) || bound != clips[i])
        return !(ClipPlaying(object) && bound == clips[i]);
    if (!ClipPlaying(object)) return true;
    const EntityClipBinding* binding = object->GetClipBinding();
    if (binding == nullptr || binding->timeMs >= binding->endMs) {
        object->SetClipPlaying(false);
        object->BindClip(nullptr);
        return true;
    }
    return false;
}

void LevelMovie::Update() {
    bool any = false;
    for (uint32_t i = 0; i < count; ++i) {
        // No early exit: PairDone also unbinds pairs that have ended, so each one has to be asked.
        if (!PairDone(i)) any = true;
    }
    playing = any;
}

bool LevelMovie::StepPairDone(uint32_t i, uint32_t elapsedMs) {
    Entity* object = objects[i];
    if (object == nullptr) return true;
    const EntityClipBinding* binding = object->GetClipBinding();
    // Taken before the step: a pair at 980 of 1000 ms is stepped and still counts as playing, and
    // is unbound only by a later call that finds it at the end.
    const bool running = binding && binding->timeMs < binding->endMs;
    const bool same = binding ? binding->clip == clips[i] : clips[i] == nullptr;
    if (same && ClipPlaying(object) && running) object->StepClip(elapsedMs);
    if (!ClipLooping(object) && same) {
        if (!ClipPlaying(object)) return true;
        if (!running) {
            object->SetClipPlaying(false);
            object->BindClip(nullptr);
            return true;
        }
        return false;
    }
    return !(ClipPlaying(object) && same);
}

void LevelMovie::Step(uint32_t elapsedMs) {
    bool any = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!StepPairDone(i, elapsedMs)) any = true;
    }
    playing = any;
}
