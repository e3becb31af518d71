/*
 * Checks two debug menus by tapping their buttons and reading the switches, recorded service calls
 * and menu stack afterwards. SetUp installs a recording service, builds both pages from tables of
 * text ids and opens the toggle menu over menu 1; Open starts a test over on either menu. Most of
 * the switches are globals that outlive a test, so TearDown restores them. Much depends on order:
 * clicks of one step are handled in page order, and some buttons end the handling of those that
 * follow.
 */
#include "engine/core/System.h"
#include "fx/particles/ParticleManager.h"
#include "game/ai/Npc.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Quest.h"
#include "gui/GuiButton.h"
#include "gui/GuiLevel.h"
#include "gui/GuiSettings.h"
#include "gui/HintTicker.h"
#include "gui/menus/DebugToggleMenu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/SettingsMenu.h"
#include "sound/SoundManager.h"
#include "store/pricing/PricingServer.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/sound/SoundPackFixture.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace debugmenus {

// The game's side of the debug settings, recorded.
class DebugServices : public RecordingServices {
public:
    void FlipFrameCounter() override { ++frameCounterFlips; }
    void SetReminderTest(bool on) override { reminderTest = on; }
    // The name is copied into a string, so the record doesn't depend on the caller's pointer.
    void DeleteSaveFile(const char* name) override { deletedFiles.push_back(name); }
    int32_t frameCounterFlips = 0;
    bool reminderTest = false;
    std::vector<std::string> deletedFiles;
};

// Both debug menus on their pages, opened over the options menu with the debug setting on. Every
// switch they flip is put back afterwards.
class DebugMenus : public ::testing::Test {
protected:
    // The toggle menu's buttons are elements 2 on, in this order.
    static constexpr int32_t ToggleTexts[] = {618, 30,  29,  620, 622, 607, 619, 621,
                                              616, 999, 610, 611, 612, 613, 614, 615};
    // The settings page: buttons, and sprites at the elements the menu hides.
    static constexpr int32_t SettingsTexts[] = {609,  -1,   -1, -1, 638, -1,  710, 2127, -1,   2144,
                                                2124, 2126, -1, 4,  724, 607, 626, 2122, 2123, 640};

    void SetUp() override {
        auto owned = std::make_unique<DebugServices>();
        // The raw pointer is taken before the move below gives the object away. MenuServices owns
        // it from then on, and the fixture and the bed only look at it.
        debug = owned.get();
        bed.services = debug;
        MenuServices::Install(std::move(owned));
        MenuLayout& toggles = bed.layouts[DebugToggleMenu::LevelIndex];
        toggles.Panel(0, 0, 400, 400);
        toggles.Group();
        for (int32_t text : ToggleTexts) toggles.Button(int16_t(text));
        MenuLayout& settings = bed.layouts[SettingsMenu::LevelIndex];
        settings.Panel(0, 0, 400, 600);
        settings.Group();
        // The panel is element 0 and the group element 1, so entry i becomes element i + 2: 609 at
        // index 0 is element 2, and the first -1 is element 3. A negative entry still fills its
        // place, otherwise the buttons after it would move up.
        for (int32_t text : SettingsTexts) {
            if (text < 0)
                settings.Sprite(0);
            else
                settings.Button(int16_t(text));
        }
        bed.layouts[1].Panel(0, 0, 100, 100);
        bed.Start();
        // Has to be on before a test taps anything, because without it the menus ignore their
        // debug buttons.
        GetGuiSettings().debugMenus = true;
        Open(DebugToggleMenu::Id);
    }
    // Runs after a failed ASSERT in a test body too, so a test that stops halfway doesn't pass its
    // switches on to the next one.
    void TearDown() override {
        GetGuiSettings().debugMenus = false;
        SoundEnabled = MusicEnabled = true;
        SetHudEnabled(true);
        InventoryMenu::freePurchases = false;
        Npc::npcFreeze = Npc::npcHide = false;
        Quest::allQuestsUnlocked = false;
        HintTicker::hintNow = false;
        SetUseBetaPricingServer(false);
        SettingsMenu::achievementProgress = 0;
    }
    // The menu over the options menu (id 1), so that a pop leaves a menu on top.
    void Open(int32_t menu) {
        // The closing and each push get a step of their own, because of several requests made in
        // one step the last one wins.
        bed.menus->RequestCloseAll();
        bed.Step();
        bed.menus->RequestPush(1);
        bed.Step();
        bed.menus->RequestPush(menu);
        bed.Step();
        bed.Step();
    }
    GuiElement* Toggle(int32_t text) { return ButtonOf(DebugToggleMenu::Id, text); }
    GuiElement* Setting(int32_t text) { return ButtonOf(SettingsMenu::Id, text); }
    // Finds a button by the text id it has now, whether it is visible or not. The toggle page has
    // 18 elements and the settings page 22, so a bound of 40 covers both and the null check skips
    // the numbers beyond. A miss fails the test and returns null.
    GuiElement* ButtonOf(int32_t menu, int32_t text) {
        for (int32_t n = 0; n < 40; ++n) {
            GuiElement* element = bed.Element(menu, n);
            if (element && Menu::TextIdOf(element) == text) return element;
        }
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }

    MenuTestBed bed;
    DebugServices* debug = nullptr;
    ParticleManager particles;
};

TEST_F(DebugMenus, TogglesOfOneStepAllApplyAndTheBackButtonStopsTheRest) {
    ASSERT_TRUE(particles.enabled && SoundEnabled && IsHudEnabled());
    // Events come in page order: 619 follows the back button.
    bed.Tap({Toggle(618), Toggle(30), Toggle(620), Toggle(607), Toggle(619)});
    // The buttons before 607 have taken effect: 618 switched the particles, 30 the sound and 620
    // the HUD. 619, which freezes the NPCs, comes after it and was not handled.
    EXPECT_FALSE(particles.enabled);
    EXPECT_FALSE(SoundEnabled);
    EXPECT_TRUE(MusicEnabled);
    EXPECT_FALSE(IsHudEnabled());
    // Still false only because 607 stands between 620 and 619 on the page; moving 619 ahead of it
    // in ToggleTexts would break this check.
    EXPECT_FALSE(Npc::npcFreeze);
    bed.Step();
    // The pop, the step's last request, wins over the closing.
    EXPECT_EQ(bed.menus->GetTopMenuId(), 1);

    Open(DebugToggleMenu::Id);
    // No back button this time, so all the switches apply. The particles were left off above,
    // which is why 618 turns them on again.
    bed.Tap({Toggle(618), Toggle(619), Toggle(621), Toggle(622), Toggle(999)});
    EXPECT_TRUE(particles.enabled);
    EXPECT_TRUE(Npc::npcFreeze);
    EXPECT_TRUE(Npc::npcHide);
    EXPECT_TRUE(InventoryMenu::freePurchases);
    bed.Step();
    // With no pop among the requests the closing stands, and even menu 1 below is gone.
    EXPECT_FALSE(bed.menus->IsMenuOpen());
}

// The renderer's hooks and technique reloads, counted.
class HookRenderer : public RecordingRenderer {
public:
    // Keeps the hook numbers in call order, since the test compares the order and not just the
    // count.
    void RunDebugHook(int32_t hook) override { hooks.push_back(hook); }
    void ReloadTechniques() override { ++reloads; }
    std::vector<int32_t> hooks;
    int32_t reloads = 0;
};

TEST_F(DebugMenus, TheRendererButtonsRunTheirHooksInTheirOrder) {
    // The factory makes the HookRenderer that Init takes up, which is what allows the static_cast
    // below. The hooks therefore have to be set before Init.
    System::SetRendererHooks({[](int, int) -> Renderer* { return new HookRenderer; }, nullptr,
                              [](Renderer* renderer) { delete renderer; }});
    System::SetApplication(nullptr, "DebugMenus");
    System::Init(false, 0);
    auto* renderer = static_cast<HookRenderer*>(System::GetInstance()->GetRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->hooks.size(), 0u);
    for (int32_t text = 610; text <= 616; ++text) {
        // Each of these buttons closes the menus, so the page is opened anew for every one.
        Open(DebugToggleMenu::Id);
        bed.Tap(Toggle(text));
        bed.Step();
        EXPECT_FALSE(bed.menus->IsMenuOpen()) << text;
    }
    // Seven buttons give six hook calls and one reload. The hook numbers don't rise with the text
    // ids: the first call is hook 6, the second hook 2.
    EXPECT_EQ(renderer->hooks, (std::vector<int32_t>{6, 2, 1, 3, 4, 5}));
    EXPECT_EQ(renderer->reloads, 1);
    // The counts are read before this point, while the renderer still exists. The hooks are
    // cleared last, so that later tests get no HookRenderer from them.
    System::Shutdown();
    System::SetRendererHooks({});
}

TEST_F(DebugMenus, TheMusicSwitchStopsTheMusicWithTheSoundOnAndStartsNothing) {
    TestSoundPack pack;
    pack.Start();
    SonraEngine& engine = pack.sounds->GetEngine();
    const int32_t music = pack.sounds->PlayMusic(PooledString("music"), 0);
    ASSERT_NE(music, SoundManager::NoPlayId);
    pack.Step();
    // Makes sure the music really plays first; otherwise the later IsDone could be true without
    // the switch having stopped anything.
    ASSERT_FALSE(engine.IsDone(pack.sounds->GetEmitter(music)));

    // Text 29 is the music switch and 30 the sound switch. Each changes only its own flag, though
    // both stop the music.
    bed.Tap(Toggle(29));
    pack.Step();
    EXPECT_FALSE(MusicEnabled);
    EXPECT_TRUE(SoundEnabled);
    EXPECT_TRUE(engine.IsDone(pack.sounds->GetEmitter(music)));
    // On again: nothing plays by itself.
    Open(DebugToggleMenu::Id);
    bed.Tap(Toggle(29));
    pack.Step();
    EXPECT_TRUE(MusicEnabled);
    EXPECT_FALSE(pack.sounds->IsMusicPlaying());
    // The sound switch stops the music too, and leaves the music switch as it is.
    const int32_t again = pack.sounds->PlayMusic(PooledString("music"), 0);
    pack.Step();
    Open(DebugToggleMenu::Id);
    bed.Tap(Toggle(30));
    pack.Step();
    EXPECT_FALSE(SoundEnabled);
    EXPECT_TRUE(MusicEnabled);
    EXPECT_TRUE(engine.IsDone(pack.sounds->GetEmitter(again)));
    pack.Stop();
}

TEST_F(DebugMenus, TheBackRequestWinsOverTheStepsToggles) {
    // The buttons are pressed in one step, and the back request is set before they are lifted, so
    // that the clicks and the request meet in the same step. The request has to win: neither
    // switch changes.
    bed.Press({Toggle(618), Toggle(620)});
    bed.Step();
    debug->backRequest = true;
    bed.Lift({Toggle(618), Toggle(620)});
    bed.Step();
    bed.Step();
    EXPECT_TRUE(particles.enabled);
    EXPECT_TRUE(IsHudEnabled());
    EXPECT_EQ(bed.menus->GetTopMenuId(), 1);
}

TEST_F(DebugMenus, WithoutTheDebugSettingOnlyTheWayBackWorks) {
    // Turned off with the menu already open, so the setting has to count when a button is clicked
    // and not only on opening.
    GetGuiSettings().debugMenus = false;
    bed.Tap({Toggle(618), Toggle(30)});
    EXPECT_TRUE(particles.enabled);
    EXPECT_TRUE(SoundEnabled);
    bed.Tap(Toggle(607));
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), 1);

    Open(SettingsMenu::Id);
    // With the setting on, these three would flip the frame counter, change the pricing server
    // with its cache file, and delete the saves.
    bed.Tap({Setting(609), Setting(2144), Setting(626)});
    EXPECT_EQ(debug->frameCounterFlips, 0);
    EXPECT_FALSE(UseBetaPricingServer());
    EXPECT_EQ(debug->saveDeletions, 0);
    EXPECT_TRUE(debug->deletedFiles.empty());
}

TEST_F(DebugMenus, TheSettingsMenuKeepsItsSixElementsHidden) {
    Open(SettingsMenu::Id);
    for (int32_t n : SettingsMenu::HiddenElements) {
        GuiElement* element = bed.Element(SettingsMenu::Id, n);
        ASSERT_NE(element, nullptr) << n;
        EXPECT_FALSE(element->IsVisible()) << n;
        // Shown again by force: one step later they must be hidden, so the menu has to hide them
        // while it updates and not just when it opens.
        element->SetVisible(true);
    }
    bed.Step();
    for (int32_t n : SettingsMenu::HiddenElements)
        EXPECT_FALSE(bed.Element(SettingsMenu::Id, n)->IsVisible()) << n;
    // Element 2 is the 609 button, the control that shows the page as a whole isn't hidden.
    EXPECT_TRUE(bed.Element(SettingsMenu::Id, 2)->IsVisible());
}

TEST_F(DebugMenus, SettingsButtonsSwapBetweenTheirTwoStates) {
    Open(SettingsMenu::Id);
    // The pointers are fetched once, because a tap changes the text: after the first one,
    // Setting(638) would find nothing.
    GuiElement* swap = Setting(638);
    GuiElement* quests = Setting(710);
    GuiElement* hint = Setting(2127);
    GuiElement* pricing = Setting(2144);
    struct Case {
        GuiElement* button;
        int32_t after;
        // A plain function pointer; the lambdas below capture nothing and so convert to it.
        bool (*state)();
        bool expected;
    };
    const auto questsOn = [] { return Quest::allQuestsUnlocked; };
    const auto hintOn = [] { return HintTicker::hintNow; };
    const auto beta = [] { return UseBetaPricingServer(); };
    const auto none = [] { return false; };
    // The rows run in order and build on each other. The quests button goes from 710 to 711 and
    // sets its switch, then back to 710 and clears it; a row taken out would shift the expected
    // text of the rows after it.
    const Case cases[] = {
        {swap, 639, none, false},       {swap, 638, none, false},     {quests, 711, questsOn, true},
        {quests, 710, questsOn, false}, {hint, 2128, hintOn, false},  {hint, 2127, hintOn, true},
        {hint, 2128, hintOn, false},    {pricing, 2145, beta, false}, {pricing, 2144, beta, true},
        {pricing, 2145, beta, false},
    };
    // The hint and pricing buttons start at their first id, which clears the switch and offers
    // the other one.
    int32_t cacheDeletions = 0;
    for (const Case& c : cases) {
        const int32_t before = Menu::TextIdOf(c.button);
        bed.Tap(c.button);
        bed.Step();
        EXPECT_EQ(Menu::TextIdOf(c.button), c.after) << before;
        EXPECT_EQ(c.state(), c.expected) << before;
        // Each tap on the pricing button deletes one file, in either direction, and no other row
        // deletes any. The total is therefore 0 up to the first pricing row and 3 after the last.
        if (c.button == pricing) ++cacheDeletions;
        EXPECT_EQ(debug->deletedFiles.size(), size_t(cacheDeletions)) << before;
    }
    EXPECT_EQ(debug->deletedFiles.back(), SettingsMenu::PricingCacheFile);
    EXPECT_EQ(bed.menus->GetTopMenuId(), SettingsMenu::Id);
}

TEST_F(DebugMenus, SettingsSwitchesCheatsAndTheEventsThatStop) {
    Open(SettingsMenu::Id);
    // Four clicks in one step, and all of them are handled. 2124 and 2126 hide themselves once
    // used, while 640 stays.
    bed.Tap({Setting(609), Setting(2124), Setting(2126), Setting(640)});
    EXPECT_EQ(debug->frameCounterFlips, 1);
    EXPECT_EQ(SettingsMenu::achievementProgress, 1);
    EXPECT_FALSE(Setting(2124)->IsVisible());
    EXPECT_TRUE(debug->reminderTest);
    EXPECT_FALSE(Setting(2126)->IsVisible());
    EXPECT_TRUE(Setting(640)->IsVisible());

    // Events come in page order; 724, 4 and 626 end the step's events (2122 would hide itself).
    bed.Tap({Setting(724), Setting(2122)});
    bed.Step();
    EXPECT_TRUE(Setting(2122)->IsVisible());
    // 2122 comes right after 626 on the page, so if the events went on it would be hidden by now.
    bed.Tap({Setting(626), Setting(2122)});
    bed.Step();
    EXPECT_EQ(debug->saveDeletions, 1);
    EXPECT_TRUE(Setting(2122)->IsVisible());
    bed.Tap({Setting(4), Setting(2122)});
    bed.Step();
    EXPECT_TRUE(Setting(2122)->IsVisible());
    EXPECT_EQ(bed.menus->GetTopMenuId(), LevelSelectMenu::Id);

    // The back button does not stop the events after it.
    Open(SettingsMenu::Id);
    // Unlike in the toggle menu, where 607 ends the step's events, here 2122 is still handled and
    // hides itself before the pop.
    bed.Tap({Setting(607), Setting(2122)});
    EXPECT_FALSE(Setting(2122)->IsVisible());
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), 1);
}

TEST_F(DebugMenus, TheCheatsUnlockTheAchievementsAndDeletingTheSavesQuits) {
    AchievementManager achievements;
    TestApplication application;
    System::SetApplication(&application, "DebugMenus");
    Open(SettingsMenu::Id);
    bed.Tap(Setting(2122));
    bed.Step();
    for (int32_t n = 0; n < AchievementManager::Count; ++n)
        EXPECT_TRUE(achievements.IsUnlocked(n)) << n;
    EXPECT_FALSE(Setting(2122)->IsVisible());
    // Checked between the two taps, so that the quit below can only come from 626.
    EXPECT_FALSE(application.IsQuitRequested());
    bed.Tap(Setting(626));
    EXPECT_EQ(debug->saveDeletions, 1);
    EXPECT_TRUE(application.IsQuitRequested());
    // The application is a local of this test, so System must let go of it before it is destroyed.
    System::SetApplication(nullptr, "DebugMenus");
}

} // namespace debugmenus
