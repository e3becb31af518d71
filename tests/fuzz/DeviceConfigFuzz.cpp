// "AndroidDevConfig.bin": the slots of the device file and the quirks that its names select.
#include "app/android/DeviceConfigTable.h"
#include "app/android/DeviceQuirks.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceConfigTable table;
    table.ReadFile(WriteFuzzFile(data, size).c_str());
    for (int32_t slot = 0; slot < DeviceConfigTable::SlotCount; ++slot) {
        // Every slot is a terminated text of at most SlotSize - 1 bytes.
        if (const char* text = table.GetSlot(slot)) {
            if (strnlen(text, DeviceConfigTable::SlotSize) == DeviceConfigTable::SlotSize)
                __builtin_trap();
        }
    }
    DeviceQuirks::Apply(table, "", "", false);
    DeviceQuirks::Clear();
    EndFuzzInput();
    return 0;
}
