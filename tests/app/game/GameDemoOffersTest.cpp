// The offers of the online services on the demo level, reached over HTTP as a device reaches
// them: the pricing service prices the shop's tonic and rounds by the level's pricing ids (with
// the paths and the period of the game data's settings file), and the offer wall's award is
// collected at the gameplay state's check and credited as cash.
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/Menu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "online/offerwall/OfferWallSettings.h"
#include "platform/HostFolders.h"
#include "store/pricing/PricingServer.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PricingReplyText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int32_t TonicPricingId = 3;
constexpr int32_t RoundsPricingId = 4;
constexpr int32_t TonicPrice = 15;
constexpr int32_t SaleRebate = 20;
constexpr int32_t TonicSalePrice = 12;
constexpr int32_t AwardStars = 50;
// The settings file's polling period in 40 ms frames.
constexpr int PollFrames = 60000 / 40;
// Frames to wait for an answer of the server's thread, a millisecond apart.
constexpr int AnswerFrames = 5000;
constexpr int Connections = 8;
// The sale page's text list, one of its texts, and the box of its shop button.
constexpr int32_t SaleTextList = 108, FirstSaleText = 2129, LastSaleText = 2135;
constexpr int32_t ShopButtonBox = 115;
// The sale runs over every time the test clock can show.
const char* const SaleStart = "1970-01-01 00:00:00";

class GameDemoOffersTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        SetHostSdGameFolder(sd.Path().c_str());
        SetPricingHostOverride(server.HostSetting());
        SetOfferWallHost(server.HostSetting());
        for (int i = 0; i < Connections; ++i)
            server.Queue([this](LoopbackConnection& connection, LoopbackHttpServer& s) {
                connection.Send(Answer(s.Capture(connection)));
                connection.WaitForClose();
            });
    }
    void TearDown() override {
        DemoGameTest::TearDown();
        server.Stop();
        SetOfferWallHost({});
        SetPricingHostOverride({});
        SetHostSdGameFolder(nullptr);
    }

    // The services' answers by the request line.
    std::string Answer(const std::string& request) {
        const std::string line = request.substr(0, request.find("\r\n"));
        std::string body;
        if (line.find("/ope/tapjoy.php") == std::string::npos) {
            std::vector<ReplyPromotion> sales;
            if (saleOn)
                sales.push_back({1, SaleStart, "2099-12-31 23:59:59", SaleRebate,
                                 "[" + std::to_string(TonicPricingId) + "]"});
            body = PricingReplyText({{TonicPricingId, "coin", TonicPrice, TonicPrice},
                                     {RoundsPricingId, "coin", 10, 10}},
                                    sales);
        } else if (line.find("action=retrieveitems") != std::string::npos) {
            body = awardWaiting ? R"({"items":[{"type":"stars","id":"9","amount":")" +
                                      std::to_string(AwardStars) + R"("}]})"
                                : std::string(R"({"items":[]})");
        } else if (line.find("action=clearItems") != std::string::npos &&
                   line.find("items=9") != std::string::npos) {
            awardWaiting = false;
            body = R"({"msg":"OK","items":"9"})";
        } else {
            body = R"({"msg":"NO","items":""})";
        }
        return LoopbackHttpServer::Response(200, "OK", body);
    }

    // Frames until done() holds, a millisecond apart for the server's thread; false when it
    // never did.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < AnswerFrames; ++frame) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int RequestsWith(const std::string& text) const {
        int count = 0;
        for (const std::string& request : server.Requests())
            if (request.substr(0, request.find("\r\n")).find(text) != std::string::npos) ++count;
        return count;
    }

    UtcZone utc;
    TempDir sd;
    LoopbackHttpServer server;
    std::atomic<bool> saleOn{false};
    std::atomic<bool> awardWaiting{false};
};

TEST_F(GameDemoOffersTest, TheServicesSalePricesTheShopsTonicUntilItIsWithdrawn) {
    saleOn = true;
    ASSERT_GT(RunToPlay(), 0);
    Inventory* inventory = Inventory::GetInstance();
    ItemDef* tonic = inventory->FindPricedItem(TonicPricingId);
    ItemDef* rounds = inventory->FindPricedItem(RoundsPricingId);
    ASSERT_NE(tonic, nullptr) << "the level's tonic has its pricing id";
    ASSERT_NE(rounds, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return tonic->coinPrice == TonicSalePrice; }))
        << "the first step of play asks the service; its sale prices the tonic";
    EXPECT_FLOAT_EQ(tonic->discount, float(SaleRebate));
    EXPECT_EQ(rounds->coinPrice, 10);
    EXPECT_EQ(RequestsWith("GET /pricing/prices.php?product_id=7&v=1 "), 1)
        << "the settings file's path, query and version";
    Popup* popup = Popup::GetInstance();
    EXPECT_TRUE(popup->IsVisible() && popup->GetKind() == Popup::KindPromotion)
        << "a sale from the service is announced";

    // The service withdraws the sale; the game hears of it at its next poll, a period later.
    saleOn = false;
    for (int frame = 0; frame < PollFrames - 100; ++frame) Frame();
    EXPECT_EQ(tonic->coinPrice, TonicSalePrice) << "no poll before the period";
    ASSERT_TRUE(FramesUntil([&] { return tonic->coinPrice == TonicPrice; }));
    EXPECT_EQ(tonic->discount, 0.0f);
    EXPECT_EQ(RequestsWith("/pricing/prices.php"), 2);
}

TEST_F(GameDemoOffersTest, TheSalesPageSaysSoAndItsShopButtonOpensTheWeaponsShelf) {
    saleOn = true;
    ASSERT_GT(RunToPlay(), 0);
    Popup* popup = Popup::GetInstance();
    ASSERT_TRUE(FramesUntil([&] { return popup->IsVisible(); }));
    ASSERT_EQ(popup->GetKind(), Popup::KindPromotion);
    const GuiPage* page = popup->GetPage();
    const auto* list = dynamic_cast<const GuiList*>(page->GetElement(SaleTextList));
    ASSERT_TRUE(list && !list->GetDisplay().empty());
    const auto* text = dynamic_cast<const GuiTextBox*>(list->GetDisplay()[0]);
    ASSERT_TRUE(text && text->GetText());
    bool aSaleText = false;
    for (int32_t id = FirstSaleText; id <= LastSaleText; ++id)
        aSaleText = aSaleText || std::string(text->GetText()) == Menu::Text(id);
    EXPECT_TRUE(aSaleText) << text->GetText();

    for (int i = 0; i < 10; ++i) Frame(); // the page slides in
    const GuiElement* shop = page->GetElement(ShopButtonBox);
    ASSERT_TRUE(shop && shop->IsVisible()) << "over the game, the page offers the shop";
    Tap(int(shop->GetX() + shop->GetContentWidth() / 2), int(shop->GetY() + shop->GetHeight() / 2));
    for (int i = 0; i < 3; ++i) Frame(); // the menu stack serves the push
    EXPECT_FALSE(popup->IsVisible());
    const auto* inventory = InterfaceManager::GetInstance()->Find<InventoryMenu>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), InventoryMenu::Id);
    EXPECT_EQ(inventory->GetTab(), InventoryMenu::WeaponsTab);
}

TEST_F(GameDemoOffersTest, TheWallsAwardIsCollectedAtTheChecksAndCreditedOnce) {
    awardWaiting = true;
    ASSERT_GT(RunToPlay(), 0);
    Inventory* inventory = Inventory::GetInstance();
    const int32_t cashBefore = inventory->GetCash();
    ASSERT_TRUE(FramesUntil([&] { return inventory->GetCash() == cashBefore + AwardStars; }))
        << "the gameplay state's check collects the award";
    EXPECT_EQ(RequestsWith("action=clearItems"), 1);
    Popup* popup = Popup::GetInstance();
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->GetText().rfind("50 ", 0), 0u) << popup->GetText();

    // A restored context checks again: the wall has nothing left, and nothing more is credited.
    game->OnContextRestored();
    ASSERT_TRUE(FramesUntil([&] { return RequestsWith("action=retrieveitems") == 2; }));
    for (int frame = 0; frame < 50; ++frame) Frame();
    EXPECT_EQ(inventory->GetCash(), cashBefore + AwardStars);
    EXPECT_EQ(RequestsWith("action=clearItems"), 1);
}

} // namespace
