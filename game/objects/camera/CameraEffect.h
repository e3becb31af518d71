#pragma once
// A camera shake placed in the level (type "cameraEffect"): its parameters, handed to the camera
// manager on every start, which restarts the shake from the beginning.
#include "world/WorldObject.h"

#include <cstdint>

class CameraEffect : public WorldObject {
public:
    explicit CameraEffect(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    // The effect does not join the update list.
    void FinishInit() override { Entity::FinishInit(); }
    int Save(WritableStream&) override { return 0; }
    bool Load(Stream&) override { return true; }
    const PooledString* GetTypeName() const override;

    // The shake on the camera manager, when there is one.
    void Start() const;

    int32_t totalTime = 0; // ms
    int32_t posTime = 0;   // ms
    float posOffset = 0.0f;
    float negOffset = 0.0f;
    int32_t numLoops = 0;
    int32_t loopScale = 0; // percent
    int32_t shakeType = 0;
};
