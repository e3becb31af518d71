#pragma once
// One parsed pricing reply: its price items and promotions, the raw text (what the cache keeps),
// its kind and whether it came from the server. Once parsed, it sorts its lists and hands
// itself to the pricing database.
#include "store/PriceItem.h"
#include "store/Promotion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PricingData {
public:
    // The XML reply, the only kind.
    static constexpr int32_t XmlTypeId = 1;

    explicit PricingData(int32_t typeId) : typeId(typeId) {}
    virtual ~PricingData() = default;
    PricingData(const PricingData&) = delete;
    PricingData& operator=(const PricingData&) = delete;

    // Stores the text and the flag and parses the text; on success sorts both lists by id and
    // applies them to the pricing database, if one exists. False when the text did not parse.
    bool SetText(std::string text, bool fromServer);

    const std::string& GetText() const { return text; }
    int32_t GetTypeId() const { return typeId; }
    bool IsFromServer() const { return fromServer; }
    const std::vector<PriceItem>& GetItems() const { return items; }
    const std::vector<Promotion>& GetPromotions() const { return promotions; }

    void AddItem(const PriceItem& item) { items.push_back(item); }
    // Keeps the promotion only when its window passes the check at the current local time.
    void AddPromotion(Promotion promotion);

protected:
    virtual bool Parse(std::string_view text) = 0;

    std::vector<PriceItem> items;
    std::vector<Promotion> promotions;

private:
    void Finish();

    std::string text;
    int32_t typeId;
    bool fromServer = false;
};

// A new reply object of the kind, or null for a type id of no kind.
std::unique_ptr<PricingData> CreatePricingData(int32_t typeId);
