// makesnx <music.json> <output.snx>: compiles a readable description of interactive music,
// tones per segment, into a native music file (tools/lib/SnxDescriptionJson.h).
#include "tools/lib/JsonSource.h"
#include "tools/lib/SnxDescriptionJson.h"

#include <fstream>
#include <stdexcept>

int main(int argc, char** argv) {
    return RunJsonSourceTool(
        argc, argv, "makesnx", [](const Json::Value& source, const std::string& output) {
            const SnxDescription music = ReadSnxDescription(source);
            const std::vector<uint8_t> bytes = BuildSnx(music);
            std::ofstream out(output, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + output);
            return std::to_string(music.tones.size()) + " segments, " +
                   std::to_string(music.states.size()) + " states";
        });
}
