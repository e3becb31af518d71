/*
 * A test derives from the fixture, whose constructor installs the game folder and the application
 * and whose destructor withdraws them. Records come from the Make functions, go into a RecordsData
 * and are applied by Deliver, where the overridden Parse supplies them in place of reading the
 * text. A ChangeRecorder listening to the database keeps the resulting events for the test to
 * inspect.
 */
#pragma once
// What the pricing tests share: dates in UTC from a replaceable clock, an SD game folder of
// their own (where the cache file goes), the application's step time, and a reply object that
// hands over records as given, without the parser's window check.
#include "engine/core/System.h"
#include "platform/HostFolders.h"
#include "store/DynamicPricingDB.h"
#include "store/pricing/PricingData.h"
#include "tests/support/PricingReplyText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using game::common::online::services::DynamicPricingDataChangedEvent;
using game::common::online::services::DynamicPricingDB;

// 2030-06-15 12:00:00 UTC.
constexpr int64_t NoonSeconds = 1907755200;
constexpr uint32_t SaleTimerMs = 5000;

class RecordsData : public PricingData {
public:
    RecordsData(std::vector<PriceItem> items, std::vector<Promotion> promotions)
        : PricingData(XmlTypeId), givenItems(std::move(items)),
          givenPromotions(std::move(promotions)) {}

    // Applies the records; the text is what the cache file gets.
    void Deliver(bool fromServer = true, std::string text = "records") {
        SetText(std::move(text), fromServer);
    }

protected:
    // The text is ignored and success is reported, so a text such as "records" that is no XML
    // still passes. The given lists are copied, not moved, so one object can deliver the same
    // records again.
    bool Parse(std::string_view) override {
        items = givenItems;
        promotions = givenPromotions;
        return true;
    }

private:
    std::vector<PriceItem> givenItems;
    std::vector<Promotion> givenPromotions;
};

inline PriceItem MakeItem(int32_t id, int32_t price, int32_t type = PriceItem::Coins) {
    PriceItem item;
    item.id = id;
    item.priceType = type;
    item.priceValue = price;
    item.previousPriceValue = price;
    return item;
}

inline PricingDateTime At(const char* text) {
    PricingDateTime time;
    time.Parse(text);
    return time;
}

// An empty id list means a promotion on all items and leaves itemIds empty; {7, 9} makes a
// listed-items promotion with those two ids. The active flag is stored as given and is not worked
// out from the dates.
inline Promotion MakePromotion(int32_t id, int32_t rebate, std::vector<int32_t> itemIds,
                               const char* start, const char* expiration, bool active) {
    Promotion promotion;
    promotion.id = id;
    promotion.rebate = rebate;
    if (itemIds.empty()) {
        promotion.kind = Promotion::KindAllItems;
    } else {
        promotion.kind = Promotion::KindListedItems;
        promotion.itemIds = std::move(itemIds);
    }
    promotion.start = At(start);
    promotion.expiration = At(expiration);
    promotion.active = active;
    return promotion;
}

// Every event the database sends, in order.
struct ChangeRecorder {
    void Listen(DynamicPricingDB& db) {
        db.AddListener(DynamicPricingDB::PricesAvailable,
                       std::make_shared<EventListener>(this, [this](game::common::EventPtr e) {
                           events.push_back(
                               std::dynamic_pointer_cast<DynamicPricingDataChangedEvent>(e));
                       }));
    }
    // Needs at least one recorded event, since back() on an empty vector is undefined.
    const DynamicPricingDataChangedEvent& Last() const { return *events.back(); }

    std::vector<std::shared_ptr<DynamicPricingDataChangedEvent>> events;
};

class PricingTest : public ::testing::Test {
protected:
    PricingTest() {
        SetHostSdGameFolder(sd.Path().c_str());
        System::SetApplication(&application, "PricingTest");
        application.SetStepTime(SaleTimerMs);
    }
    // This body runs before the members are destroyed, so both global settings are withdrawn while
    // the folder and the application still exist.
    ~PricingTest() override {
        System::SetApplication(nullptr, nullptr);
        SetHostSdGameFolder(nullptr);
    }

    std::string CachePath() const { return sd.File(DynamicPricingDB::CacheFileName); }

    UtcZone utc;
    TestClock clock{NoonSeconds};
    TempDir sd;
    TestApplication application;
};
