/*
 * Checks the facts installed for the inventory menu with no level running: the tracking event for
 * a viewed offer, and the neutral answers when there is no world or store. Events are read back as
 * JSON from the tracker's queue, so nothing has to be sent.
 */
#include "app/game/InventoryShelfHooks.h"
#include "app/game/GameMenuServices.h"
#include "gui/menus/InventoryMenu.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "store/IAPProductTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <string>
#include <vector>

namespace {

class InventoryShelfHooksTest : public ::testing::Test {
protected:
    InventoryShelfHooksTest() {
        // Names the event's values by position: the first value given becomes "product" and the
        // second "source".
        tracking.ParseEventParameters("19466;product;source");
        InstallInventoryShelfFacts();
    }
    ~InventoryShelfHooksTest() override { RemoveInventoryShelfFacts(); }

    // Keeps the data part of type 19466 events only, in queue order, so other queued events don't
    // upset the count.
    std::vector<Json::Value> Events() const {
        std::vector<Json::Value> data;
        for (const std::string& text : tracking.GetQueuedEvents()) {
            Json::Value root;
            Json::Reader().parse(text, root);
            if (root["type"].asInt() == 19466) data.push_back(root["data"]);
        }
        return data;
    }

    // Declared first, so the path is set before the tracker is built and cleared only after it is
    // destroyed.
    struct SaveFolder : TempDir {
        SaveFolder() { SetApplicationPath(Path()); }
        ~SaveFolder() { SetApplicationPath(""); }
    } saves;
    TestClock clock{100000};
    mutable tralo::TrackingManager tracking{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};
};

TEST_F(InventoryShelfHooksTest, AViewedOfferNamesItsProductThenTheMenu) {
    InventoryShelfFacts& facts = InventoryMenu::Facts();
    facts.TrackOfferViewed(0);
    // A row outside the product table has no id text: the menu's code takes the first name.
    for (int32_t row : {-1, IAPProductCount, 1 << 30}) facts.TrackOfferViewed(row);
    const std::vector<Json::Value> events = Events();
    // One event for row 0 plus one for each of the three rows outside the table.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["product"].asString(), IAPProducts()[0].contentId);
    EXPECT_EQ(events[0]["source"].asInt(), 4258);
    for (size_t i = 1; i < events.size(); ++i) {
        // With no id text, 4258 is the first value and lands under "product", which leaves no
        // "source".
        EXPECT_EQ(events[i]["product"].asInt(), 4258) << i;
        EXPECT_FALSE(events[i].isMember("source")) << i;
    }
}

TEST_F(InventoryShelfHooksTest, WithoutAWorldOrStoreTheShelvesSeeANewPlayer) {
    const InventoryShelfFacts& facts = InventoryMenu::Facts();
    // The player's level and the free-cash offer come from the menus' own services.
    const GameMenuServices services;
    EXPECT_EQ(services.GetPlayerLevel(), 0);
    EXPECT_TRUE(facts.IsHealthFull());
    EXPECT_EQ(facts.GetHorse(), nullptr);
    EXPECT_EQ(facts.GetWeaponSlotCount(), 0);
    EXPECT_EQ(facts.GetCurrentSlot(), -1);
    EXPECT_FALSE(services.IsFreeCashReady());
    // IAPProductCount is the first row past the table's end.
    for (int32_t row : {-1, IAPProductCount, 1 << 30}) {
        EXPECT_EQ(facts.GetProductAmount(row), 0) << row;
        EXPECT_EQ(facts.GetProduct(row), nullptr) << row;
        EXPECT_FALSE(facts.IsPackAvailable(row)) << row;
    }
    EXPECT_EQ(facts.GetOutfitPart(-1), -1);
}

} // namespace
