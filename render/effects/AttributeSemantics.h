#pragma once
// The vertex streams pass files name for attributes: "mesh.positions", "mesh.normals",
// "mesh.tangents0" .. "mesh.tangents3", "mesh.colors" and "mesh.uv0" .. "mesh.uv7".
#include "engine/core/PooledString.h"
#include "render/effects/ShaderParameters.h"

// Sets the record's semantic for a stream name (letter case ignored); any other name leaves the
// record as it is.
void ResolveAttributeSemantic(ShaderAttribute& record, const PooledString& name);
