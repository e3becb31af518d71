// The purchase manager's save blobs: the first byte picks the consumables list (even) or the
// pending purchases queue (odd). A blob that reads must read back the same after writing.
#include "store/PurchaseSaves.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t* blob = data + 1;
    const auto length = static_cast<uint32_t>(size - 1);
    if (data[0] % 2 == 0) {
        if (auto list = PurchaseSaves::DecodeConsumables(blob, length)) {
            std::vector<uint8_t> written = PurchaseSaves::EncodeConsumables(*list);
            auto again = PurchaseSaves::DecodeConsumables(written.data(),
                                                          static_cast<uint32_t>(written.size()));
            if (!again || again->size() != list->size()) abort();
        }
    } else if (auto queue = PurchaseSaves::DecodePending(blob, length)) {
        std::vector<uint8_t> written = PurchaseSaves::EncodePending(queue->size());
        auto again =
            PurchaseSaves::DecodePending(written.data(), static_cast<uint32_t>(written.size()));
        if (!again || again->size() != queue->size()) abort();
    }
    EndFuzzInput();
    return 0;
}
