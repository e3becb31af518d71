#include "game/ai/population/ProcTaxiDestination.h"

#include "engine/core/Random.h"

ProcTaxiDestination* ProcTaxiDestination::PickRandom(Vec3& position) {
    const std::vector<ProcTaxiDestination*>& all = registry.Items();
    if (all.empty()) return nullptr;
    ProcTaxiDestination* picked = all[size_t(RandomInt(0, int32_t(all.size())))];
    position = *picked->GetPosition();
    return picked;
}
