// A localised text used as a printf format: the first byte picks the arguments a caller
// supplies, the rest is the format. An accepted format must format without reading an
// argument that was not given (AddressSanitizer sees such a read).
#include "engine/core/CheckedFormat.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* Text = "Sword";
constexpr int Number = 12345;
constexpr double Real = 2.5;

bool Format(std::string& out, uint8_t caller, const char* format) {
    switch (caller % 8) {
    case 0:
        return CheckedFormat(out, format, "");
    case 1:
        return CheckedFormat(out, format, "s", Text);
    case 2:
        return CheckedFormat(out, format, "d", Number);
    case 3:
        return CheckedFormat(out, format, "ds", Number, Text);
    case 4:
        return CheckedFormat(out, format, "sd", Text, Number);
    case 5:
        return CheckedFormat(out, format, "ss", Text, Text);
    case 6:
        return CheckedFormat(out, format, "f", Real);
    default:
        return CheckedFormat(out, format, "ui", 7u, Number);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string format = FuzzText(data + 1, size - 1);
    std::string out;
    const bool formatted = Format(out, data[0], format.c_str());
    // A refused format leaves nothing behind.
    if (!formatted && !out.empty()) abort();
    EndFuzzInput();
    return 0;
}
