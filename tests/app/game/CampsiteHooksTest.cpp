// What the game installs for the campsites over the demo level: the campsite menu opens on the
// gameplay state for the campsite it is given and forgets a campsite that goes, cinematic mode
// keeps its flags, a fade of no length still runs one step, and the save is deferred.
#include "game/objects/Campsite.h"
#include "gui/InterfaceManager.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

class CampsiteHooksTest : public DemoGameTest {};

} // namespace

TEST_F(CampsiteHooksTest, TheMenuCinematicModeTheFadeAndTheSaveReachTheGameplayState) {
    ASSERT_GT(RunToPlay(), 0);
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    ASSERT_NE(gameplay, nullptr);
    const CampsiteGameHooks& hooks = Campsite::gameHooks;
    ASSERT_NE(hooks.openCampsiteMenu, nullptr);
    ASSERT_NE(hooks.campsiteGone, nullptr);

    {
        Campsite camp;
        hooks.openCampsiteMenu(&camp);
        EXPECT_EQ(gameplay->campsite, &camp);
        EXPECT_EQ(hooks.getHudMode(), GS_GamePlay::HudAreaTravel);
        Frame();
        EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), GS_GamePlay::CampsiteMenu);
    }
    EXPECT_EQ(gameplay->campsite, nullptr) << "a campsite that goes is forgotten";

    hooks.setCinematic(true, true, false);
    EXPECT_TRUE(hooks.isCinematic());
    EXPECT_TRUE(gameplay->cinematicSkippable);
    EXPECT_FALSE(gameplay->cinematicNoFastForward);
    hooks.setCinematic(false, false, true);
    EXPECT_FALSE(gameplay->IsCinematicActive());
    EXPECT_TRUE(gameplay->cinematicNoFastForward);

    hooks.startFade(Campsite::FadeOut, 0, Campsite::FadeStrength);
    EXPECT_FALSE(hooks.isFadeFinished()) << "at least 1 ms";
    EXPECT_EQ(gameplay->GetFadeKind(), Campsite::FadeOut);
    Frame();
    EXPECT_TRUE(hooks.isFadeFinished());

    game->saveRequested = false;
    hooks.requestSave();
    EXPECT_TRUE(game->saveRequested);
}
