// The product store over the built level, its item list delivered by the store: the HUD's first
// tab button opens it on the coins page, whose cards come from the interface pack's card page,
// each with its kind's icon from the first menu sheet, its title and amount (drawn inside the
// clip of the card's list, at the card's place) and its buy button for its product.
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "gui/menus/ProductStoreMenu.h"
#include "store/IAPCatalogue.h"
#include "store/IAPProductTable.h"
#include "store/StoreHandOver.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The first tab button's point in HUD units, and the first menu sheet's coins icons.
constexpr int TabButtonX = 150, TabButtonY = 48;
constexpr int32_t FirstMenuSheetEntry = 2;
constexpr int32_t FirstCoinsIcon = 232, CoinsProducts = 6;
constexpr int32_t ProductList = 8;
// The size of a card's list of its title and amount (the interface pack's card).
constexpr float CardTextsWidth = 170, CardTextsHeight = 90;

class GameDemoProductStoreTest : public DemoGameplayTest {
protected:
    // The store's item list delivered, every product available, and the store opened by the
    // HUD's first tab button.
    void OpenTheStore() {
        IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
        ASSERT_NE(catalogue, nullptr);
        catalogue->RefreshPrices();
        ConsumableList items;
        for (const IAPProduct& product : IAPProducts())
            items[product.contentId] = {"t", "", "%sUSD", 0.99f, 0.0f, 500};
        StoreHandOver::Get().PushItemList(std::move(items));
        Frame();
        Tap(TabButtonX, TabButtonY);
        Frame(); // the step after the finger came up reads the release
        ASSERT_TRUE(gameplay->IsStoreOpen());
    }
};

TEST_F(GameDemoProductStoreTest, TheCoinsPageShowsACardForEachCoinsProduct) {
    ASSERT_NO_FATAL_FAILURE(OpenTheStore());
    auto* store = InterfaceManager::GetInstance()->Find<ProductStoreMenu>();
    ASSERT_EQ(store->GetCurrentKind(), IAPProduct::Coins);
    const auto* list = dynamic_cast<const GuiList*>(store->GetElement(ProductList));
    ASSERT_NE(list, nullptr);

    std::set<int32_t> icons, rows;
    for (GuiElement* cell : list->GetDisplay()) {
        const auto* card = dynamic_cast<const GuiPage*>(cell);
        const auto* icon =
            card ? dynamic_cast<const GuiSprite*>(card->GetElement(ProductStoreMenu::CardIcon))
                 : nullptr;
        if (!icon || icon->frame < FirstCoinsIcon || icon->frame >= FirstCoinsIcon + CoinsProducts)
            continue;
        icons.insert(icon->frame);
        EXPECT_GT(icon->GetContentWidth(), 0) << icon->frame << ": the icon has its picture";
        const auto* texts =
            dynamic_cast<const GuiList*>(card->GetElement(ProductStoreMenu::CardTexts));
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts->GetDisplay().size(), 2u) << "the title and the amount";
        const auto* buy = dynamic_cast<const GuiList*>(card->GetElement(ProductStoreMenu::CardBuy));
        ASSERT_NE(buy, nullptr);
        ASSERT_EQ(buy->GetDisplay().size(), 1u);
        const auto* button = dynamic_cast<const GuiButton*>(buy->GetDisplay()[0]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(IAPProducts()[size_t(button->value)].kind, IAPProduct::Coins);
        rows.insert(button->value);
    }
    EXPECT_EQ(icons.size(), size_t(CoinsProducts));
    EXPECT_EQ(rows.size(), size_t(CoinsProducts));

    const std::set<int32_t> painted =
        SheetFramesPaintedInNextFrame(FirstMenuSheetEntry, FirstCoinsIcon, CoinsProducts);
    EXPECT_EQ(painted, icons) << "the page shows each coins card's icon";
}

TEST_F(GameDemoProductStoreTest, EachCoinsCardShowsItsTitleAndAmountInsideTheirClip) {
    ASSERT_NO_FATAL_FAILURE(OpenTheStore());
    auto* store = InterfaceManager::GetInstance()->Find<ProductStoreMenu>();
    const auto* list = dynamic_cast<const GuiList*>(store->GetElement(ProductList));
    ASSERT_NE(list, nullptr);

    std::vector<SpritePaint> paints;
    SetSpritePaintLog(&paints);
    Frame();
    SetSpritePaintLog(nullptr);
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(FirstMenuSheetEntry);
    int32_t cards = 0;
    for (GuiElement* cell : list->GetDisplay()) {
        const auto* card = dynamic_cast<const GuiPage*>(cell);
        const auto* icon =
            card ? dynamic_cast<const GuiSprite*>(card->GetElement(ProductStoreMenu::CardIcon))
                 : nullptr;
        const GuiElement* texts = card ? card->GetElement(ProductStoreMenu::CardTexts) : nullptr;
        if (!icon || !texts || icon->frame < FirstCoinsIcon ||
            icon->frame >= FirstCoinsIcon + CoinsProducts)
            continue; // not a card of the coins page shown
        ++cards;
        SCOPED_TRACE(testing::Message() << "the card at " << card->GetX() << ", " << card->GetY());
        // The letters drawn in the card's title and amount list: each inside the clip in force.
        const float left = card->GetX() + texts->GetX(), top = card->GetY() + texts->GetY();
        const float right = left + CardTextsWidth, bottom = top + CardTextsHeight;
        int32_t letters = 0;
        for (const SpritePaint& paint : paints) {
            if (paint.sprite == sheet || paint.x < left || paint.x >= right || paint.y < top ||
                paint.y >= bottom)
                continue;
            ++letters;
            ASSERT_TRUE(paint.clipped);
            EXPECT_GE(paint.x, paint.clip[0]);
            EXPECT_GE(paint.y, paint.clip[1]);
            EXPECT_LT(paint.x, paint.clip[2]);
            EXPECT_LT(paint.y, paint.clip[3]);
        }
        EXPECT_GT(letters, 0) << "the title and the amount are drawn";
    }
    EXPECT_EQ(cards, CoinsProducts);
}

} // namespace
