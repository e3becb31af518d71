// The quick-buy offer on the built first level, driven by Game frames: at low health the store's
// tonic is offered on its page with a buy button, and the offer's prompt shows its OK button.
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/TutorialMenu.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

constexpr int OfferFrames = 100;
constexpr float LowHealthShare = 0.1f;
// The quick-buy prompt and its OK button's record.
constexpr int32_t QuickBuyPrompt = 10, PromptOkRecord = 73;

class GameDemoQuickBuyTest : public DemoGameplayTest {
protected:
    void PlayAfterTheStartScene() {
        PassTheStartScene();
        for (int i = 0; i < 60; ++i) Frame();
        ASSERT_FALSE(gameplay->IsTutorialHoldingPlay());
    }
};

TEST_F(GameDemoQuickBuyTest, LowHealthOffersTheTonicWithABuyButtonAndAPromptThatCanClose) {
    PlayAfterTheStartScene();
    if (HasFatalFailure()) return;
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    player->health = player->maxHealth * LowHealthShare;

    int frames = 0;
    for (; frames < OfferFrames && !gameplay->IsTutorialHoldingPlay(); ++frames) Frame();
    ASSERT_NE(inventory->GetPendingItem(), nullptr);
    EXPECT_TRUE(inventory->GetPendingItem()->IsHealthConsumable());
    EXPECT_NE(inventory->GetBuyButton(), nullptr);
    ASSERT_TRUE(gameplay->IsTutorialHoldingPlay()) << "after " << frames << " frames";
    EXPECT_EQ(gameplay->tutorialPage, QuickBuyPrompt);
    const TutorialMenu* prompt = InterfaceManager::GetInstance()->Find<TutorialMenu>();
    ASSERT_NE(prompt, nullptr);
    const auto* ok = dynamic_cast<const GuiButton*>(prompt->GetPage()->GetElement(PromptOkRecord));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsVisible());
}

} // namespace
