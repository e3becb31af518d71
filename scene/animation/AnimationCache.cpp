/*
 * Loads an animation on the first request for its name and answers later requests from the map. A
 * null entry records a file that did not open, so that name is not tried again until Clear.
 */
#include "scene/animation/AnimationCache.h"

#include "engine/core/FileSystem.h"
#include "engine/core/ResourceDeleter.h"
#include "engine/core/Stream.h"
#include "scene/animation/Animation.h"

LazyInstance<AnimationCache> AnimationCache::instance;

Animation* AnimationCache::GetAnimation(const PooledString& name) {
    if (name.Length() == 0) return nullptr;
    auto found = animations.find(name);
    if (found != animations.end()) return found->second.get();
    std::shared_ptr<Animation> loaded;
    if (Stream* stream = FileSystem::GetInstance()->Open(name)) {
        auto* animation = new Animation();
        loaded = std::shared_ptr<Animation>(animation, ResourceDeleter());
        animation->SetName(name);
        stream->Open();
        stream->Seek(0);
        // SetStream goes first: it reads the header whose tracks Load then fills.
        animation->SetStream(stream);
        animation->Load(); // a refused file stays cached, empty
        stream->Close();
    }
    animations.emplace(name, loaded);
    return loaded.get();
}

void AnimationCache::UnloadAll() {
    ++unloadCount;
    // Names without a file hold null.
    for (auto& [name, animation] : animations)
        if (animation) animation->Unload();
}
