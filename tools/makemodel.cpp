// makemodel <description.json> <model.zor>: writes a model file from a readable description of
// its nodes, materials and meshes (see ModelDescriptionJson.h).
#include "tools/lib/JsonSource.h"
#include "tools/lib/ModelDescriptionJson.h"
#include "tools/lib/StreamWriter.h"

namespace {

std::string Build(const Json::Value& source, const std::string& output) {
    const std::vector<uint8_t> bytes = WriteModel(ReadModelDescription(source));
    if (!SaveBytes(output, bytes)) throw std::runtime_error("cannot write " + output);
    return std::to_string(bytes.size()) + " bytes";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makemodel", Build);
}
