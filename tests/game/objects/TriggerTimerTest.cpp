// Trigger timers counted by the World's steps: the expiry step, what pauses the count, and the
// HUD's one shown timer.
#include "game/characters/PlayerController.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/Popup.h"
#include "tests/game/objects/TriggerFixture.h"
#include "tests/support/InstalledGameScreens.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

using Events = std::vector<int32_t>;
constexpr int32_t Timer = TriggerTimer::OnTimerEvent;
constexpr int32_t Enable = TriggerTimer::OnEnableEvent;

struct TimerWorld : TriggerWorld {
    TriggerTimer* Make(int32_t periodMs, bool shown = false) {
        return Load<TriggerTimer>(
            {Int(timeName, periodMs), Int(showName, shown ? 1 : 0), Int(enabledName, 0)});
    }
    // Steps until the timer fires (at most limit), the steps counted.
    int StepsToFire(TriggerTimer& timer, size_t& seen, int limit = 1000) {
        for (int step = 1; step <= limit; ++step) {
            world.Update(true);
            const std::vector<int32_t> fired = TriggerWorld::Events(timer, seen);
            if (!fired.empty()) return fired == std::vector<int32_t>{Timer} ? step : -step;
        }
        return 0;
    }
};

TEST(TriggerTimer, ATimerOf3000MsFiresOnThe75thStepAndKeepsRunning) {
    TimerWorld f;
    ASSERT_EQ(f.world.logicStepMs, 40);
    TriggerTimer* timer = f.Make(3000);
    size_t seen = 0;
    f.StepsToFire(*timer, seen, 10);
    EXPECT_EQ(TriggerWorld::Events(*timer, seen), Events{}) << "disabled: no count";
    timer->SetEnabled(true);
    EXPECT_EQ(TriggerWorld::Events(*timer, seen), Events{Enable});
    EXPECT_EQ(f.StepsToFire(*timer, seen), 75);
    EXPECT_EQ(f.StepsToFire(*timer, seen), 75);
    for (int i = 0; i < 10; ++i) f.world.Update(true);
    EXPECT_EQ(timer->GetRemainingMs(), 2600);

    // Enabling again, also while enabled, restarts the count.
    timer->SetEnabled(true);
    EXPECT_EQ(TriggerWorld::Events(*timer, seen), Events{Enable});
    EXPECT_EQ(f.StepsToFire(*timer, seen), 75);
    // Disabling fires nothing and stops the count.
    timer->SetEnabled(false);
    EXPECT_EQ(f.StepsToFire(*timer, seen, 200), 0);
}

TEST(TriggerTimer, APopupOrThePlayersDeathHoldsTheCount) {
    TimerWorld f;
    test_support::InstalledGameScreens screens;
    Popup popup;
    TriggerTimer* timer = f.Make(3000);
    size_t seen = 0;
    timer->SetEnabled(true);
    TriggerWorld::Events(*timer, seen);
    for (int i = 0; i < 10; ++i) f.world.Update(true);
    popup.ShowMessage("two seconds");
    for (int i = 0; i < 50; ++i) f.world.Update(true);
    popup.Close();
    EXPECT_EQ(f.StepsToFire(*timer, seen), 65) << "75 counted steps, 50 of them late";

    for (bool* stage : {&f.player.dying, &f.player.dead}) {
        *stage = true;
        EXPECT_EQ(f.StepsToFire(*timer, seen, 100), 0);
        *stage = false;
        EXPECT_EQ(f.StepsToFire(*timer, seen), 75);
    }
}

TEST(TriggerTimer, APeriodOfZeroOrLessFiresOnEveryCountedStepAndTheLongestOneExpires) {
    TimerWorld f;
    for (int32_t period : {0, -5}) {
        TriggerTimer* timer = f.Make(period);
        size_t seen = 0;
        timer->SetEnabled(true);
        TriggerWorld::Events(*timer, seen);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.StepsToFire(*timer, seen, 1), 1) << period;
        timer->SetEnabled(false);
    }
    // The count of the longest period passes it without wrapping around.
    TriggerTimer* longest = f.Make(INT32_MAX);
    size_t seen = 0;
    longest->SetEnabled(true);
    TriggerWorld::Events(*longest, seen);
    longest->elapsedMs = INT32_MAX - 50;
    EXPECT_EQ(f.StepsToFire(*longest, seen, 3), 2);
}

TEST(TriggerTimer, TheLastShownTimerEnabledIsOnTheHudUntilItExpiresHidesOrGoes) {
    TimerWorld f;
    PlayerController controller(&f.player);
    TriggerTimer* first = f.Make(3000, true);
    TriggerTimer* second = f.Make(1000, true);
    TriggerTimer* unshown = f.Make(500);
    size_t seen = 0;
    first->SetEnabled(true);
    EXPECT_EQ(controller.shownTimer, first);
    second->SetEnabled(true);
    unshown->SetEnabled(true);
    EXPECT_EQ(controller.shownTimer, second) << "the one enabled last";
    EXPECT_EQ(TriggerWorld::Events(*second, seen), Events{Enable});
    EXPECT_EQ(f.StepsToFire(*second, seen), 25);
    EXPECT_EQ(controller.shownTimer, nullptr) << "expired: off the HUD";
    EXPECT_TRUE(second->IsRunning()) << "but still counting";

    // Enabling shows it again and restarts it; disabling leaves it shown but not running.
    for (int i = 0; i < 5; ++i) f.world.Update(true);
    second->SetEnabled(true);
    EXPECT_EQ(controller.shownTimer, second);
    EXPECT_EQ(second->GetRemainingMs(), 1000);
    second->SetEnabled(false);
    EXPECT_EQ(controller.shownTimer, second);
    EXPECT_FALSE(second->IsRunning());

    // Hiding takes the shown one off; hiding another leaves it; showing puts it on.
    first->SetHidden(true);
    EXPECT_EQ(controller.shownTimer, second);
    second->SetHidden(true);
    EXPECT_EQ(controller.shownTimer, nullptr);
    first->SetHidden(false);
    EXPECT_EQ(controller.shownTimer, first);
    unshown->SetHidden(false);
    EXPECT_EQ(controller.shownTimer, first);

    // A shown timer that goes leaves the HUD with nothing to draw.
    f.world.entities.Remove(first);
    for (auto& owned : f.owned)
        if (owned.get() == first) owned.reset();
    EXPECT_EQ(controller.shownTimer, nullptr);
    delete Minimap::GetInstance();
}

} // namespace
