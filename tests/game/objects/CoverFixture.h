/*
 * Builds covers for tests the way a level does, from a record holding position, rotation, scale
 * and properties. Add fills the record, then reads, loads, finishes and enables the cover, in that
 * order, and the fixture keeps ownership. Covers also join a static list, so the fixture empties
 * it on both construction and destruction.
 */
#pragma once
// Covers read from level records: "Edges" and "WayPoints" as the level gives them, placed and
// sized by the record.
#include "game/objects/Cover.h"
#include "tests/world/LevelFixture.h"

#include <cmath>
#include <memory>
#include <vector>

struct CoverFixture : LevelFixture {
    static constexpr int FloatType = 0;
    int32_t edgesName, wayPointsName, hasCollisionName, canClimbName;
    std::vector<std::unique_ptr<Cover>> covers;

    CoverFixture() {
        Cover::ClearAll();
        edgesName = S("Edges");
        wayPointsName = S("WayPoints");
        hasCollisionName = S("HasCollision");
        canClimbName = S("canClimb");
        Install();
    }
    ~CoverFixture() {
        // The covers go first, each leaving the static list as it is destroyed.
        covers.clear();
        Cover::ClearAll();
    }

    static std::vector<PropertyValueDesc> Floats(const std::vector<float>& values) {
        std::vector<PropertyValueDesc> out;
        for (float v : values) out.push_back(FloatValue(v));
        return out;
    }

    // A loaded and finished cover, turned by turn radians about z; extra properties go after
    // "Edges" and "WayPoints".
    Cover& Add(const std::vector<float>& edges, const std::vector<float>& wayPoints,
               Vec3 position = {}, Vec3 scale = {1, 1, 1},
               std::vector<PropertyRecordDesc> extra = {}, float turn = 0.0f) {
        EntityRecordDesc record;
        // A quaternion about z holds half the angle: turn 0 gives z = 0, w = 1, and a quarter turn
        // gives about 0.7071 for both.
        record.rotation[2] = std::sin(turn / 2);
        record.rotation[3] = std::cos(turn / 2);
        record.position[0] = position.x;
        record.position[1] = position.y;
        record.position[2] = position.z;
        record.scale[0] = scale.x;
        record.scale[1] = scale.y;
        record.scale[2] = scale.z;
        record.properties = {Property(edgesName, FloatType, Floats(edges)),
                             Property(wayPointsName, FloatType, Floats(wayPoints))};
        for (auto& p : extra) record.properties.push_back(p);
        // Held by pointer, so a returned reference survives later calls to Add.
        auto& cover = *covers.emplace_back(std::make_unique<Cover>());
        ReadInto(cover, record);
        cover.LoadProperties();
        cover.FinishInit();
        cover.SetEnabled(true);
        return cover;
    }
};
