// A purchase the host reports during play: the gameplay state's step takes it from the store's
// hand-over, delivers the goods and plays the purchase sound.
#include "app/android/AndroidBillingBackend.h"
#include "game/quests/Inventory.h"
#include "sound/SoundManager.h"
#include "store/IAPCatalogue.h"
#include "store/IAPProductTable.h"
#include "store/StoreHandOver.h"
#include "store/StoreServices.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int32_t CoinsRow = 3; // a coins product

class GamePurchaseSoundTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would go on with a level that may not have started.
        if (HasFatalFailure()) return;
        ASSERT_NE(SoundManager::GetInstance(), nullptr);
        played.emplace(*SoundManager::GetInstance());
    }
    void TearDown() override {
        // The recorder was built on the running SoundManager, so it is dropped before the base
        // fixture takes the game down.
        played.reset();
        DemoGameplayTest::TearDown();
    }
    int32_t BuySounds() const {
        return int32_t(std::count(played->Labels().begin(), played->Labels().end(),
                                  std::string(StoreServices::BuySound)));
    }

    // Optional because it needs the SoundManager, which is looked up only after the base SetUp has
    // run.
    std::optional<PlayedSounds> played;
};

TEST_F(GamePurchaseSoundTest, ADeliveredPurchaseSoundsAndAFailedOneDoesNot) {
    IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
    ASSERT_NE(catalogue, nullptr);
    catalogue->RefreshPrices();
    const std::string product = IAPProducts()[CoinsRow].contentId;
    ConsumableList list;
    list[product] = {"t", "", "%sUSD", 0.99f, 0.0f, 1000};
    StoreHandOver::Get().PushItemList(std::move(list));
    Frame();
    Inventory* inventory = Inventory::GetInstance();
    const int32_t coins = inventory->GetCoins();
    // Drops whatever sounded during the start and the price list's frame, so that BuySounds counts
    // from zero.
    played->Clear();

    // The failed result goes first: it must leave the coins alone, so the one baseline in coins
    // also serves the purchase that succeeds.
    OnHostPurchaseResult(product, PurchaseResult::Failed, "n0");
    Frame();
    EXPECT_EQ(BuySounds(), 0);
    EXPECT_EQ(inventory->GetCoins(), coins);

    OnHostPurchaseResult(product, PurchaseResult::Succeeded, "n1");
    Frame();
    EXPECT_EQ(BuySounds(), 1);
    EXPECT_GT(inventory->GetCoins(), coins);
}

} // namespace
