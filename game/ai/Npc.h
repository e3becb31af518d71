#pragma once
// A non-player character (type "npc").
#include "game/characters/Actor.h"

class Npc : public Actor {
public:
    explicit Npc(const LevelTypeDesc* typeRecord = nullptr) : Actor(typeRecord, Kind::Npc) {}

    int GetTypeIndex() const override { return typeIndex; }
    // Takes the character out of play; the caller deletes it afterwards.
    void Despawn();

    static inline int32_t typeIndex = 0;
};
