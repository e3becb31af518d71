#pragma once
// The base of the character classes (player, NPCs, vehicles): a deco with the death stages,
// the kind of character and the time it has lain dead, which the World's clean-up reads.
#include "engine/core/Vec3.h"
#include "game/combat/WeaponHandler.h"
#include "world/Deco.h"

#include <cstdint>

class Actor : public Deco {
public:
    enum class Kind : int32_t { Player = 0, Npc = 1, Vehicle = 2 };

    Actor(const LevelTypeDesc* typeRecord, Kind kind) : Deco(typeRecord), kind(kind) {}

    bool IsRiding() const { return ridden != nullptr; }
    bool IsDying() const { return dying; }
    bool IsDead() const { return dead; }
    Kind GetKind() const { return kind; }
    // The locomotion mode: MoveGround or MoveCover.
    virtual void SetMoveMode(int32_t mode) { moveMode = mode; }
    int32_t GetMoveMode() const { return moveMode; }

    static constexpr int32_t MoveGround = 0;
    static constexpr int32_t MoveCover = 2;

    bool dying = false;
    bool dead = false;
    int32_t deadTimeMs = 0;
    bool animationEnded = false;
    Entity* ridden = nullptr;
    WeaponHandler weapons;
    // Set while the character is busy at an activity; such characters meet nobody on a path.
    uint8_t activity[2] = {0, 0};
    // The size value of the character's definition: how near another must come to meet it.
    float definitionSize = 0.0f;
    // The unit direction the character faces.
    Vec3 facing{0.0f, 1.0f, 0.0f};

private:
    Kind kind;
    int32_t moveMode = MoveGround;
};
