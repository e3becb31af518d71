// A deco's state record as a level save holds it: the deco's own part (flags, the animation's
// name and time), then the entity's. The deco has a model, so a record naming an animation
// starts it; no animation file exists, so the cache remembers each name as missing.
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/Deco.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AnimatedModelInstance model(nullptr);
    {
        Deco deco;
        deco.SetModel(&model);
        auto stream = FuzzStream(data, size, "save_a04");
        deco.Load(*stream);
        deco.SetModel(nullptr);
    }
    AnimationCache::Destroy();
    EndFuzzInput();
    return 0;
}
