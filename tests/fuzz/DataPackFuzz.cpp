// A data pack file: its header and offsets at open, every entry's bytes, and the name table.
#include "engine/core/DataPack.h"
#include "engine/core/MemLinkStream.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataPack pack;
    if (pack.Open(WriteFuzzFile(data, size))) {
        std::vector<uint8_t> bytes;
        for (int32_t index = 0; index < pack.GetEntryCount(); ++index) {
            MemLinkStream* entry = pack.OpenEntry(index);
            if (!entry) continue;
            bytes.resize(entry->GetSize());
            entry->Read(bytes.data(), entry->GetSize());
            // A lookup by each name the table holds.
            const PooledString name = pack.GetEntryName(index);
            if (!name.IsEmpty()) pack.OpenEntryByName(name);
        }
        pack.FindEntry(PooledString("texts"));
        pack.Close();
    }
    EndFuzzInput();
    return 0;
}
