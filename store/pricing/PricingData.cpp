/*
 * Takes a reply from raw text to the database: the subclass's Parse fills the lists, then Finish
 * sorts them and hands them over.
 */
#include "store/pricing/PricingData.h"

#include "store/DynamicPricingDB.h"
#include "store/pricing/XmlPricingData.h"

#include <algorithm>

using game::common::online::services::DynamicPricingDB;

bool PricingData::SetText(std::string newText, bool newFromServer) {
    text = std::move(newText);
    fromServer = newFromServer;
    items.clear();
    promotions.clear();
    // On failure the new text and flag stay stored, but the database is not touched.
    if (!Parse(text)) return false;
    Finish();
    return true;
}

void PricingData::AddPromotion(Promotion promotion) {
    // The window is checked once, on adding; a promotion that has not started yet is not kept for
    // later.
    if (promotion.CheckWindow(PricingDateTime::Now())) promotions.push_back(std::move(promotion));
}

void PricingData::Finish() {
    std::sort(items.begin(), items.end(), IdBefore);
    std::sort(promotions.begin(), promotions.end(), IdBefore);
    if (DynamicPricingDB* database = DynamicPricingDB::GetInstance())
        database->ApplyPriceData(*this);
}

std::unique_ptr<PricingData> CreatePricingData(int32_t typeId) {
    if (typeId == PricingData::XmlTypeId) return std::make_unique<XmlPricingData>();
    return nullptr;
}
