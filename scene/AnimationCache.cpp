#include "scene/AnimationCache.h"

AnimationCache* AnimationCache::instance = nullptr;

AnimationCache* AnimationCache::GetInstance() {
    if (!instance) instance = new AnimationCache();
    return instance;
}

void AnimationCache::Destroy() {
    delete instance;
    instance = nullptr;
}
