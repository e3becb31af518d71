// The quick weapon menu over the demo level with the real player: opened by id while a finger is
// down, it lists the player's weapons on the demo's page; lifting the finger from a row switches
// to that weapon and closes the menus, and lifting it anywhere else keeps the weapon.
#include "game/characters/Player.h"
#include "game/combat/WeaponDef.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/QuickItemMenu.h"
#include "tests/app/game/DemoGameTest.h"

#include <array>

namespace {

constexpr int32_t Finger = 3;
// The demo page's rows, in touch units: row n's button is 60 x 44 at (20, 20 + 48 n).
constexpr int32_t RowX = 50;
constexpr int32_t FirstRowY = 42;
constexpr int32_t RowPitch = 48;
// Away from every row.
constexpr int32_t AsideX = 400, AsideY = 300;

class QuickWeaponMenuGameTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        menus = InterfaceManager::GetInstance();
        ASSERT_TRUE(gameplay && player && menus);
        // A knife, a revolver and a rifle; the knife in hand.
        const std::array<int32_t, 3> types = {0, 1, 2};
        player->AllocateSlots(int32_t(defs.size()));
        for (size_t n = 0; n < defs.size(); ++n) {
            defs[n].weaponType = types[n];
            defs[n].clipSize = 6;
            player->SetWeapon(int32_t(n), &defs[n]);
            player->GetSlot(int32_t(n))->owned = true;
        }
        player->SelectWeapon(0, false, false);
        ASSERT_EQ(player->GetCurrentIndex(), 0);
    }
    void TearDown() override {
        TouchManager::GetInstance()->ClearTouches();
        DemoGameTest::TearDown();
    }
    // A finger goes down at the point, the menu opens under it and the game runs a few frames.
    void OpenUnder(int32_t x, int32_t y) {
        TouchManager::GetInstance()->PushTouchDown(Finger, x, y);
        Frame();
        gameplay->OpenMenu(QuickItemMenu::Id);
        for (int i = 0; i < 4; ++i) Frame();
    }
    void Lift(int32_t x, int32_t y) {
        TouchManager::GetInstance()->PushTouchUp(Finger, x, y);
        for (int i = 0; i < 4; ++i) Frame();
    }

    std::array<WeaponDef, 3> defs;
    GS_GamePlay* gameplay = nullptr;
    Player* player = nullptr;
    InterfaceManager* menus = nullptr;
};

} // namespace

TEST_F(QuickWeaponMenuGameTest, LiftingTheFingerFromARowSwitchesToItsWeaponAndCloses) {
    OpenUnder(RowX, FirstRowY + 2 * RowPitch);
    ASSERT_EQ(menus->GetTopMenuId(), QuickItemMenu::Id);
    const QuickItemMenu* menu = menus->Find<QuickItemMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetListedSlots(), (std::array<int32_t, 6>{0, 1, 2, -1, -1, -1}));
    EXPECT_EQ(menu->GetSelectedSlot(), 0);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);

    Lift(RowX, FirstRowY + 2 * RowPitch);
    EXPECT_FALSE(menus->IsMenuOpen());
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    // The handler holsters the knife and draws the rifle.
    EXPECT_TRUE(player->GetRequestedIndex() == 2 || player->GetCurrentIndex() == 2)
        << player->GetRequestedIndex() << " " << player->GetCurrentIndex();
}

TEST_F(QuickWeaponMenuGameTest, LiftingTheFingerAwayFromTheRowsKeepsTheWeapon) {
    OpenUnder(AsideX, AsideY);
    ASSERT_EQ(menus->GetTopMenuId(), QuickItemMenu::Id);
    Lift(AsideX, AsideY);
    EXPECT_FALSE(menus->IsMenuOpen());
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    EXPECT_EQ(player->GetCurrentIndex(), 0);
    EXPECT_EQ(player->GetRequestedIndex(), -1);
}
