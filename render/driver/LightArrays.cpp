/*
 * Gathers the lights of a frame and splits them by kind into arrays that keep their values from
 * one frame to the next. Reset and Add change only the added list and clear the prepared flag;
 * Prepare then compares each light with what its slot held before, raising the version on a
 * change, and pads the slots left over.
 */
#include "render/driver/LightArrays.h"

#include "render/effects/ShaderParamValue.h"
#include "scene/graph/LightDescription.h"

static const Vec3 White{1.0f, 1.0f, 1.0f};
static const Vec3 Zero{};

// Writes value into slot when some component moved by more than the tolerance, counting it.
static void Update(Vec3& slot, const Vec3& value, uint32_t& version) {
    // A value within the tolerance leaves the slot untouched, so slow drift adds up against the
    // old value until it counts as a change.
    if (!NearEqualVec3(&slot.x, &value.x)) {
        slot = value;
        ++version;
    }
}

static void UpdateCount(int32_t& count, int32_t value, uint32_t& version) {
    if (count == value) return;
    count = value;
    ++version;
}

static void FillColors(LightKindArrays& arrays) {
    arrays.ambient.fill(White);
    arrays.diffuse.fill(White);
    arrays.specular.fill(White);
}

LightArrays::LightArrays() {
    ResetAdded();
    // The colour arrays have no initialiser of their own; this gives them the same white that
    // Finish puts into unused slots.
    FillColors(directional);
    FillColors(point);
}

void LightArrays::ResetAdded() {
    for (AddedLight& light : added) {
        light = AddedLight{};
        light.ambient = light.diffuse = light.specular = White;
    }
}

void LightArrays::Reset() {
    addedCount = 0;
    ResetAdded();
    prepared = false;
}

bool LightArrays::Add(const LightDescription& light) {
    if (addedCount >= MaxLights) return false;
    AddedLight& slot = added[static_cast<size_t>(addedCount)];
    slot.type = light.type;
    slot.vector = light.type == DirectionalLightType ? light.direction : light.position;
    slot.ambient = light.ambient;
    slot.diffuse = light.diffuse;
    slot.specular = light.specular;
    slot.attenuation = light.attenuation;
    ++addedCount;
    prepared = false;
    return true;
}

void LightArrays::Write(LightKindArrays& arrays, size_t slot, const AddedLight& light) {
    uint32_t& version = arrays.version;
    Update(arrays.vector[slot], light.vector, version);
    Update(arrays.ambient[slot], light.ambient, version);
    Update(arrays.diffuse[slot], light.diffuse, version);
    Update(arrays.specular[slot], light.specular, version);
}

void LightArrays::Finish(LightKindArrays& arrays, size_t count) {
    // A changed count raises the version by itself: going from three lights to two may leave slots
    // 0 and 1 unchanged.
    UpdateCount(arrays.count, static_cast<int32_t>(count), arrays.version);
    // Unused slots hold the defaults; the shaders ignore them, so the version stays.
    for (size_t j = count; j < MaxLights; ++j) {
        arrays.vector[j] = arrays.attenuation[j] = Zero;
        arrays.ambient[j] = arrays.diffuse[j] = arrays.specular[j] = White;
    }
}

void LightArrays::Prepare() {
    if (prepared) return;
    size_t dirs = 0;
    size_t points = 0;
    for (int i = 0; i < addedCount; ++i) {
        const AddedLight& light = added[static_cast<size_t>(i)];
        // Every other type counts as a point light. Slots follow the order of adding, so the same
        // lights added in another order can raise the version.
        if (light.type == DirectionalLightType) {
            Write(directional, dirs++, light);
        } else {
            // Written apart from Write, which both kinds share, and before it because the call
            // below advances points.
            Update(point.attenuation[points], light.attenuation, point.version);
            Write(point, points++, light);
        }
    }
    Finish(directional, dirs);
    Finish(point, points);
    prepared = true;
}
