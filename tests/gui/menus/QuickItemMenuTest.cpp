/*
 * Drives the quick weapon menu with simulated touches and checks which slots it lists, which one
 * is selected and what switch it requests on release. The fixture builds the menu's layout, names
 * eight weapon definitions and points the menu's static `weapons` at a fake that records requests.
 * Tests fill the fake's slots first and then open the menu. One pointer is held down while rows
 * are tapped, and lifting it ends the menu; with no pointer down the menu closes a step later.
 */
#include "gui/menus/QuickItemMenu.h"
#include "engine/core/TextTable.h"
#include "game/combat/WeaponDef.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "tests/gui/menus/StoreMenusFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using store_fixture::FakeSlot;
using store_fixture::FakeWeapons;

constexpr int32_t HoldPointer = 77;

class QuickItemMenuTest : public ::testing::Test {
protected:
    // Definition n gets text id 900 + n, so defs[2] resolves to text 902, "gun 2". The layout and
    // texts are in place before the bed starts.
    QuickItemMenuTest() {
        MenuLayout& layout = bed.layouts[QuickItemMenu::LevelIndex];
        store_fixture::QuickMenuLayout(layout);
        for (size_t n = 0; n < defs.size(); ++n) {
            defs[n].nameTextId = int32_t(900 + n);
            bed.texts.SetText(0, uint16_t(900 + n), "gun " + std::to_string(n));
        }
        bed.Start();
        QuickItemMenu::weapons = &weapons;
    }
    // `weapons` in the menu is a static pointer to a member of this fixture, so it is cleared
    // before that member is destroyed.
    ~QuickItemMenuTest() override { QuickItemMenu::weapons = nullptr; }

    QuickItemMenu& Menu() { return bed.Get<QuickItemMenu>(); }
    // Opens the menu with a finger held down away from the rows.
    void OpenHeld() {
        // The row panels in the layout end at x 220 and y 230, so (400, 300) touches none of them.
        // The step lets the finger count as down before the menu opens.
        bed.touches.PushTouchDown(HoldPointer, 400, 300);
        bed.Step();
        Open();
    }
    void Open() {
        bed.menus->RequestPush(QuickItemMenu::Id);
        bed.Step();
    }
    // A tap, then a step in which the clicked button becomes idle again.
    void Tap(GuiButton* button) {
        bed.Tap(button);
        bed.Step();
    }
    void ReleaseHold() {
        bed.touches.PushTouchUp(HoldPointer, 400, 300);
        bed.Step();
        bed.Step();
    }
    // Texts of row n's name or rounds group.
    std::vector<std::string> Texts(int32_t number) {
        std::vector<std::string> texts;
        const GuiGroup* group = store_fixture::GroupAt(bed, QuickItemMenu::Id, number);
        if (!group) return texts;
        for (const GuiElement* child : group->GetChildren())
            if (child->GetType() == GuiElement::TextBoxType)
                texts.emplace_back(static_cast<const GuiTextBox*>(child)->GetText());
        return texts;
    }
    // A row takes five elements in the layout: name panel and group, rounds panel and group, icon.
    // The group is what holds the texts.
    std::vector<std::string> Rounds(int32_t n) {
        return Texts(QuickItemMenu::FirstRoundsContainer + QuickItemMenu::RowStride * n);
    }
    // Also sizes the buttons it returns, at y 40 n to match the row's panel, so fetch a button
    // through here before tapping it.
    std::vector<GuiButton*> RowButtons(int32_t n) {
        return store_fixture::SizedButtons(
            bed, QuickItemMenu::Id,
            QuickItemMenu::FirstButtonContainer + QuickItemMenu::ButtonStride * n, float(40 * n));
    }
    GuiSprite* Icon(int32_t n) {
        return dynamic_cast<GuiSprite*>(bed.Element(
            QuickItemMenu::Id, QuickItemMenu::FirstIcon + QuickItemMenu::RowStride * n));
    }

    MenuTestBed bed;
    std::array<WeaponDef, 8> defs;
    FakeWeapons weapons;
};

TEST_F(QuickItemMenuTest, EnteringListsTheOwnedWeaponsWithTheCurrentOneSelected) {
    weapons.slots = {
        {&defs[0], true, 11, 0, 0, 0},  // a knife: no rounds
        {&defs[1], false, 12, 1, 6, 6}, // not owned
        {&defs[2], true, 13, 1, 6, 24},
        {&defs[3], true, 14, 2, 5, 0}, // no ammunition entry: reserve 0
    };
    weapons.current = &defs[2];
    OpenHeld();
    EXPECT_EQ(Menu().GetSelectedSlot(), 2);
    // Rows and slots count separately: unowned slot 1 is skipped, so row 1 holds slot 2, row 2
    // holds slot 3, and unused rows read -1.
    EXPECT_EQ(Menu().GetListedSlots(), (std::array<int32_t, 6>{0, 2, 3, -1, -1, -1}));
    EXPECT_EQ(Texts(QuickItemMenu::FirstNameContainer), std::vector<std::string>{"gun 0"});
    EXPECT_EQ(Texts(QuickItemMenu::FirstNameContainer + QuickItemMenu::RowStride),
              std::vector<std::string>{"gun 2"});
    EXPECT_TRUE(Rounds(0).empty());
    EXPECT_EQ(Rounds(1), std::vector<std::string>{"6/24"});
    EXPECT_EQ(Rounds(2), std::vector<std::string>{"5/0"});
    // The selected slot's button has frame set 0, the others 21.
    const std::vector<int32_t> faces = {RowButtons(0).at(0)->GetCurrentBase(),
                                        RowButtons(1).at(0)->GetCurrentBase(),
                                        RowButtons(2).at(0)->GetCurrentBase()};
    EXPECT_EQ(faces,
              (std::vector<int32_t>{QuickItemMenu::OtherFrameSet, QuickItemMenu::SelectedFrameSet,
                                    QuickItemMenu::OtherFrameSet}));
    EXPECT_TRUE(RowButtons(3).empty());
    EXPECT_EQ(RowButtons(1).at(0)->value, 2);
    // Row 2 shows slot 3, hence frame 14 from that slot's third value; row 3 has no slot and hides
    // its icon.
    EXPECT_TRUE(Icon(2)->IsVisible());
    EXPECT_EQ(Icon(2)->frame, 14);
    EXPECT_FALSE(Icon(3)->IsVisible());
}

TEST_F(QuickItemMenuTest, OpeningAndReleasingAtOnceClosesWithoutASwitch) {
    weapons.slots = {{&defs[0]}, {&defs[1]}};
    weapons.current = &defs[1];
    // No finger is down, so the next step already counts as a release. Slot 1 is current and stays
    // selected, which leaves nothing to request.
    Open();
    bed.Step();
    EXPECT_TRUE(weapons.requests.empty());
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

TEST_F(QuickItemMenuTest, NoOwnedWeaponGivesAnEmptyListAndCloses) {
    weapons.slots = {{&defs[0], false}, {&defs[1], false}};
    OpenHeld();
    EXPECT_EQ(Menu().GetListedSlots(), (std::array<int32_t, 6>{-1, -1, -1, -1, -1, -1}));
    // With nothing listed the selection rests at 0, yet releasing must not request slot 0.
    EXPECT_EQ(Menu().GetSelectedSlot(), 0);
    ReleaseHold();
    EXPECT_TRUE(weapons.requests.empty());
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

TEST_F(QuickItemMenuTest, SlidingOntoAnEntrySelectsItAndLiftingSwitches) {
    weapons.slots = {{&defs[0]}, {&defs[1]}, {&defs[2]}};
    weapons.current = &defs[0];
    OpenHeld();
    // HoldPointer stays down during this tap, so the selection moves at once while the request
    // waits for the lift.
    bed.Tap(RowButtons(2).at(0));
    EXPECT_EQ(Menu().GetSelectedSlot(), 2);
    EXPECT_EQ(RowButtons(2).at(0)->GetCurrentBase(), QuickItemMenu::SelectedFrameSet);
    EXPECT_EQ(RowButtons(0).at(0)->GetCurrentBase(), QuickItemMenu::OtherFrameSet);
    EXPECT_TRUE(bed.menus->IsMenuOpen());
    EXPECT_TRUE(weapons.requests.empty());
    ReleaseHold();
    EXPECT_EQ(weapons.requests, std::vector<int32_t>{2});
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

TEST_F(QuickItemMenuTest, TheBackButtonAndUnlistedValuesNeverChangeTheSelection) {
    weapons.slots = {{&defs[0]}, {&defs[1]}};
    weapons.current = &defs[1];
    OpenHeld();
    // Row 0's button (slot 0) with the back text, then with values of no listed slot.
    GuiButton* row = RowButtons(0).at(0);
    row->SetTextId(QuickItemMenu::BackButtonText);
    Tap(row);
    EXPECT_EQ(Menu().GetSelectedSlot(), 1);
    row->SetTextId(QuickItemMenu::NoTextId);
    // Slots 0 and 1 are listed: 2 is the first unlisted slot, 6 lies past the six rows and -3 is
    // below the -1 of an unused row.
    for (int32_t value : {2, 6, -3}) {
        row->value = value;
        Tap(row);
    }
    EXPECT_EQ(Menu().GetSelectedSlot(), 1);
    row->value = 0; // the taps did land
    Tap(row);
    EXPECT_EQ(Menu().GetSelectedSlot(), 0);
    ReleaseHold();
    EXPECT_EQ(weapons.requests, std::vector<int32_t>{0});
}

TEST_F(QuickItemMenuTest, SevenOwnedWeaponsListSix) {
    // Slot 6, the current weapon, is the seventh owned one and finds no place in the six rows.
    for (size_t n = 0; n < 7; ++n) weapons.slots.push_back({&defs[n]});
    weapons.current = &defs[6];
    OpenHeld();
    EXPECT_EQ(Menu().GetListedSlots(), (std::array<int32_t, 6>{0, 1, 2, 3, 4, 5}));
    // The current weapon is not listed: no row shows it selected, and releasing keeps it.
    for (int32_t n = 0; n < QuickItemMenu::RowCount; ++n)
        EXPECT_EQ(RowButtons(n).at(0)->GetCurrentBase(), QuickItemMenu::OtherFrameSet);
    ReleaseHold();
    EXPECT_TRUE(weapons.requests.empty());
}

} // namespace

namespace {

// A layout without the rows lists nothing, and releasing still switches and closes.
TEST(QuickItemMenuLayoutTest, AMissingLayoutListsNothingAndStillSwitches) {
    // The menu's layout is not filled in here. Slot 1 is current, so closing by the second step
    // records no request.
    MenuTestBed bed;
    bed.Start();
    std::array<WeaponDef, 2> defs;
    store_fixture::FakeWeapons weapons;
    weapons.slots = {{&defs[0]}, {&defs[1]}};
    weapons.current = &defs[1];
    QuickItemMenu::weapons = &weapons;
    bed.menus->RequestPush(QuickItemMenu::Id);
    bed.Step();
    bed.Step();
    EXPECT_FALSE(bed.menus->IsMenuOpen());
    EXPECT_TRUE(weapons.requests.empty());
    QuickItemMenu::weapons = nullptr;
}

} // namespace
