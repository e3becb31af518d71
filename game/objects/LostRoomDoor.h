#pragma once
// A door to a lost room (type "LostRoomDoor").
#include "world/WorldObject.h"

#include <cstdint>

class LostRoomDoor : public WorldObject {
public:
    explicit LostRoomDoor(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
};
