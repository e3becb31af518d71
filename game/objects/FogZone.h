#pragma once
// The fog one fog area describes: distances, densities and colours by day (slot 0) and by night
// (slot 1), and the weights the fog manager gives it in each update.
#include "engine/core/Vec3.h"

#include <cstdint>

struct FogZone {
    static constexpr int Day = 0;
    static constexpr int Night = 1;
    static constexpr int SlotCount = 2;

    uint8_t enabled = 1;
    Vec3 position; // where it was loaded; the active zone's follows the camera
    Vec3 facing;   // the fog area's local x axis, unit length unless zero
    float nearSq[SlotCount] = {};
    float farSq[SlotCount] = {};
    float weightParams = 0.0f;
    float weightColour = 0.0f;
    float cutoff = 0.0f; // the draw distance it asks for: its far distance of the last slot read
    uint32_t colour[SlotCount] = {};
    uint32_t backColour[SlotCount] = {};
    uint8_t hasBack[SlotCount] = {};
    float nearDensity[SlotCount] = {};
    float density[SlotCount] = {};
    float nearDistance[SlotCount] = {};
    float farDistance[SlotCount] = {};

    // Sets both distances of a slot with their squares.
    void SetDistances(int slot, float nearValue, float farValue) {
        nearDistance[slot] = nearValue;
        nearSq[slot] = nearValue * nearValue;
        farDistance[slot] = farValue;
        farSq[slot] = farValue * farValue;
    }
};
