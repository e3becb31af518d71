// makecollision <description.json> <file>: writes a collision-geometry file from vertices and
// triangles with their surface flags, generated height-field grids and boxes (the description
// is documented in tools/lib/CollisionDescription.h).
#include "tools/lib/CollisionDescription.h"
#include "tools/lib/JsonSource.h"

#include <stdexcept>
#include <string>

namespace {

std::string Build(const Json::Value& source, const std::string& output) {
    const CollisionWriter writer = ReadCollisionDescription(source);
    if (!writer.SaveFile(output)) throw std::runtime_error("cannot write " + output);
    return std::to_string(writer.VertexCount()) + " vertices, " +
           std::to_string(writer.TriangleCount()) + " triangles";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makecollision", Build);
}
