#pragma once
// The pricing service's XML reply: a root whose children give the version, the product, the
// promotions ("promos") and the price items ("items"), every value as an element's text.
#include "store/pricing/PricingData.h"

class XmlPricingData : public PricingData {
public:
    // The only version of the reply format.
    static constexpr int32_t FormatVersion = 1;

    XmlPricingData() : PricingData(XmlTypeId) {}

protected:
    // False (logged) for text that is no XML, an error reply, another version, or a reply that
    // lacks the product, the promotions or the items; a reply is taken whole or not at all.
    bool Parse(std::string_view text) override;
};
