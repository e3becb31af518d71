// The inventory's part of the player's common record read from the input, into an inventory of
// two entries. Whatever the bytes, no count or balance is below 0 and the capacity is never
// below its start.
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        ItemDef ammo;
        ItemDef rifle;
        Inventory inventory;
        inventory.RegisterItem(&ammo);
        inventory.RegisterItem(&rifle);
        auto stream = FuzzStream(data, size, "inventory record");
        inventory.Load(*stream);
        for (const Inventory::Entry& entry : inventory.GetEntries())
            if (entry.owned < 0) __builtin_trap();
        if (inventory.GetCoins() < 0 || inventory.GetCash() < 0 ||
            inventory.GetCapacity() < Inventory::StartCapacity)
            __builtin_trap();
    }
    EndFuzzInput();
    return 0;
}
