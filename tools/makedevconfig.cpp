// makedevconfig <device.json> <AndroidDevConfig.bin>: writes the device properties file that
// the host leaves in the application folder.
//
//   { "manufacturer": "Tarnwick", "model": "Desktop host", "graphicsChip": "Mesa",
//     "slots": {"0": "..."} }
//
// The game reads slots 8 (manufacturer), 9 (model) and 29 (graphics chip); "slots" fills any
// of the 30 by number. Values hold at most 99 characters and no line break.
#include "app/android/DeviceConfigTable.h"
#include "tools/lib/DeviceConfigWriter.h"
#include "tools/lib/JsonSource.h"

#include <stdexcept>

namespace {

void SetSlot(DeviceConfigWriter& writer, int32_t slot, const Json::Value& value,
             const std::string& where) {
    const std::string text = JsonText(value, where);
    if (text.size() >= DeviceConfigTable::SlotSize)
        throw std::runtime_error(where + ": longer than " +
                                 std::to_string(DeviceConfigTable::SlotSize - 1) + " characters");
    if (text.find_first_of("\r\n") != std::string::npos)
        throw std::runtime_error(where + ": a value is one line");
    writer.Set(slot, text);
}

std::string Build(const Json::Value& source, const std::string& output) {
    DeviceConfigWriter writer;
    const struct {
        const char* key;
        int32_t slot;
    } named[] = {{"manufacturer", DeviceConfigTable::ManufacturerSlot},
                 {"model", DeviceConfigTable::ModelSlot},
                 {"graphicsChip", DeviceConfigTable::GraphicsChipSlot}};
    for (const std::string& key : source.getMemberNames()) {
        bool known = key == "slots";
        for (const auto& n : named) known = known || key == n.key;
        if (!known) throw std::runtime_error("unknown key \"" + key + "\"");
    }
    const Json::Value& slots = source["slots"];
    if (!slots.isNull() && !slots.isObject())
        throw std::runtime_error("slots: an object of slot numbers was expected");
    for (const std::string& key : slots.getMemberNames()) {
        const std::string where = "slots." + key;
        const int32_t slot = JsonKeyInt(key, where, 0, DeviceConfigTable::SlotCount - 1);
        SetSlot(writer, slot, slots[key], where);
    }
    for (const auto& n : named)
        if (!source[n.key].isNull()) SetSlot(writer, n.slot, source[n.key], n.key);
    if (!writer.SaveFile(output)) throw std::runtime_error("cannot write " + output);
    return "30 slots";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "makedevconfig", Build);
}
