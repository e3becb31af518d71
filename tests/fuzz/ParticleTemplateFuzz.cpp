// A particle-template record of a level file: the definition, its material blocks, the shape
// and the forces of every emitter, then one effect cloned and stepped from what was read.
#include "engine/core/DataReader.h"
#include "engine/core/PooledString.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Enough strings for small name indices to resolve.
constexpr uint32_t StringCount = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PooledString Strings[StringCount] = {
        PooledString("Sparks"), PooledString("Additive"), PooledString("unused"),
        PooledString("particle.xml")};
    std::unique_ptr<MemoryStream> stream = FuzzStream(data, size, "level.bquarn");
    {
        ParticleManager manager;
        ParticleEffectPool pool;
        DataReader in(*stream);
        in.SetStringTable(Strings, StringCount);
        if (pool.Load(in)) {
            std::shared_ptr<ParticleEffect> effect = pool.Spawn();
            effect->active = 1;
            manager.Render();
            for (int step = 0; step < 3; ++step) pool.Update();
            manager.Render();
        }
    }
    EndFuzzInput();
    return 0;
}
