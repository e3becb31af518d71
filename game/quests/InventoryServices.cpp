/*
 * Keeps the one installed services object and hands out a do-nothing base while there is none.
 */
#include "game/quests/InventoryServices.h"

namespace {

std::unique_ptr<InventoryServices> installed;

} // namespace

InventoryServices& InventoryServices::Get() {
    static InventoryServices none;
    return installed ? *installed : none;
}

void InventoryServices::Install(std::unique_ptr<InventoryServices> services) {
    installed = std::move(services);
}
