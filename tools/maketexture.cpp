// maketexture <description.json> <texture file>: writes a DDS, ATC or PVR texture file from a
// readable description of its size, format and a colour per level (see TextureDescription.h).
#include "tools/lib/JsonSource.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TextureDescription.h"

namespace {

std::string Build(const Json::Value& source, const std::string& output) {
    const std::vector<uint8_t> bytes = CompileTextureDescription(source);
    if (!SaveBytes(output, bytes)) throw std::runtime_error("cannot write " + output);
    return std::to_string(bytes.size()) + " bytes";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "maketexture", Build);
}
