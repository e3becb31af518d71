#pragma once
// A template of non-player character settings (type "NPCTemplate").
#include "world/Entity.h"

class NPCTemplate : public Entity {
public:
    explicit NPCTemplate(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
};
