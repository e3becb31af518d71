// The texts pack: its header, the page records of one language and the id table; then every
// text of the table by index and by name.
#include "engine/core/Memory.h"
#include "engine/core/TextTable.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextTable table(true);
    table.SetPackName(PooledString(WriteFuzzFile(data, size).c_str()));
    // The language varies with the input, so that each one's pages are read.
    if (table.Load(static_cast<int>(size % TextTable::LanguageCount))) {
        const int slots = table.GetPageCount() * static_cast<int>(TextTable::MaxTextsPerPage);
        for (int index = 0; index < slots; ++index) {
            if (table.GetText(index)) MemFree(table.CopyText(index));
        }
        for (int i = 0; i < table.GetTextCount(); ++i) table.GetTextByName(table.GetIdName(i));
    }
    EndFuzzInput();
    return 0;
}
