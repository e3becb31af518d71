#pragma once
// The lights the scene added for a frame and the directional and point arrays the shaders read.
// Preparing sorts the added lights into the two arrays; each array has a version that grows
// only when one of its values or its count really changed, so unchanged lights upload nothing.
#include "engine/core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct LightDescription;

constexpr int MaxLights = 8;

using LightVectors = std::array<Vec3, MaxLights>;

// The shader arrays of one light kind. For directional lights the vectors are directions and
// attenuation stays unused; for point lights they are positions.
struct LightKindArrays {
    int32_t count = 0;
    LightVectors vector{};
    LightVectors vectorOS{}; // in object space, written at upload
    LightVectors ambient;
    LightVectors diffuse;
    LightVectors specular;
    LightVectors attenuation{};
    uint32_t version = 0;
};

class LightArrays {
public:
    LightArrays();

    // Forgets the added lights; the prepared arrays stay until the next Prepare.
    void Reset();
    // False, changing nothing, when MaxLights lights were added already.
    bool Add(const LightDescription& light);
    // Sorts the added lights into the arrays; nothing while they already match.
    void Prepare();

    int AddedCount() const { return addedCount; }
    bool IsPrepared() const { return prepared; }
    LightKindArrays directional;
    LightKindArrays point;

private:
    struct AddedLight {
        int32_t type = 0;
        Vec3 vector; // direction of a directional light, position of a point light
        Vec3 ambient;
        Vec3 diffuse;
        Vec3 specular;
        Vec3 attenuation;
    };

    void ResetAdded();
    static void Write(LightKindArrays& arrays, size_t slot, const AddedLight& light);
    static void Finish(LightKindArrays& arrays, size_t count);

    std::array<AddedLight, MaxLights> added;
    int addedCount = 0;
    bool prepared = false;
};
