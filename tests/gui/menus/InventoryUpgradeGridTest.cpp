// The upgrade tab: the cells of a weapon's grid, the look of a clicked cell, and the cell a
// locked one waits for, on the real page and cell layouts.
#include "engine/core/FileSystem.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "gui/menus/InventoryMenu.h"
#include "tests/gui/menus/InventoryViewFixture.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/support/CountingFileSource.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t BuyMark = 2, LockMark = 17, FrameRecord = 1, SizeRecord = 7, KindIcon = 8;
// The kind icon's frame in the cell layout (InventoryViewFixture.h).
constexpr int32_t KindIconBase = 100;

// The texts of a group: its text boxes' texts in order.
std::vector<std::string> TextsOf(const GuiElement* holder) {
    std::vector<std::string> texts;
    if (const auto* group = dynamic_cast<const GuiGroup*>(holder))
        for (const GuiElement* child : group->GetChildren())
            if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
                texts.push_back(box->GetText() ? box->GetText() : "");
    return texts;
}

class InventoryUpgradeGridTest : public ::testing::Test {
protected:
    InventoryUpgradeGridTest() {
        inventory_view_fixture::WriteLayouts(bed);
        bed.Start();
        def.weaponType = 1;
        for (int32_t k = 0; k < 4; ++k)
            for (int32_t l = 0; l < 5; ++l) {
                def.upgradePrice[k][l] = 100 * (l + 1);
                def.upgradeValue[k][l] = 10 * (l + 1);
            }
        def.upgradeCashPrice[3][4] = 7;
        slot.definition = &def;
        menu().shownSlot = &slot;
        menu().SetTab(5);
    }
    ~InventoryUpgradeGridTest() override { slot.definition = nullptr; }
    InventoryMenu& menu() { return bed.Get<InventoryMenu>(); }
    GuiPage* Cell(int32_t code) { return menu().upgradeCells.at(code); }
    GuiButton* ButtonOf(int32_t code) {
        GuiElement* holder = Cell(code)->GetElement(6);
        return holder ? dynamic_cast<GuiButton*>(holder->FindByValue(code)) : nullptr;
    }
    bool Shown(int32_t code, int32_t record) {
        const GuiElement* e = Cell(code)->GetElement(record);
        return e && e->IsVisible();
    }
    int32_t FrameOf(int32_t code) {
        return dynamic_cast<GuiSprite*>(Cell(code)->GetElement(FrameRecord))->frame;
    }
    // A click on the cell's button, as the update sees it.
    void Click(GuiElement* element) {
        bed.menus->ClearEvents();
        bed.menus->PushEvent(element);
        menu().UpdateUpgradeSelection();
    }
    MenuTestBed bed;
    WeaponDef def;
    WeaponInstance slot;
};

TEST_F(InventoryUpgradeGridTest, CellsShowOwnedNextAndLockedLevels) {
    slot.SetUpgradeLevel(WeaponDef::UpgradeDamage, 2);
    def.upgradeRequirements[1][0] = {4}; // fire rate 1 waits for damage 5
    menu().BuildUpgradeGrid();
    ASSERT_EQ(menu().upgradeCells.size(), 20u);
    struct Case {
        int32_t code, style, kindIcon;
    } cases[] = {
        // The kind icon: two frames a kind from the layout's (KindIconBase), the second when
        // owned.
        {0, 1225, 1},  {1, 1225, 1}, // owned
        {2, 1162, 0},                // next and met
        {3, 1180, 0},  {4, 1180, 0}, // later levels
        {5, 1180, 2},                // next, but waits for damage 5
        {10, 1162, 4}, {15, 1162, 6},
    };
    for (const Case& c : cases) {
        GuiButton* button = ButtonOf(c.code);
        ASSERT_NE(button, nullptr) << c.code;
        EXPECT_EQ(button->GetDrawnFaceBase(), c.style) << c.code;
        EXPECT_EQ(dynamic_cast<GuiSprite*>(Cell(c.code)->GetElement(KindIcon))->frame,
                  KindIconBase + c.kindIcon)
            << c.code;
        EXPECT_FALSE(Shown(c.code, BuyMark));
        EXPECT_FALSE(Shown(c.code, LockMark));
    }
    // A blade has one row of five.
    def.weaponType = WeaponDef::BladeType;
    menu().BuildUpgradeGrid();
    EXPECT_EQ(menu().upgradeCells.size(), 5u);
}

TEST_F(InventoryUpgradeGridTest, ALockedCellHighlightsItsFirstBuyablePrerequisite) {
    // Clip 0 waits for fire rate 2; nothing of fire rate is owned: fire rate 0 is the cell to buy.
    def.upgradeRequirements[3][0] = {7};
    menu().BuildUpgradeGrid();
    bed.TakeSounds();
    Click(ButtonOf(15));
    EXPECT_EQ(menu().upgradeSelection, 15);
    EXPECT_EQ(menu().prerequisiteCode, 5);
    ASSERT_EQ(menu().prerequisiteCell, Cell(5));
    EXPECT_TRUE(Shown(5, BuyMark));
    EXPECT_FALSE(Shown(5, LockMark));
    EXPECT_EQ(FrameOf(5), 70);
    EXPECT_TRUE(Shown(15, LockMark));
    EXPECT_FALSE(Shown(15, BuyMark));
    EXPECT_EQ(FrameOf(15), 66);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{InventoryMenu::UpgradeSelectSound});

    // Then the buyable next damage cell: its own buy mark, the old target plain again.
    Click(ButtonOf(0));
    EXPECT_EQ(menu().prerequisiteCell, nullptr);
    EXPECT_TRUE(Shown(0, BuyMark));
    EXPECT_EQ(FrameOf(0), 70);
    EXPECT_FALSE(Shown(5, BuyMark));
    EXPECT_FALSE(Shown(15, LockMark));
    EXPECT_TRUE(Shown(15, KindIcon));
    // One value text, in the selected kind's holder, however many cells were clicked.
    Click(ButtonOf(3));
    EXPECT_EQ(TextsOf(menu().GetElement(18)).size(), 1u);
    EXPECT_TRUE(TextsOf(menu().GetElement(42)).empty());
}

TEST_F(InventoryUpgradeGridTest, LongLocalisedTextsAreCutAtTheirSizes) {
    // Nine bytes end inside the two-byte letter after "+20 abcd" and "10%  mor": the cut keeps
    // whole letters. The summary line of the kind's name and the value text stays whole.
    bed.texts.SetText(0, 737,
                      "+%d abcd\xC3\xBC"
                      "x");
    bed.texts.SetText(0, 768,
                      "%d%%  mor\xC3\xBC"
                      "x");
    bed.texts.SetText(0, 97, "Fire rate");
    bed.Start();
    menu().shownSlot = &slot;
    menu().SetTab(5);
    menu().BuildUpgradeGrid();
    EXPECT_EQ(TextsOf(Cell(6)->GetElement(10)), std::vector<std::string>{"+20 abcd"});
    Click(ButtonOf(5));
    EXPECT_EQ(menu().upgradeValueText, "10%  mor");
    EXPECT_EQ(menu().upgradeLine, "Fire rate 10%  mor");
    EXPECT_EQ(TextsOf(menu().GetElement(103)), std::vector<std::string>{menu().upgradeLine});
}

TEST_F(InventoryUpgradeGridTest, OwnedCellsRepeatsAndForeignValuesChangeNothing) {
    slot.SetUpgradeLevel(WeaponDef::UpgradeDamage, 1);
    menu().BuildUpgradeGrid();
    Click(ButtonOf(1));
    ASSERT_EQ(menu().upgradeSelection, 1);
    bed.TakeSounds();
    Click(ButtonOf(1)); // the same cell again
    Click(ButtonOf(0)); // owned
    EXPECT_EQ(menu().upgradeSelection, 1);
    EXPECT_TRUE(bed.TakeSounds().empty());
    // The chosen cell is the menu's selection, which the buy press buys.
    EXPECT_EQ(menu().selection, 1);
    EXPECT_EQ(menu().currency, 0);
    // The same cell through a button marked cash is a new choice; a second click is a repeat.
    GuiButton cash;
    cash.Setup(-1, -1, -1, -1, 1, nullptr, 0, 0, 1, false);
    Click(&cash);
    EXPECT_EQ(menu().upgradeSelection, 1);
    EXPECT_EQ(menu().currency, 1);
    EXPECT_EQ(bed.TakeSounds().size(), 1u);
    Click(&cash);
    EXPECT_TRUE(bed.TakeSounds().empty());
    // Run-time elements with values outside the grid.
    for (int32_t value : {-1, 20, 1 << 30}) {
        GuiButton stray;
        stray.value = value;
        Click(&stray);
        EXPECT_EQ(menu().upgradeSelection, 1) << value;
    }
    // A weapon-less slot: no grid, clicks ignored.
    menu().shownSlot = nullptr;
    menu().BuildUpgradeGrid();
    EXPECT_TRUE(menu().upgradeCells.empty());
    GuiButton stray;
    Click(&stray);
    EXPECT_EQ(menu().upgradeSelection, 1);
}

// The connectors as the menu paints them: the connector sheet of the sprite bank (a sheet of
// plain frames here, without a texture), one frame a piece.
TEST_F(InventoryUpgradeGridTest, ConnectorsPaintEachPieceAndOwningASourceMeetsItsConnector) {
    constexpr int32_t ConnectorEntry = 5, Frames = 100;
    std::shared_ptr<CountingFileSource> files = CountingFileSource::Install();
    SpriteDescription sheet;
    sheet.AddModule(0, 0, 40, 30);
    for (int32_t i = 0; i < Frames; ++i) sheet.AddFrame({{0, 0, 0, 0}});
    files->Add(std::string(SpriteBank::Names[ConnectorEntry]) + ".bsprite", WriteSprite(sheet));
    SpriteBank bank;
    ASSERT_NE(bank.LoadEntry(ConnectorEntry, true), nullptr);

    def.upgradeRequirements[1][0] = {1}; // fire rate 1 needs damage 2
    slot.SetUpgradeLevel(WeaponDef::UpgradeDamage, 2);
    const auto build = [this] {
        menu().BuildUpgradeGrid();
        menu().GetPage()->Update(0, 0, 0);
        // The bed's cells have no sheet of their own: their size record takes a 40 x 30 frame
        // of this one.
        auto* size = dynamic_cast<GuiSprite*>(menu().upgradeCells.back()->GetElement(SizeRecord));
        ASSERT_NE(size, nullptr);
        size->SetSpriteIndex(ConnectorEntry - 1);
        size->SizeToFrame();
    };
    build();
    const auto painted = [this] {
        std::vector<SpritePaint> log;
        SetSpritePaintLog(&log);
        menu().DrawUpgradeConnectors();
        SetSpritePaintLog(nullptr);
        return log;
    };
    const auto arrows = [](const std::vector<SpritePaint>& log) {
        return std::count_if(log.begin(), log.end(), [](const SpritePaint& p) {
            return p.frame >= upgrade_connector::ArrowUp && p.frame <= upgrade_connector::ArrowLeft;
        });
    };
    std::vector<SpritePaint> log = painted();
    ASSERT_FALSE(log.empty());
    ASSERT_EQ(log.size(), menu().connectorPieces.size());
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        const ConnectorPiece& piece = menu().connectorPieces[i];
        EXPECT_EQ(log[i].sprite, bank.GetSprite(ConnectorEntry));
        EXPECT_EQ(log[i].frame, piece.frame);
        EXPECT_FLOAT_EQ(log[i].x, float(piece.x));
        EXPECT_FLOAT_EQ(log[i].y, float(piece.y));
    }
    // Sixteen connectors along the rows and the requirement's: the damage row's first two and
    // the requirement from the owned cell 1 are met, the other fourteen end in an arrow.
    EXPECT_EQ(arrows(log), 14);
    // The first fire-rate level met the connector that leaves it.
    slot.SetUpgradeLevel(WeaponDef::UpgradeRate, 1);
    build();
    EXPECT_EQ(arrows(painted()), 13);
    // No weapon shown: nothing.
    menu().shownSlot = nullptr;
    EXPECT_TRUE(painted().empty());
    FileSystem::DestroyInstance();
}

} // namespace
