/*
 * Sizes the semantic value table and types the entries that have a fixed type here: one run of ids
 * for the matrices, filled by a loop, and a list of id and type pairs for the others. Ids in
 * neither group are only created.
 */
#include "render/driver/SemanticValueTable.h"

#include "engine/core/Matrix4.h"

#include <algorithm>
#include <cstdint>

namespace {

struct SemanticType {
    UniformSemantic id;
    uint32_t type;
};

// The typed values the renderer keeps up to date; the matrices are typed apart.
const SemanticType SemanticTypes[] = {
    {SemanticCameraPosition, ParamVec3},
    {SemanticCameraDistance, ParamFloat},
    {SemanticDLightCount, ParamInt},
    {SemanticPLightCount, ParamInt},
    {SemanticDayAmbient, ParamVec3},
    {SemanticDaySunPosition, ParamVec3},
    {SemanticDaySunPositionOS, ParamVec3},
    {SemanticDayGammaCorrection, ParamVec3},
    {SemanticDayLumiCorrection, ParamVec3},
    {SemanticFogEnabled, ParamInt},
    {SemanticFogColor, ParamVec3},
    {SemanticFogStart, ParamFloat},
    {SemanticFogEnd, ParamFloat},
    {SemanticFogNearDensity, ParamFloat},
    {SemanticFogDensity, ParamFloat},
    {SemanticMaterialTextureCount, ParamInt},
    {SemanticMeshHasNormals, ParamInt},
    {SemanticMeshHasColors, ParamInt},
    {SemanticMeshLod, ParamInt},
    {SemanticMeshRimLight, ParamInt},
    {SemanticMeshRimLightColor, ParamVec3},
    {SemanticShaderLod, ParamInt},
};

} // namespace

void BuildSemanticValues(std::vector<ShaderParamValue>& values) {
    values.resize(SemanticValueCount);
    const Matrix4 identity;
    // Id 0 is SemanticNone, so the run covers 1 to 25. The type is set first, so the sixteen
    // floats are copied into an entry that is already a matrix.
    for (size_t id = 1; id <= LastMatrixSemantic; ++id) {
        values[id].SetType(ParamMatrix);
        std::copy(identity.m, identity.m + 16, values[id].Floats());
    }
    for (const SemanticType& entry : SemanticTypes) values[entry.id].SetType(entry.type);
}
