/*
 * Checks how paid store results become goods in the game. The host reports a result, which waits
 * until OnItemListReceived runs with an item list and a world in place. The catalogue then grants
 * the goods, records an event and confirms the notification to the host. The tests share the
 * fixture's catalogue, list and pack definitions, and compare the player's goods with the
 * confirmations, popups and events that result.
 */
#include "game/characters/PlayerDef.h"
#include "game/quests/ItemDef.h"
#include "tests/store/StoreTestBed.h"

namespace {
constexpr int32_t CoinsRow = 3;   // "6229"
constexpr int32_t CashRow = 6;    // "6235"
constexpr int32_t HealthRow = 17; // "6247"
constexpr int32_t XpRow = 12;     // "6259"
constexpr int32_t PackRow = 27;   // "6527", kind 9
} // namespace

class DeliveryTest : public StoreTest {
protected:
    DeliveryTest() { MakeWorld(); }

    // The store's list, as the game thread applies it.
    void ApplyList() {
        catalogue.RefreshPrices();
        ConsumableList list;
        auto add = [&](int32_t row, int32_t amount) {
            list[IAPProducts()[row].contentId] = {"t", "", "%sUSD", 0.99f, 0.0f, amount};
        };
        add(CoinsRow, 100000);
        add(CashRow, 35);
        add(HealthRow, 25);
        add(XpRow, 5000);
        add(PackRow, 1);
        // The list is handed over first, and OnItemListReceived then takes it up; its amounts
        // decide what a coin or cash result grants.
        StoreHandOver::Get().PushItemList(std::move(list));
        catalogue.OnItemListReceived();
    }
    // Reports a result as the host would; goods move at the next OnItemListReceived, so a test can
    // line up several.
    void Result(int32_t row, int32_t code, const std::string& notification) {
        OnHostPurchaseResult(IAPProducts()[row].contentId, code, notification);
    }
    ItemDef* AddPack(int32_t row) {
        pack.itemType = ItemDef::TypePack;
        pack.packProductRow = row;
        pack.packCoins = 500;
        pack.packCash = 7;
        // The null entry between the two items must be skipped without keeping the gun from being
        // granted.
        pack.packItems = {&hat, nullptr, &gun};
        // Counted kinds: using them removes no unit.
        hat.itemType = ItemDef::TypeOutfit;
        gun.itemType = ItemDef::TypeWeapon;
        inventory->AddEntry({&pack, 0});
        inventory->AddEntry({&gun, 0});
        return &pack;
    }

    IAPCatalogue catalogue{saves.Path()};
    ItemDef pack, hat, gun;
};

TEST_F(DeliveryTest, CoinsGoIntoTheWalletAndTheEventReportsThem) {
    ApplyList();
    player->level = 4;
    // The event cuts this to 73 rather than rounding it to 74.
    player->health = 73.9f;
    IAPCatalogue::SetLastPurchaseSource(4258);
    Result(CoinsRow, PurchaseResult::Succeeded, "n1");
    catalogue.OnItemListReceived();

    EXPECT_EQ(inventory->GetCoins(), 100000);
    Json::Value data = LastEvent(IAPCatalogue::DeliveryEventType);
    EXPECT_EQ(data["product"].asString(), "com.quorvel.Kestrin.coins0100k");
    EXPECT_EQ(data["coins"].asInt(), 100000);
    EXPECT_FALSE(data.isMember("cash")); // a zero uses its name and is left out
    EXPECT_EQ(data["level"].asInt(), 3629);
    EXPECT_EQ(data["health"].asInt(), 73);
    EXPECT_EQ(data["source"].asInt(), 4258);
    // The given fields are text, with '-' where the product granted nothing of that kind.
    EXPECT_EQ(data["coinsGiven"].asString(), "100000");
    EXPECT_EQ(data["cashGiven"].asString(), "-");
    EXPECT_EQ(data["xpGiven"].asString(), "-");
    EXPECT_EQ(data["healthGiven"].asString(), "-");
    EXPECT_EQ(services.sounds, 1);
    EXPECT_EQ(services.saves, 1);
    EXPECT_EQ(services.popups, std::vector<int32_t>{IAPCatalogue::DeliveredText});
    EXPECT_EQ(host.confirmations, std::vector<std::string>{"n1"});
}

TEST_F(DeliveryTest, EachKindGrantsItsGoods) {
    // One level that the bought experience does not complete.
    PlayerDef def;
    // The level needs 10000 and the purchase brings 5000, so the experience is still 5000 when
    // checked.
    def.levels.levels = {{10000, 0, 0.0f}};
    player->definition = &def;
    ApplyList();
    Result(HealthRow, PurchaseResult::Succeeded, "h");
    Result(XpRow, PurchaseResult::Succeeded, "x");
    Result(CashRow, PurchaseResult::Succeeded, "c");
    catalogue.OnItemListReceived();
    EXPECT_EQ(player->maxHealth, 25.0f);
    EXPECT_EQ(player->experience, 5000); // no bonus doubling
    EXPECT_EQ(inventory->GetCash(), 35);
    // Results are handled in the order they came, so the last event belongs to the cash.
    Json::Value data = LastEvent(IAPCatalogue::DeliveryEventType);
    EXPECT_FALSE(data.isMember("coins"));
    EXPECT_EQ(data["cash"].asInt(), 35);
    EXPECT_EQ(data["cashGiven"].asString(), "35");
    EXPECT_EQ(host.confirmations, (std::vector<std::string>{"h", "x", "c"}));
}

TEST_F(DeliveryTest, AnOwnedPackStillGivesEverything) {
    AddPack(PackRow);
    // One hat is held already, so the pack's hat makes 2, while the gun goes from 0 to 1.
    inventory->AddEntry({&hat, 1});
    EXPECT_FALSE(catalogue.IsPackAvailable(9));
    EXPECT_FALSE(catalogue.IsPackAvailable(8)); // not among the definitions
    ApplyList();
    Result(PackRow, PurchaseResult::Succeeded, "p");
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), 500);
    EXPECT_EQ(inventory->GetCash(), 7);
    EXPECT_EQ(inventory->GetItemCount(&hat), 2);
    EXPECT_EQ(inventory->GetItemCount(&gun), 1);
    EXPECT_EQ(LastEvent(IAPCatalogue::DeliveryEventType)["coinsGiven"].asString(), "500");
    EXPECT_EQ(host.confirmations, std::vector<std::string>{"p"});
}

TEST_F(DeliveryTest, AMissingPackIsAFailureWithoutConfirmation) {
    ApplyList();
    // AddPack was not called, so no definition matches the row: the player sees a failure and the
    // host gets no confirmation.
    Result(PackRow, PurchaseResult::Succeeded, "p");
    catalogue.OnItemListReceived();
    EXPECT_EQ(services.popups, std::vector<int32_t>{IAPCatalogue::FailedText});
    EXPECT_EQ(services.sounds, 0);
    EXPECT_EQ(EventCount(IAPCatalogue::DeliveryEventType), 0u);
    EXPECT_TRUE(host.confirmations.empty());
}

TEST_F(DeliveryTest, UnknownProductsAndFailuresChangeNoGoods) {
    ApplyList();
    OnHostPurchaseResult("9999", PurchaseResult::Succeeded, "u");
    Result(CoinsRow, PurchaseResult::Cancelled, "a");
    Result(CoinsRow, PurchaseResult::Failed, "b");
    Result(CoinsRow, 3, "c");
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), 0);
    EXPECT_EQ(services.popups,
              (std::vector<int32_t>{IAPCatalogue::FailedText, IAPCatalogue::FailedText}));
    EXPECT_TRUE(host.confirmations.empty());
    EXPECT_EQ(services.saves, 0);
    EXPECT_EQ(EventCount(IAPCatalogue::DeliveryEventType), 0u);
}

TEST_F(DeliveryTest, AResultWaitsForTheListAndTheWorld) {
    // No list has been received yet, so the result is kept, neither dropped nor confirmed.
    Result(CoinsRow, PurchaseResult::Succeeded, "early");
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), 0);
    EXPECT_TRUE(host.confirmations.empty());

    world.reset();
    ApplyList();
    EXPECT_TRUE(host.confirmations.empty()); // no world yet
    // The new world lets the waiting result through with its 100000 coins, while the unlisted one
    // stays queued and is still there for TakeResults.
    MakeWorld();
    Result(0, PurchaseResult::Succeeded, "unlisted"); // "6223": no list holds its amount
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), 100000);
    EXPECT_EQ(host.confirmations, std::vector<std::string>{"early"});
    ASSERT_EQ(StoreHandOver::Get().TakeResults().size(), 1u);
}

TEST_F(DeliveryTest, ARepeatedNotificationIsConfirmedNotGivenAgain) {
    ApplyList();
    // The notification decides, not the product: two different ones give 2 x 100000 coins, and the
    // repeat is confirmed again without a grant.
    Result(CoinsRow, PurchaseResult::Succeeded, "same");
    Result(CoinsRow, PurchaseResult::Succeeded, "same");
    Result(CoinsRow, PurchaseResult::Succeeded, "other");
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), 200000);
    EXPECT_EQ(host.confirmations, (std::vector<std::string>{"same", "same", "other"}));
}

TEST_F(DeliveryTest, ARestoredProductIsBoughtOnceWithoutTheHost) {
    ApplyList();
    // The first purchase uses up the restored transaction and gives the coins without asking the
    // host or confirming anything.
    AddRestoredTransaction("6229");
    catalogue.BuyProduct(CoinsRow, 0);
    catalogue.OnItemListReceived();
    EXPECT_TRUE(host.purchases.empty());
    EXPECT_EQ(inventory->GetCoins(), 100000);
    EXPECT_TRUE(host.confirmations.empty());

    // This purchase goes to the host, and the coins stay at 100000 because no result is reported
    // for it.
    catalogue.BuyProduct(CoinsRow, 0);
    catalogue.OnItemListReceived();
    EXPECT_EQ(host.purchases, std::vector<std::string>{"6229"});
    EXPECT_EQ(inventory->GetCoins(), 100000);
}
