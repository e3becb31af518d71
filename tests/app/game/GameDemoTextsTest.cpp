// The texts the demo's frames show but cannot name, over the built first level: on a French
// device the HUD's banner shows the opening objective in French and the language menu's confirm
// button reads "Valider".
#include "engine/core/TextTable.h"
#include "gui/HudNotificationQueue.h"
#include "gui/menus/LanguageMenu.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

// The host's language code of French ("fr").
constexpr int32_t FrenchHostCode = 1;

using GameDemoTextsTest = DemoGameTest;

TEST_F(GameDemoTextsTest, AFrenchDeviceShowsTheOpeningObjectiveAndTheConfirmInFrench) {
    bed.host.phoneLanguage = FrenchHostCode;
    ASSERT_GT(RunToPlay(), 0);
    HudNotificationQueue* banner = HudNotificationQueue::GetInstance();
    for (int i = 0; i < 3 && !banner->GetShownText(); ++i) Frame();
    ASSERT_NE(banner->GetShownText(), nullptr);
    EXPECT_STREQ(banner->GetShownText(), "Rencontrez le shérif");
    EXPECT_STREQ(TextTable::GetInstance()->GetText(LanguageMenu::ConfirmText), "Valider");
}

} // namespace
