// An interactible's state record as a level save holds it: the load time, the health record
// (maximum, then health), then the deco's record. The object has a model and health, so a
// record naming an animation starts it and the health meets the checks of the health record.
// Whatever the record, the health stays a number within 0 .. maximum and the saved record reads
// back to the same health.
#include "engine/core/MemoryStream.h"
#include "game/combat/DamageReceiver.h"
#include "game/objects/Interactible.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool HealthInBounds(const Interactible& object) {
    return object.health >= 0.0f && object.health <= object.maxHealth &&
           object.GetHealthRatio() >= 0.0f && object.GetHealthRatio() <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AnimatedModelInstance model(nullptr);
    {
        Interactible object;
        object.SetModel(&model);
        object.InitDamage(50.0f, 0, &object);
        auto stream = FuzzStream(data, size, "save_a04");
        object.Load(*stream);
        if (!HealthInBounds(object)) __builtin_trap();
        const float health = object.health, maximum = object.maxHealth;
        MemoryStream saved{PooledString("save_a04")};
        object.Save(saved);
        MemoryStream again(saved.GetBuffer().Data(), saved.GetBuffer().Size(),
                           PooledString("save_a04"));
        if (!object.Load(again) || object.health != health || object.maxHealth != maximum)
            __builtin_trap();
        object.SetModel(nullptr);
    }
    DamageReceiver::receivers.ClearAll();
    AnimationCache::Destroy();
    EndFuzzInput();
    return 0;
}
