#include "store/pricing/XmlPricingData.h"

#include "engine/core/IntegerText.h"
#include "engine/core/XmlDocument.h"
#include "platform/AndroidLog.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* LogTag = "PRICING";

constexpr int32_t LeastRebate = 0;
constexpr int32_t GreatestRebate = 100;

// The child's text into out; false, out untouched, when there is no such child or it is empty.
bool ReadChildText(const TiXmlElement& parent, const char* name, std::string& out) {
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    if (!text) return false;
    out = text;
    return true;
}

// The child's text as a decimal number into out, which keeps its value when the text is none.
bool ReadChildInt(const TiXmlElement& parent, const char* name, int32_t& out) {
    std::string text;
    if (!ReadChildText(parent, name, text)) return false;
    if (std::optional<int32_t> value = ParseInt32(text.c_str())) out = *value;
    return true;
}

int32_t PriceTypeOf(const std::string& word) {
    if (word == "cash") return PriceItem::Cash;
    if (word == "coin") return PriceItem::Coins;
    return PriceItem::UnknownType;
}

PriceItem ReadItem(const TiXmlElement& element) {
    PriceItem item;
    ReadChildInt(element, "item_id", item.id);
    std::string type;
    ReadChildText(element, "price_type", type);
    item.priceType = PriceTypeOf(type);
    item.priceValue = PricingRecord::Unset;
    ReadChildInt(element, "price_value", item.priceValue);
    item.previousPriceValue = PricingRecord::Unset;
    ReadChildInt(element, "previous_price_value", item.previousPriceValue);
    return item;
}

Promotion ReadPromotion(const TiXmlElement& element) {
    Promotion promotion;
    ReadChildInt(element, "promo_id", promotion.id);
    std::string text;
    ReadChildText(element, "promo_start", text);
    promotion.start.Parse(text);
    text.clear();
    ReadChildText(element, "expiration", text);
    promotion.expiration.Parse(text);
    ReadChildInt(element, "rebate", promotion.rebate);
    // A rebate outside a whole percentage would raise prices or make them negative.
    promotion.rebate = std::clamp(promotion.rebate, LeastRebate, GreatestRebate);
    text.clear();
    ReadChildText(element, "items_list", text);
    promotion.ParseItemsList(text);
    return promotion;
}

bool Refuse(const char* why) {
    __android_log_print(ANDROID_LOG_WARN, LogTag, "pricing reply refused: %s", why);
    return false;
}

} // namespace

bool XmlPricingData::Parse(std::string_view text) {
    XmlDocument document;
    document.Parse(text, "pricing reply");
    const TiXmlElement* root = document.RootElement();
    if (!root) return Refuse("no element");
    // A truncated or malformed reply is refused whole.
    if (document.Error()) return Refuse("not XML");
    if (root->FirstChildElement("error")) return Refuse("error reply");
    int32_t version = PricingRecord::Unset;
    ReadChildInt(*root, "version", version);
    if (version != FormatVersion) return Refuse("unknown version");
    // Present is enough: their texts are not used, so an empty one does not refuse the reply.
    if (!root->FirstChildElement("product_id") || !root->FirstChildElement("product_name"))
        return Refuse("no product");
    const TiXmlElement* promos = root->FirstChildElement("promos");
    const TiXmlElement* entries = root->FirstChildElement("items");
    if (!promos || !entries) return Refuse("no promotions or items");
    for (const TiXmlElement* entry = promos->FirstChildElement(); entry;
         entry = entry->NextSiblingElement())
        AddPromotion(ReadPromotion(*entry));
    for (const TiXmlElement* entry = entries->FirstChildElement(); entry;
         entry = entry->NextSiblingElement())
        AddItem(ReadItem(*entry));
    return true;
}
