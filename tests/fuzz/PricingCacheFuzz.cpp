// The pricing cache file as the pricing database reads it when it is created: the key byte,
// the type id, the length and the reply text, which is then parsed and merged.
#include "platform/HostFolders.h"
#include "store/DynamicPricingDB.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <fstream>

using game::common::online::services::DynamicPricingDB;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDir folder;
    SetHostSdGameFolder(folder.Path().c_str());
    {
        std::ofstream file(folder.File(DynamicPricingDB::CacheFileName),
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        DynamicPricingDB db;
        std::vector<PriceItem> items;
        db.GetAllItems(items);
        for (const PriceItem& item : items) {
            std::vector<Promotion> running;
            if (!db.GetActivePromotionsForItem(item.id, running)) __builtin_trap();
        }
    }
    EndFuzzInput();
    return 0;
}
