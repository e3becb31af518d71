#pragma once
// The inventory's services for tests: counts the common saves and keeps the item events sent.
#include "game/quests/InventoryServices.h"

#include <cstdint>
#include <utility>
#include <vector>

class ItemDef;

namespace test_support {

struct InventoryServicesRecord {
    int32_t saves = 0;
    std::vector<std::pair<const ItemDef*, int32_t>> tracked;
};

class RecordingInventoryServices : public InventoryServices {
public:
    explicit RecordingInventoryServices(InventoryServicesRecord& record) : record(record) {}
    void SaveCommon() override { ++record.saves; }
    void TrackItemEvent(const ItemDef& item, int32_t code) override {
        record.tracked.emplace_back(&item, code);
    }
    InventoryServicesRecord& record;
};

} // namespace test_support
