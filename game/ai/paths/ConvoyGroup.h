#pragma once
// A convoy group: riders that follow one road route together in formation. The route becomes a
// smooth curve with one extra point at each end; the members advance along it as numbers and
// are put into the world only near the player (GroupManager drives the steps).
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class ConvoyMember;

class ConvoyGroup {
public:
    // Formations: staggered pairs, or single file on the left or right half of the road.
    static constexpr int32_t Staggered = 0;
    static constexpr int32_t SingleFileLeft = 2;
    static constexpr int32_t SingleFileRight = 3;
    // Unsized spacing of the staggered formation: to the side and to the back per step.
    static constexpr float LateralSpacing = 1.2f;
    static constexpr float BackSpacing = 2.5f;

    ConvoyGroup();
    ~ConvoyGroup();

    // The curve through the route's points (with their road widths and speed codes): the
    // extra end points, the normals, tangents and arc lengths. False, leaving the group
    // empty, for a route of fewer than two points or with parallel lists of other lengths.
    bool BuildCurve(const std::vector<Vec3>& route, const std::vector<float>& routeWidths,
                    const std::vector<int32_t>& routeSpeeds);
    // The member's point on the curve and its formation offset at its current progress.
    void Place(ConvoyMember& member) const;
    // The whole length of the curve.
    float Length() const { return arcLength.empty() ? 0.0f : arcLength.back(); }

    std::vector<std::unique_ptr<ConvoyMember>> members;
    std::vector<float> arcLength;
    std::vector<float> widths;
    std::vector<int32_t> speeds;
    std::vector<Vec3> points;
    std::vector<Vec3> normals;
    std::vector<Vec3> tangents;
    uint8_t sizedFormation = 0;
    uint8_t spawned = 0;
    int32_t outOfRangeMs = 0;
    float maxWidth = 0.0f;
    float maxLength = 0.0f;
    int32_t mode = Staggered;
};
