// makeanim <description.json> <animation.anim>: writes an animation file from a readable
// description of its node tracks and texture layers (see AnimationDescriptionJson.h).
#include "tools/lib/AnimationDescriptionJson.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/StreamWriter.h"

namespace {

std::string Build(const Json::Value& source, const std::string& output) {
    const std::vector<uint8_t> bytes = WriteAnimation(ReadAnimationDescription(source));
    if (!SaveBytes(output, bytes)) throw std::runtime_error("cannot write " + output);
    return std::to_string(bytes.size()) + " bytes";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makeanim", Build);
}
