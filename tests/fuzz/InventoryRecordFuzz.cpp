// The inventory's block of the player's common record read from the input, into an inventory of
// two entries, one with a free period. Whatever the bytes, no count or balance is below 0, the
// capacity is never below its start, there are never more stacks than it allows, a free time
// left never exceeds its period, and what was loaded saves and loads back.
#include "engine/core/MemoryStream.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        ItemDef ammo;
        ammo.itemType = ItemDef::TypeAmmunition;
        ammo.stackSize = 20;
        ItemDef lantern;
        lantern.freePeriodMs = 3600000.0f;
        Inventory inventory;
        inventory.RegisterItem(&ammo);
        inventory.RegisterItem(&lantern);
        auto stream = FuzzStream(data, size, "inventory record");
        if (inventory.Load(*stream)) {
            for (const Inventory::Entry& entry : inventory.GetEntries())
                if (entry.owned < 0 || entry.freeTimeLeft < 0) __builtin_trap();
            if (inventory.GetEntries()[1].freeTimeLeft > 3600000) __builtin_trap();
            if (int32_t(inventory.GetStacks().size()) > inventory.GetCapacity()) __builtin_trap();
            for (const Inventory::Entry& stack : inventory.GetStacks())
                if (stack.owned < 0) __builtin_trap();
            MemoryStream out;
            inventory.Save(out);
            MemoryStream in(out.GetBuffer().Data(), uint32_t(out.GetBuffer().Size()),
                            PooledString());
            if (!inventory.Load(in)) __builtin_trap();
        }
        if (inventory.GetCoins() < 0 || inventory.GetCash() < 0 ||
            inventory.GetCapacity() < Inventory::StartCapacity)
            __builtin_trap();
    }
    EndFuzzInput();
    return 0;
}
