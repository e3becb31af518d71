/*
 * Looks animations up by name and remembers a null result too, so a repeated request ends at the
 * first find.
 */
#include "scene/AnimationCache.h"

LazyInstance<AnimationCache> AnimationCache::instance;

std::shared_ptr<Animation> AnimationCache::GetAnimation(const PooledString& name) {
    auto found = animations.find(name);
    if (found != animations.end()) return found->second;
    std::shared_ptr<Animation> loaded; // no animation format is read yet
    animations.emplace(name, loaded);
    return loaded;
}
