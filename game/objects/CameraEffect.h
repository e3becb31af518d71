#pragma once
// A camera effect such as a shake (type "cameraEffect").
#include "world/WorldObject.h"

class CameraEffect : public WorldObject {
public:
    explicit CameraEffect(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
