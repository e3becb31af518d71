#pragma once
// The items a collection step wants (type "QuestStepCollection"): per entry of its "items"
// property an item definition and the number of it the player must own. It keeps no state of
// its own: completeness is worked out from the inventory each time.
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class EntityScriptHooks;
class ItemDef;

class QuestStepCollection : public WorldObject {
public:
    static constexpr int32_t OnConditionSuccessEvent = 17;

    explicit QuestStepCollection(const LevelTypeDesc* typeRecord = nullptr);
    ~QuestStepCollection() override;

    const PooledString* GetTypeName() const override;
    // The wanted items and counts; an item id that names no item definition gives a null entry.
    void LoadProperties() override;

    // The units of the item the inventory holds; 0 for a null item or without an inventory.
    static int32_t OwnedCount(const ItemDef* item);
    // Every entry is owned at least its count times; an empty collection is complete, and a
    // null entry counts as none owned.
    bool IsComplete() const;
    // IsComplete, raising the collection's success event when it holds.
    bool CheckComplete();
    // Uses up each entry's count of its item; null entries are skipped.
    void ConsumeItems();
    bool Lists(const ItemDef* item) const;
    // The sum of the counts, and of min(owned, count).
    int32_t NeededTotal() const;
    int32_t OwnedTotal() const;

    std::vector<ItemDef*> items; // not owned
    std::vector<int32_t> counts;
    std::unique_ptr<EntityScriptHooks> scriptHooks;
};
