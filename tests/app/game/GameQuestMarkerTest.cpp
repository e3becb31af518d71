// The quests' map markers on the demo level: every quest's animated icon plays on the marker
// sprite of the HUD layout, so the map view's markers show their icon.
#include "game/quests/Quest.h"
#include "gui/GlesSprite.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/SpriteAnimPlayer.h"
#include "gui/SpriteBank.h"
#include "tests/app/game/DemoGameTest.h"

#include <gtest/gtest.h>

namespace {

class GameQuestMarkerTest : public DemoGameTest {};

// Record 20 of the first HUD layout names the marker sprite.
GlesSprite* HudMarkerSprite() {
    const GuiLevel* hud = GuiLevelManager::GetInstance()->GetLevel(0);
    return hud ? SpriteBank::GetInstance()->GetSprite(hud->GetWord(20, GuiLevel::SpriteWord) + 1)
               : nullptr;
}

TEST_F(GameQuestMarkerTest, EveryQuestsMarkerIconPlaysOnTheHudMarkerSprite) {
    ASSERT_GT(RunToPlay(), 0);
    GlesSprite* marker = HudMarkerSprite();
    ASSERT_NE(marker, nullptr);
    ASSERT_FALSE(Quest::quests.Items().empty());
    for (const Quest* quest : Quest::quests.Items()) {
        ASSERT_TRUE(quest->markerAnim);
        EXPECT_EQ(quest->markerAnim->GetSprite(), marker) << quest->GetId();
        EXPECT_FALSE(quest->markerAnim->IsPlaying()) << "no icon before the first draw";
    }
}

// The demo's quest with a map icon, made available as a script makes it, then drawn by the map
// view's call.
TEST_F(GameQuestMarkerTest, DrawingAnAvailableQuestsMarkerStartsItsIconAnimation) {
    ASSERT_GT(RunToPlay(), 0);
    GlesSprite* marker = HudMarkerSprite();
    ASSERT_NE(marker, nullptr);
    int drawn = 0;
    for (Quest* quest : Quest::quests.Items()) {
        if (quest->mapIcon < 0 || !quest->location || quest->IsLocationInteractible()) continue;
        const int32_t icon = 3 * quest->mapIcon + 1;
        ASSERT_LT(icon, marker->GetAnimationCount());
        quest->Enable();
        ASSERT_TRUE(quest->CanStart()) << quest->GetId();
        quest->DrawMapMarker(100.0f, 100.0f, 0.5f, false);
        EXPECT_EQ(quest->markerAnim->GetAnimation(), icon) << quest->GetId();
        EXPECT_TRUE(quest->markerAnim->IsPlaying());
        ++drawn;
    }
    EXPECT_GT(drawn, 0) << "the demo level has a quest with a map icon";
}

} // namespace
