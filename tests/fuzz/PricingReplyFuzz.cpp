// A pricing service reply as the downloader hands it over: parsed as hostile text, then merged
// into a database that already holds the reply before it.
#include "platform/HostFolders.h"
#include "store/DynamicPricingDB.h"
#include "store/pricing/XmlPricingData.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <algorithm>

using game::common::online::services::DynamicPricingDB;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDir folder;
    SetHostSdGameFolder(folder.Path().c_str());
    static DynamicPricingDB db;
    XmlPricingData reply;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (reply.SetText(text, true)) {
        const std::vector<PriceItem>& items = reply.GetItems();
        if (!std::is_sorted(items.begin(), items.end(), IdBefore)) __builtin_trap();
    }
    EndFuzzInput();
    return 0;
}
