// A layout file: parsed, every word of every record read from both copies, then restored.
#include "gui/InterfaceLevel.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<MemoryStream> stream = FuzzStream(data, size, "fuzz.level");
    stream->Open();
    InterfaceLevel level;
    level.Parse(*stream);
    int32_t sum = 0;
    for (int32_t record = -1; record <= level.GetRecordCount(); ++record) {
        for (int32_t word = -1; word <= level.GetRecordSize(record); ++word)
            sum += level.GetWord(record, word) + level.GetPristineWord(record, word);
    }
    level.RestoreAll();
    EndFuzzInput();
    return sum == 0x7FFFFFFF ? 1 : 0;
}
