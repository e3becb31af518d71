// A key-value table block (a save file after unscrambling): every value type and nested
// tables. A block that reads whole must read back whole after the table writes it.
#include "engine/core/KeyValueTable.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyValueTable table("fuzz");
    auto stream = FuzzStream(data, size, "fuzz");
    if (table.Read(*stream) == 1) {
        MemoryStream written;
        table.Write(written);
        written.Seek(0);
        KeyValueTable again("again");
        if (again.Read(written) != 1 || again.GetEntryCount() != table.GetEntryCount()) abort();
    }
    EndFuzzInput();
    return 0;
}
