// The weapons and horses tabs' bars on the real page layout: the horse bars across the horse
// items, a blade's single bar, and the bonus badge with its text.
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiGroup.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/menus/InventoryMenu.h"
#include "tests/gui/menus/InventoryViewFixture.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t Badge = 45;

class InventoryStatBarsTest : public ::testing::Test {
protected:
    InventoryStatBarsTest() {
        inventory_view_fixture::WriteLayouts(bed);
        bed.texts.SetText(0, 736, "+%d%% %s");
        bed.texts.SetText(0, 684, "damage");
        bed.Start();
    }
    InventoryMenu& menu() { return bed.Get<InventoryMenu>(); }
    ItemDef* Horse(VehicleDef& vehicle) {
        auto& item = items.emplace_back(std::make_unique<ItemDef>());
        item->itemType = ItemDef::TypeHorse;
        item->vehicle = &vehicle;
        inventory.RegisterItem(item.get());
        return item.get();
    }
    const GuiElement* Element(int32_t n) { return menu().GetElement(n); }
    MenuTestBed bed;
    Inventory inventory;
    std::vector<std::unique_ptr<ItemDef>> items;
};

TEST_F(InventoryStatBarsTest, HorseBarsCompareWithEveryHorseItem) {
    VehicleDef slow, fast;
    slow.maxSpeed = 10, slow.maxSpeedNoBoost = 0.5f, slow.staminaTime = 20;
    slow.staminaRestoreDelay = 4;
    fast.maxSpeed = 30, fast.maxSpeedNoBoost = 0.5f, fast.staminaTime = 60;
    fast.staminaRestoreDelay = 2;
    Horse(slow);
    ItemDef* selected = Horse(fast);
    menu().SetTab(2);
    menu().SetupStatBars();
    menu().selection = 1;
    menu().statItem = selected;
    menu().UpdateHorseTab();
    const AnimatedGauge* bars = menu().statBars;
    // Speed without boost: 5 to 15 (r 10); top speed 10 to 30 (r 20); stamina 20 to 60 (r 40);
    // recovery 1/4 to 1/2 (r 1/4).
    EXPECT_NEAR(bars[InventoryMenu::HorseSpeedBar].value, std::log(15 + 1 - 5 + 0.5f), 1e-5);
    EXPECT_NEAR(bars[InventoryMenu::HorseSpeedBar].maxValue, std::log(10 + 1 - 0.5f), 1e-5);
    EXPECT_NEAR(bars[InventoryMenu::HorseTopSpeedBar].value, std::log(30 + 1 - 10 + 1.0f), 1e-5);
    EXPECT_NEAR(bars[InventoryMenu::HorseStaminaBar].value, 60 - 20 + 2.0f, 1e-5);
    EXPECT_NEAR(bars[InventoryMenu::HorseStaminaBar].maxValue, 40 - 2.0f, 1e-5);
    EXPECT_NEAR(bars[InventoryMenu::HorseRecoveryBar].value, std::log(0.5f - 0.25f + 1 + 0.025f),
                1e-5);
    EXPECT_EQ(bars[InventoryMenu::HorseSpeedBar].secondaryValue, 0);

    // Every horse alike: every bar 0 of 0, which draws nothing.
    fast.maxSpeed = 10, fast.staminaTime = 20, fast.staminaRestoreDelay = 4;
    menu().UpdateHorseTab();
    for (int32_t i = InventoryMenu::HorseSpeedBar; i <= InventoryMenu::HorseRecoveryBar; ++i) {
        EXPECT_EQ(bars[i].value, 0) << i;
        EXPECT_EQ(bars[i].maxValue, 0) << i;
    }
    // No selection, or an item without a vehicle: the bars stay.
    menu().statBars[InventoryMenu::HorseSpeedBar].value = 3;
    menu().selection = InventoryMenu::NoSelection;
    menu().UpdateHorseTab();
    menu().selection = 0;
    ItemDef plain;
    menu().statItem = &plain;
    menu().UpdateHorseTab();
    EXPECT_EQ(bars[InventoryMenu::HorseSpeedBar].value, 3);
}

TEST_F(InventoryStatBarsTest, ABladeShowsOneBarAndTheBonusBadgeItsText) {
    WeaponDef blade;
    blade.weaponType = WeaponDef::BladeType;
    ItemDef item;
    item.itemType = ItemDef::TypeWeapon;
    item.weapon = &blade;
    menu().SetTab(4);
    menu().SetupStatBars();
    menu().selection = 0;
    menu().statItem = &item;
    struct Case {
        float factors[3];
        bool badge;
        int32_t frame;
        const char* text;
    } cases[] = {
        {{1, 1.5f, 1}, true, 72, "+50% damage"},
        {{1, 1, 2.25f}, true, 73, "+125% damage"},
        {{1.1f, 1, 3}, true, 72, "+10% damage"},
        {{1, 0.5f, 1}, false, 0, ""},
    };
    for (const Case& c : cases) {
        std::copy(std::begin(c.factors), std::end(c.factors), blade.extraDamage);
        menu().UpdateWeaponTab();
        const auto* badge = dynamic_cast<const GuiSprite*>(Element(Badge));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->IsVisible(), c.badge) << c.text;
        EXPECT_EQ(badge->frame, c.badge ? c.frame : badge->frame) << c.text;
        EXPECT_EQ(menu().bonusText, c.text);
        // One text at most, however often the tab updates.
        const auto* holder = dynamic_cast<const GuiGroup*>(Element(44));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetChildren().size(), c.badge ? 1u : 0u) << c.text;
    }
    // Only the damage bar: the others and their records hidden. A blade without damage data
    // has a damage of 0, whose logarithm gives an empty bar rather than minus infinity.
    for (int32_t i = InventoryMenu::RangeBar; i <= InventoryMenu::ClipBar; ++i)
        EXPECT_FALSE(menu().statBars[i].visible) << i;
    for (int32_t record : {20, 26, 32, 38}) EXPECT_FALSE(Element(record)->IsVisible()) << record;
    EXPECT_EQ(menu().statBars[InventoryMenu::DamageBar].value, 0);
    EXPECT_EQ(menu().statBars[InventoryMenu::DamageBar].maxValue, 0);
}

} // namespace
