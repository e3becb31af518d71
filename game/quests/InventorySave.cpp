// The inventory's block of the player's common record.
#include "game/quests/Inventory.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "game/quests/ItemDef.h"
#include "world/LevelScene.h"

#include <string>

namespace {

// Each saved stack takes at least its name's length and its units.
constexpr uint32_t MinStackBytes = sizeof(uint16_t) + sizeof(int32_t);

int32_t NotNegative(int32_t value) {
    return value < 0 ? 0 : value;
}

// Null for an empty name, which is what Save writes for a stack without a named item, and for a
// name that belongs to an entity of another type.
ItemDef* FindItemNamed(const std::string& name) {
    LevelScene* scene = LevelScene::GetCurrent();
    if (!scene || name.empty()) return nullptr;
    return dynamic_cast<ItemDef*>(scene->entities.FindByName(PooledString(name.c_str())));
}

} // namespace

// What the bag holds, by name and count, as it is saved or restored: the demo's checks read it.
void Inventory::LogStacks(const char* what) const {
    std::string list;
    for (const Entry& stack : stacks) {
        const PooledString* name = stack.item ? stack.item->GetName() : nullptr;
        list += ' ';
        list += name ? name->c_str() : "?";
        list += " x" + std::to_string(stack.owned);
    }
    LogPrintf("Inventory: %s %d coins, %d stacks:%s; cash %d", what, int(coins), int(stacks.size()),
              list.c_str(), int(cash));
}

// The entries are written without names or a count: Load matches them by position alone. Changing
// the fields or their order here means changing Load in the same way.
void Inventory::Save(WritableStream& stream) {
    for (Entry& entry : entries) {
        // Brings a running timer's time left and stamp to the same moment, so that Load can take
        // off exactly the time since the save.
        UpdateFreeTimer(&entry);
        WriteInt32(stream, entry.owned);
        WriteInt32(stream, entry.freeTimeLeft);
        WriteInt32(stream, entry.stamp);
    }
    WriteInt32(stream, coins);
    WriteInt32(stream, cash);
    WriteInt32(stream, capacity);
    WriteInt32(stream, int32_t(stacks.size()));
    for (const Entry& stack : stacks) {
        const PooledString* name = stack.item ? stack.item->GetName() : nullptr;
        // A stack without a name is still written, as an empty string, so the number of records
        // agrees with the count before them.
        WriteStdString(stream, name ? std::string(name->c_str()) : std::string());
        WriteInt32(stream, stack.owned);
    }
    LogStacks("saved");
}

// Everything is read into locals and checked first, so a short or refused block returns false with
// the inventory unchanged.
bool Inventory::Load(Stream& stream) {
    DataReader in(stream, "the inventory block");
    struct Timer {
        int32_t owned = 0, freeTimeLeft = 0, stamp = 0;
    };
    // One timer is read per registered entry, so the level's items must be registered before this
    // runs, in the same number and order as at the save.
    std::vector<Timer> read(entries.size());
    for (Timer& timer : read)
        if (!in.I32(timer.owned) || !in.I32(timer.freeTimeLeft) || !in.I32(timer.stamp))
            return false;
    int32_t readCoins = 0, readCash = 0, readCapacity = 0, stackCount = 0;
    if (!in.I32(readCoins) || !in.I32(readCash) || !in.I32(readCapacity) || !in.I32(stackCount))
        return false;
    const int32_t readSlots = readCapacity < StartCapacity ? StartCapacity : readCapacity;
    // The count comes from the stream, so it is checked before it sizes anything; a negative one
    // would become huge as a size_t.
    if (stackCount < 0 || stackCount > readSlots) {
        LogErrorPrintf("The inventory block holds %d stacks for a capacity of %d; it is refused",
                       stackCount, readSlots);
        return false;
    }
    // At 6 bytes for the smallest stack, a count of 10 needs at least 60 bytes left in the stream
    // before the vectors are allocated.
    if (!in.CanHold(uint32_t(stackCount), MinStackBytes, "inventory stacks")) return false;
    std::vector<std::string> names(static_cast<size_t>(stackCount));
    std::vector<int32_t> units(static_cast<size_t>(stackCount));
    for (int32_t i = 0; i < stackCount; ++i)
        if (!in.Text(names[size_t(i)]) || !in.I32(units[size_t(i)])) return false;

    // Read whole: now applied.
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        entry.owned = NotNegative(read[i].owned);
        entry.freeTimeLeft = NotNegative(read[i].freeTimeLeft);
        entry.stamp = read[i].stamp;
        // Takes off the time that passed since the save: 60000 ms left with a stamp 20000 ms old
        // becomes 40000.
        UpdateFreeTimer(&entry);
    }
    coins = NotNegative(readCoins);
    cash = NotNegative(readCash);
    capacity = readSlots;
    stacks.assign(size_t(stackCount), Entry{});
    for (size_t i = 0; i < stacks.size(); ++i) {
        // A name the level does not know gives a null item, yet the stack keeps its units and its
        // place.
        stacks[i].item = FindItemNamed(names[i]);
        stacks[i].owned = NotNegative(units[i]);
    }
    // An offer chosen from the former stacks and balance no longer holds.
    ClearPendingItem();
    LogStacks("restored");
    return true;
}
