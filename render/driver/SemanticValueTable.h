#pragma once
// The renderer's table of uniform semantic values, one per semantic id: the matrices, and the
// camera, light, day, fog, material, mesh and shader values the passes read.
#include "render/effects/ShaderParamValue.h"

#include <vector>

constexpr size_t SemanticValueCount = 1089;
// Semantic ids 1 .. LastMatrixSemantic are matrices.
constexpr size_t LastMatrixSemantic = 25;

// Sizes the table and gives its typed entries their types; an entry that has its type already
// keeps its value, the matrices become the identity.
void BuildSemanticValues(std::vector<ShaderParamValue>& values);
