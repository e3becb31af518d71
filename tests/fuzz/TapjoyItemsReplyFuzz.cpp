// The offer-wall script's retrieve reply as hostile text: read into items, which all have a
// known type, and the clear reply's mark tested on the same bytes.
#include "online/offerwall/TapjoyItemsReply.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::vector<TapjoyItem>> items = ReadTapjoyItems(text)) {
        for (const TapjoyItem& item : *items)
            if (item.type == TapjoyItem::TypeNone) __builtin_trap();
    }
    IsTapjoyClearConfirmed(text);
    EndFuzzInput();
    return 0;
}
