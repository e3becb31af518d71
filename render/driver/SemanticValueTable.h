#pragma once
// The renderer's table of uniform semantic values, one per semantic id: the matrices, and the
// camera, light, day, fog, material, mesh and shader values the passes read.
#include "render/driver/UniformSemantic.h"
#include "render/effects/ShaderParamValue.h"

#include <vector>

// Entries kept for user parameters: the fallback one and one more.
constexpr size_t UserParamSlotCount = 2;
constexpr size_t SemanticValueCount = SemanticUserParam0 + UserParamSlotCount;
static_assert(SemanticValueCount == 1089);
// Semantic ids 1 .. LastMatrixSemantic are matrices.
constexpr size_t LastMatrixSemantic = SemanticViewProjI;

// Sizes the table and gives its typed entries their types; an entry that has its type already
// keeps its value, the matrices become the identity.
void BuildSemanticValues(std::vector<ShaderParamValue>& values);
