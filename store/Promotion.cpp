/*
 * Reads which items a sale covers and decides from its window whether it is dropped, waiting or
 * running.
 */
#include "store/Promotion.h"

#include "engine/core/IntegerText.h"

#include <string>

namespace {

constexpr std::string_view AllItems = "ALL";

} // namespace

void Promotion::ParseItemsList(std::string_view text) {
    if (text == AllItems) {
        kind = KindAllItems;
        return;
    }
    std::vector<int32_t> ids;
    while (!text.empty()) {
        // For [12][7] the bracket is found at 3, the token [12 gives 12, and [7] is left for the
        // next round.
        const size_t close = text.find(']');
        std::string_view token = text.substr(0, close);
        // The token's first character is its "[".
        if (!token.empty()) token.remove_prefix(1);
        if (std::optional<int32_t> id = ParseInt32(std::string(token).c_str())) ids.push_back(*id);
        if (close == std::string_view::npos) break;
        text.remove_prefix(close + 1);
    }
    itemIds = std::move(ids);
    kind = KindListedItems;
}

bool Promotion::CheckWindow(const PricingDateTime& now) {
    // A sale that expires exactly now is already over; one whose expiration was never given holds
    // -1 fields and is dropped too.
    if (expiration <= now) return false;
    if (expiration <= start) return false;
    if (now >= start) active = true;
    return true;
}
