#pragma once
// Builds the pricing service's XML reply from a few records, for tests of the pricing database
// and of its users. Version 1 with a product; dates in "YYYY-MM-DD hh:mm:ss".
#include <cstdint>
#include <string>
#include <vector>

struct ReplyItem {
    int32_t id;
    std::string priceType;
    int32_t price;
    int32_t previous;
};

struct ReplyPromotion {
    int32_t id;
    std::string start;
    std::string expiration;
    int32_t rebate;
    // "ALL" or "[id][id]...".
    std::string items;
};

std::string PricingReplyText(const std::vector<ReplyItem>& items,
                             const std::vector<ReplyPromotion>& promotions = {});

// Sets TZ to UTC for the lifetime of the object, so dates read in UTC.
class UtcZone {
public:
    UtcZone();
    ~UtcZone();
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

private:
    std::string previous;
    bool hadPrevious = false;
};
