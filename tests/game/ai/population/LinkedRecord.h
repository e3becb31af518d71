#pragma once
// The level record of a placed point at (x, y) whose "Links" (the name's string index) name the
// ids given; no links, no property.
#include "tests/world/LevelFixture.h"

#include <cstdint>
#include <vector>

inline EntityRecordDesc LinkedRecord(int32_t linksName, int32_t id, const std::vector<int32_t>& to,
                                     float x, float y) {
    EntityRecordDesc record;
    record.id = id;
    record.position[0] = x;
    record.position[1] = y;
    std::vector<PropertyValueDesc> values;
    for (int32_t link : to) values.push_back(IntValue(link));
    if (!values.empty()) record.properties = {Property(linksName, 2, values)};
    return record;
}
