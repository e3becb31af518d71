// The product store over the built level, its item list delivered by the store: the HUD's first
// tab button opens it on the coins page, whose cards come from the interface pack's card page,
// each with its kind's icon from the first menu sheet, its title and amount, and its buy button
// for its product.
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

using GameDemoProductStoreTest = DemoGameplayTest;

TEST_F(GameDemoProductStoreTest, TheCoinsPageShowsACardForEachCoinsProduct) {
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

    std::vector<SpritePaint> paints;
    SetSpritePaintLog(&paints);
    Frame();
    SetSpritePaintLog(nullptr);
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(FirstMenuSheetEntry);
    std::set<int32_t> painted;
    for (const SpritePaint& paint : paints)
        if (paint.sprite == sheet && paint.frame >= FirstCoinsIcon &&
            paint.frame < FirstCoinsIcon + CoinsProducts)
            painted.insert(paint.frame);
    EXPECT_EQ(painted, icons) << "the page shows each coins card's icon";
}

} // namespace
