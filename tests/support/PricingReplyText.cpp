/*
 * Joins records into one XML string, promotions before items, and switches the process's time zone
 * for a scope. UtcZone saves TZ when built and puts it back when destroyed, so nested instances
 * must end in reverse order.
 */
#include "tests/support/PricingReplyText.h"

#include <cstdlib>
#include <ctime>

namespace {

// The text goes in unescaped, so markup characters in a record would change the structure of the
// XML.
std::string Element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + text + "</" + name + ">";
}

} // namespace

std::string PricingReplyText(const std::vector<ReplyItem>& items,
                             const std::vector<ReplyPromotion>& promotions) {
    std::string text = "<pricing>" + Element("version", "1") + Element("product_id", "7") +
                       Element("product_name", "game") + "<promos>";
    for (const ReplyPromotion& p : promotions)
        text += "<promo>" + Element("promo_id", std::to_string(p.id)) +
                Element("promo_start", p.start) + Element("expiration", p.expiration) +
                Element("rebate", std::to_string(p.rebate)) + Element("items_list", p.items) +
                "</promo>";
    // Both list elements are written even when there are no records.
    text += "</promos><items>";
    for (const ReplyItem& item : items)
        text += "<item>" + Element("item_id", std::to_string(item.id)) +
                Element("price_type", item.priceType) +
                Element("price_value", std::to_string(item.price)) +
                Element("previous_price_value", std::to_string(item.previous)) + "</item>";
    return text + "</items></pricing>";
}

UtcZone::UtcZone() {
    if (const char* zone = std::getenv("TZ")) {
        // Copied, as the setenv below may invalidate the pointer from getenv.
        previous = zone;
        // Tells an empty TZ from an unset one, since previous is empty in both cases.
        hadPrevious = true;
    }
    setenv("TZ", "UTC", 1);
    // localtime_r need not reread TZ by itself, so tzset applies the change.
    tzset();
}

UtcZone::~UtcZone() {
    if (hadPrevious)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
