/*
 * Turns the stream name a pass file gives an attribute into the semantic kept in that attribute's
 * record, by scanning one constant table that stops at the first equal name.
 */
#include "render/effects/AttributeSemantics.h"

#include "engine/core/NoCaseText.h"

#include <iterator>
#include <string_view>

namespace {

struct AttributeName {
    const char* name;
    AttributeSemantic semantic;
};

const AttributeName AttributeNames[] = {
    {"mesh.positions", AttribPositions},
    {"mesh.normals", AttribNormals},
    {"mesh.tangents0", AttribTangents0},
    {"mesh.tangents1", AttributeSemantic(AttribTangents0 + 1)},
    {"mesh.tangents2", AttributeSemantic(AttribTangents0 + 2)},
    {"mesh.tangents3", AttributeSemantic(AttribTangents0 + 3)},
    {"mesh.colors", AttribColors},
    {"mesh.uv0", AttribUv0},
    {"mesh.uv1", AttributeSemantic(AttribUv0 + 1)},
    {"mesh.uv2", AttributeSemantic(AttribUv0 + 2)},
    {"mesh.uv3", AttributeSemantic(AttribUv0 + 3)},
    {"mesh.uv4", AttributeSemantic(AttribUv0 + 4)},
    {"mesh.uv5", AttributeSemantic(AttribUv0 + 5)},
    {"mesh.uv6", AttributeSemantic(AttribUv0 + 6)},
    {"mesh.uv7", AttributeSemantic(AttribUv0 + 7)},
};
// A semantic added without a row here stops the build. The check counts rows only, so a repeated
// or mistyped name still passes it.
static_assert(std::size(AttributeNames) == AttribSemanticCount);

} // namespace

void ResolveAttributeSemantic(ShaderAttribute& record, const PooledString& name) {
    const std::string_view text(name.c_str(), name.Length());
    // Fifteen short names, read once per pass at load: a scan is enough.
    for (const AttributeName& entry : AttributeNames) {
        // The whole name has to match: "Mesh.UV3" gives AttribUv0 + 3, while "mesh.uv" and
        // "mesh.uv8" match no row.
        if (EqualNoCase(text, entry.name)) {
            record.semantic = entry.semantic;
            return;
        }
    }
}
