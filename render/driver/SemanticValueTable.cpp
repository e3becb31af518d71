#include "render/driver/SemanticValueTable.h"

#include "engine/core/Matrix4.h"

#include <algorithm>
#include <cstdint>

namespace {

struct SemanticType {
    uint16_t id;
    uint32_t type;
};

// camera.position, camera.distance, dlight.count, plight.count, day.ambient .. day.lumiCorrection,
// fog.enabled, fog.color, fog.start, fog.end, fog.nearDensity, fog.density,
// material.textureCount, mesh.hasNormals .. mesh.rimLight, mesh.rimLightColor, shader.lod.
const SemanticType SemanticTypes[] = {
    {28, ParamVec3}, {30, ParamFloat}, {33, ParamInt},   {39, ParamInt},   {48, ParamVec3},
    {49, ParamVec3}, {50, ParamVec3},  {51, ParamVec3},  {52, ParamVec3},  {55, ParamInt},
    {56, ParamVec3}, {57, ParamFloat}, {58, ParamFloat}, {61, ParamFloat}, {62, ParamFloat},
    {65, ParamInt},  {69, ParamInt},   {70, ParamInt},   {71, ParamInt},   {72, ParamInt},
    {73, ParamVec3}, {76, ParamInt},
};

} // namespace

void BuildSemanticValues(std::vector<ShaderParamValue>& values) {
    values.resize(SemanticValueCount);
    const Matrix4 identity;
    for (size_t id = 1; id <= LastMatrixSemantic; ++id) {
        values[id].SetType(ParamMatrix);
        std::copy(identity.m, identity.m + 16, values[id].Floats());
    }
    for (const SemanticType& entry : SemanticTypes) values[entry.id].SetType(entry.type);
}
