// The state records of plants as a level save holds them, both read from each input: a plant
// template's (the full count, then the full maximum) and a plant's (the deco's record, then the
// appearance, the growing flag and the timer). The plant has a model, so a record naming an
// animation starts it; it has no template, so it stays inert whatever the record says. Whatever
// the record, the counts stay at least 0, the appearance -1, 0 or 1 and the growing flag 0 or 1,
// and what was saved reads back to the same bytes (the plant's own part of them).
#include "engine/core/MemoryStream.h"
#include "game/objects/Plant.h"
#include "game/objects/PlantDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const MemoryStream& stream) {
    const auto& buffer = stream.GetBuffer();
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

// A plant's own part of its record: the appearance, the growing flag and the timer.
constexpr size_t PlantPartSize = 9;

std::vector<uint8_t> Saved(Entity& object) {
    MemoryStream saved{PooledString("save_a04")};
    object.Save(saved);
    return Bytes(saved);
}

// The template's record reads back to the same bytes.
void RoundTrip(PlantDef& plantDef) {
    const std::vector<uint8_t> first = Saved(plantDef);
    MemoryStream again(first.data(), uint32_t(first.size()), PooledString("save_a04"));
    if (!plantDef.Load(again) || Saved(plantDef) != first) __builtin_trap();
}

// The plant's own part reads back to the same bytes and state. The deco's part before it is
// the deco's own (its fuzz target has it); a flag word that reads back otherwise may change it.
void RoundTrip(Plant& plant) {
    const std::vector<uint8_t> first = Saved(plant);
    if (first.size() < PlantPartSize) __builtin_trap();
    const int32_t appearance = plant.GetAppearance(), timer = plant.GetTimer();
    const bool growing = plant.IsGrowing();
    MemoryStream again(first.data(), uint32_t(first.size()), PooledString("save_a04"));
    if (!plant.Load(again)) __builtin_trap();
    const std::vector<uint8_t> second = Saved(plant);
    if (second.size() < PlantPartSize ||
        !std::equal(first.end() - PlantPartSize, first.end(), second.end() - PlantPartSize) ||
        plant.GetAppearance() != appearance || plant.GetTimer() != timer ||
        plant.IsGrowing() != growing)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        PlantDef plantDef;
        auto stream = FuzzStream(data, size, "save_a04");
        plantDef.Load(*stream);
        if (plantDef.fullCount < 0 || plantDef.fullMaximum < 0) __builtin_trap();
        RoundTrip(plantDef);
    }
    AnimatedModelInstance model(nullptr);
    {
        Plant plant;
        plant.SetModel(&model);
        auto stream = FuzzStream(data, size, "save_a04");
        plant.Load(*stream);
        const int32_t appearance = plant.GetAppearance();
        if (appearance < Plant::NoAppearance || appearance > Plant::Full) __builtin_trap();
        RoundTrip(plant);
        plant.SetModel(nullptr);
    }
    if (!Plant::plants.Items().empty()) __builtin_trap();
    AnimationCache::Destroy();
    EndFuzzInput();
    return 0;
}
