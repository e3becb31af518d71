/*
 * Turns the level's list of wanted items into two parallel arrays, item pointers and counts, and
 * measures them against the player's inventory on demand. LoadProperties fills both arrays and
 * binds the script events; the completeness test, the totals and the using up of items then walk
 * them by index. No result is cached, so an answer holds only for the inventory as it stands at
 * the call.
 */
#include "game/quests/QuestStepCollection.h"

#include "engine/core/PooledString.h"
#include "game/ai/paths/PolyLine.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/script/EntityScriptHooks.h"
#include "world/World.h"

#include <algorithm>
#include <limits>

namespace {

// Sums saturate, so that counts from data cannot overflow.
int32_t SaturatingSum(int64_t sum) {
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

} // namespace

QuestStepCollection::QuestStepCollection(const LevelTypeDesc* typeRecord)
    : WorldObject(typeRecord) {}

QuestStepCollection::~QuestStepCollection() {
    if (scriptHooks) scriptHooks->Clear();
}

const PooledString* QuestStepCollection::GetTypeName() const {
    static const PooledString name("QuestStepCollection");
    return &name;
}

void QuestStepCollection::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString itemKey("item"), countKey("count");
    items.clear();
    counts.clear();
    // Both arrays get the list's full length first, so an index means the same entry in each. A
    // null entry keeps count 0 and asks for nothing, while an item id that finds no definition
    // still takes its count and, if that is positive, keeps the collection from completing.
    if (const EntityProperty* list = FindProperty("items")) {
        items.assign(list->GetCount(), nullptr);
        counts.assign(list->GetCount(), 0);
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            const Entity* entry = list->GetObject(i);
            if (!entry) continue;
            uint32_t id = 0;
            if (entry->GetLinkProperty(itemKey, id))
                items[i] = dynamic_cast<ItemDef*>(FindLevelObject(id));
            entry->GetIntPropertyInto(countKey, counts[i]);
        }
    }
    World* world = World::GetInstance();
    scriptHooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    scriptHooks->Bind(this);
}

int32_t QuestStepCollection::OwnedCount(const ItemDef* item) {
    const Inventory* inventory = Inventory::GetInstance();
    return item && inventory ? inventory->GetItemCount(item) : 0;
}

bool QuestStepCollection::IsComplete() const {
    for (size_t i = 0; i < items.size(); ++i)
        if (OwnedCount(items[i]) < counts[i]) return false;
    return true;
}

bool QuestStepCollection::CheckComplete() {
    if (!IsComplete()) return false;
    // Raised at each call that finds the collection complete, not just at the first.
    if (scriptHooks) scriptHooks->Fire(OnConditionSuccessEvent);
    return true;
}

void QuestStepCollection::ConsumeItems() {
    Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]) inventory->UseItem(items[i], counts[i]);
}

bool QuestStepCollection::Lists(const ItemDef* item) const {
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

int32_t QuestStepCollection::NeededTotal() const {
    int64_t sum = 0;
    for (int32_t count : counts) sum += count;
    return SaturatingSum(sum);
}

// Surplus is capped per entry, so extra units of one item cannot hide a lack of another: counts 3
// and 2 with 5 and 1 owned give 3 + 1 = 4 of 5.
int32_t QuestStepCollection::OwnedTotal() const {
    int64_t sum = 0;
    for (size_t i = 0; i < items.size(); ++i) sum += std::min(OwnedCount(items[i]), counts[i]);
    return SaturatingSum(sum);
}
