// The gameplay state's entry points for the HUD over the demo level: messages and their ends,
// the menus with their music and tabs, the tutorial slots, the quest screens, the countdown's
// sounds, the markers and the free-cash offers' tracking.
#include "app/game/QuestGameHooks.h"
#include "engine/core/MemoryStream.h"
#include "game/characters/PlayerController.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "gui/GlesSprite.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteTween.h"
#include "gui/TextRenderer.h"
#include "gui/TouchManager.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/TutorialMenu.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/sound/SoundPackFixture.h"
#include "tests/support/PlayedSounds.h"
#include "tools/lib/LayoutWriter.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The step counts expected below are worked out for a step of 40 ms: a 200 ms dialog in 5 steps, a
// 4000 ms countdown in 100. Another nominal step would need those literals worked out again.
constexpr int32_t StepMs = Game::NominalStepMs;

// Each test starts with the demo level in play and borrowed pointers to the game's own singletons.
// What a test sets in them, such as modes, switches or pointers to its locals, it puts back itself
// before it ends.
class GameplayHudEntryTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        // The gameplay state is fetched only after the game has run into play. A fatal failure in
        // SetUp makes GoogleTest skip the test's body, so the bodies use these pointers without
        // checking them again.
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        ASSERT_NE(gameplay, nullptr);
        sounds = SoundManager::GetInstance();
        ASSERT_NE(sounds, nullptr);
        // The recorder is bound to the sound manager by reference, so it can be made only once
        // that manager is known. Sounds from the run into play come before it and are not in its
        // list.
        played.emplace(*sounds);
        menus = InterfaceManager::GetInstance();
        ASSERT_NE(menus, nullptr);
    }
    // The recorder goes before the game's sound manager does.
    void TearDown() override {
        // Resetting an empty optional does nothing, so this also holds when SetUp stopped before
        // the recorder was made.
        played.reset();
        DemoGameTest::TearDown();
    }
    // Steps of the message until it ends or the limit; the steps it took.
    int32_t StepsUntilMessageEnds(int32_t limit) {
        // Only the message is stepped here, not the whole game, so nothing else moves on between
        // two checks. The kind is read after each update: a message that ends in the first update
        // gives 1, and so would a call with no message up.
        for (int32_t step = 1; step <= limit; ++step) {
            gameplay->UpdateMessage(StepMs);
            if (gameplay->GetMessageKind() == GS_GamePlay::MessageNone) return step;
        }
        // No real count can be -1, as counting starts at 1, so the tables can use it for "still
        // waiting".
        return -1;
    }
    // A touch that went down and came up at (x, y) in the 480-unit touch space.
    static void Tap(float x, float y) {
        // Both halves of the tap are processed before this returns, so the code under test meets a
        // completed release and not a finger still held down. The coordinates lose their fraction
        // in the cast.
        TouchManager* touches = TouchManager::GetInstance();
        // One change of a touch's state per update.
        touches->PushTouchDown(1, int32_t(x), int32_t(y));
        touches->Update();
        touches->PushTouchUp(1, int32_t(x), int32_t(y));
        touches->Update();
    }

    GS_GamePlay* gameplay = nullptr;
    SoundManager* sounds = nullptr;
    // Optional because the recorder needs a sound manager at construction, and there is none yet
    // when the fixture object is built.
    std::optional<PlayedSounds> played;
    InterfaceManager* menus = nullptr;
};

TEST_F(GameplayHudEntryTest, ADialogWithoutTimeWaitsForAReleaseInItsPromptRecord) {
    // The message layout with its text, prompt and tap-zone records; the zone lies at 100, 40
    // and is 100 by 40 in touch space (words in half units).
    GuiLevel* layout = GuiLevelManager::GetInstance()->GetLevel(2);
    // Level 2 is the manager's own layout object, and parsing into it replaces its records in
    // place, so ShowMessage finds the four records built here without being told of them.
    ASSERT_NE(layout, nullptr);
    LayoutWriter writer;
    // All four records start at 200, 80 in half units, which is 100, 40 in touch space. Only
    // record 3 then gets a size, 200 by 80, so its zone spans x 100 to 200 and y 40 to 80. A tap
    // at 150, 60 hits it, x 250 misses to the right and y 100 misses below.
    for (int32_t r = 0; r < 4; ++r) writer.Add(GuiLevel::FilledRectRecord, 200, 80);
    writer.SetWord(3, GuiLevel::WidthWord, 200);
    writer.SetWord(3, GuiLevel::HeightWord, 80);
    const std::vector<uint8_t> bytes = writer.Build();
    // The stream is given a raw pointer into the vector, so the bytes must stay in scope until
    // Parse has read them.
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui.level"));
    ASSERT_TRUE(layout->Parse(stream, 1));
    struct Case {
        int32_t timeMs;
        float tapX, tapY;
        int32_t endsAfter; // steps, -1 when it still waits after 20
    } cases[] = {
        {0, 150.0f, 60.0f, 1},   // a tap inside ends it in the next step
        {0, 250.0f, 60.0f, -1},  // outside: the dialog keeps waiting
        {0, 150.0f, 100.0f, -1}, // below the zone
        {200, 150.0f, 60.0f, 5}, // timed: runs out by itself, the tap changes nothing
        {200, 250.0f, 60.0f, 5},
    };
    for (const Case& c : cases) {
        gameplay->ShowMessage(std::string("Well met"), GS_GamePlay::MessageDialog, c.timeMs);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMessage);
        // The tap is complete before the first message step, so an untimed dialog can end in step
        // 1. A timed one ignores it and runs down: 200 - 5 * 40 = 0, which ends it in step 5.
        Tap(c.tapX, c.tapY);
        // Twenty steps are 800 ms, four times the longest timer in the table, so -1 means a dialog
        // that really waits and not a slow one.
        EXPECT_EQ(StepsUntilMessageEnds(20), c.endsAfter) << c.timeMs << " " << c.tapX;
        if (c.endsAfter > 0) {
            EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
            // The timer rests at -1 when no message is up. It is looked at only in the cases that
            // end, since the others still have their dialog.
            EXPECT_EQ(gameplay->GetMessageTimerMs(), -1);
        }
        // A release that missed the zone must not reach the next case, and a dialog that still
        // waits has to be hidden by hand before the next one is shown.
        TouchManager::GetInstance()->ClearTouches();
        gameplay->HideMessage();
    }
}

TEST_F(GameplayHudEntryTest, TheLayoutsTweensRunOnWhileADialogHoldsTheHud) {
    // The message layout with a tweened picture behind its four records.
    GuiLevel* layout = GuiLevelManager::GetInstance()->GetLevel(2);
    ASSERT_NE(layout, nullptr);
    LayoutWriter writer;
    for (int32_t r = 0; r < 4; ++r) writer.Add(GuiLevel::FilledRectRecord, 200, 80);
    // The picture is added fifth, at index 4, so the four records the message works with keep
    // their indices 0 to 3.
    const size_t picture = writer.Add(GuiLevel::SpriteRecordType, 100, 100);
    // The word must be set before the bytes are built, because the tween is asked of the parsed
    // layout. Without a tween there the test stops at the null check below.
    writer.SetWord(picture, GuiLevel::TweenWord, 1);
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui.level"));
    ASSERT_TRUE(layout->Parse(stream, 1));
    SpriteTween* tween = layout->GetTween(int32_t(picture));
    ASSERT_NE(tween, nullptr);
    const float to[2] = {150.0f, 50.0f};
    tween->AddMove(to, 1.0f, 0);
    gameplay->ShowMessage(std::string("Well met"), GS_GamePlay::MessageDialog, 0);
    ASSERT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMessage);
    // Where the tween starts is read and not assumed, so the checks below compare real movement
    // with the real start.
    const float startX = tween->GetX();
    // Whole frames run here, not just UpdateMessage, because the point is that a game step held by
    // a dialog still updates the layout. Five of them leave the move unfinished: a position
    // strictly between start and target shows that the tween ran and did not jump to its end.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMessage) << "the dialog waits for a tap";
    EXPECT_GT(tween->GetX(), startX);
    EXPECT_LT(tween->GetX(), to[0]);
    gameplay->HideMessage();
}

TEST_F(GameplayHudEntryTest, AStepOfPlayAdvancesTheOnFootHudsAnimationsByOneTick) {
    // A held animation counts one tick in its record at each update: a step of play with the
    // on-foot layout up must count one, not one for the player's HUD and one for the gameplay's.
    GuiLevel* onFoot = GuiLevelManager::GetInstance()->GetLevel(0);
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(onFoot, nullptr);
    ASSERT_NE(controller, nullptr);
    // The double count could arise only when the player's HUD and the gameplay share one layout
    // object, so the test first makes sure that they do.
    ASSERT_EQ(controller->hudLayout, onFoot);
    // The opening scene's title, dialog and cinematic hold the HUD until they are passed.
    PassTheStartScene();
    // Both conditions are needed, as a cinematic can be up while the HUD mode already says
    // playing.
    const auto inPlay = [&] {
        return gameplay->GetHudMode() == GS_GamePlay::HudPlaying && !gameplay->cinematic;
    };
    // The wait ends as soon as play is free. The limit of 200 frames, 8 seconds of game time,
    // turns a scene that never ends into a failed check and not an endless loop.
    for (int frame = 0; frame < 200 && !inPlay(); ++frame) Frame();
    ASSERT_TRUE(inPlay());
    constexpr int32_t Indicators = 1; // a sprite record the player's HUD draws itself
    ASSERT_EQ(onFoot->GetType(Indicators), GuiLevel::SpriteRecordType);
    // Flag, frame and ticks are set together so that counting starts from a known zero. After the
    // first frame the word must be 1; a second update in the same step would already make it 2.
    onFoot->SetWord(Indicators, GuiLevel::AnimWord, GuiLevel::HoldLastFlag);
    onFoot->SetWord(Indicators, GuiLevel::FrameWord, 0);
    onFoot->SetWord(Indicators, GuiLevel::TicksWord, 0);
    for (int16_t step = 1; step <= 4; ++step) {
        Frame();
        // Each frame is checked to have been plain play, since a dialog, cinematic or tutorial
        // coming up halfway would change what gets updated and make the count meaningless.
        ASSERT_TRUE(inPlay());
        ASSERT_FALSE(gameplay->tutorialShowing);
        EXPECT_EQ(onFoot->GetWord(Indicators, GuiLevel::TicksWord), step);
    }
    // After the fourth tick the held animation has run out and says so in its own word.
    EXPECT_EQ(onFoot->GetWord(Indicators, GuiLevel::FinishedWord), 1);
    onFoot->RestoreAll();
}

TEST_F(GameplayHudEntryTest, ARaceStartsCountdownShowsThroughTheCinematicThatHidesTheHud) {
    RaceDef race;
    race.racers.push_back({});
    // 2500 lies well inside the span that shows as "2". Even if each of the three frames below
    // takes 40 ms off, 2380 is left and the digit is the same.
    race.countdownMs = 2500;
    MapRoutes* routes = MapRoutes::GetInstance();
    ASSERT_NE(routes, nullptr);
    // The level's routes now point at a local race, so the pointer has to be taken out again
    // before this function returns.
    routes->race = &race;
    TextRenderer* text = TextRenderer::GetInstance();
    ASSERT_NE(text, nullptr);
    auto countdownShown = [&] {
        // The list is emptied right before the frame, so a "2" found in it was drawn by this frame
        // and is not left from an earlier one. The text must match whole: "12" would not count.
        text->ClearDrawnTexts();
        Frame();
        const auto& drawn = text->GetDrawnTexts();
        return std::any_of(drawn.begin(), drawn.end(),
                           [](const TextRenderer::DrawnText& t) { return t.text == "2"; });
    };
    gameplay->SetCinematic(true, false, false);
    EXPECT_TRUE(countdownShown()) << "the scene before the start";
    gameplay->SetCinematic(false, false, false);
    SetHudEnabled(false);
    EXPECT_TRUE(countdownShown()) << "play with the HUD switched off";
    SetHudEnabled(true);
    // The countdown time stays set, so the missing text can come only from the empty list of
    // racers.
    race.racers.clear();
    gameplay->SetCinematic(true, false, false);
    EXPECT_FALSE(countdownShown()) << "a race without racers";
    gameplay->SetCinematic(false, false, false);
    routes->race = nullptr;
}

TEST_F(GameplayHudEntryTest, TheMessageKeepsItsOwnCopyOfTheText) {
    auto text = std::make_unique<std::string>("Ride to the ranch before dusk");
    gameplay->ShowMessage(*text, GS_GamePlay::MessageTimed, 100);
    // The source string is destroyed before the message is read, so a message that merely referred
    // to it could not pass by luck.
    text.reset();
    EXPECT_EQ(gameplay->GetMessageText(), "Ride to the ranch before dusk");
    // A timed box ends once its timer is below 0: 100 - 3 * 40 < 0.
    EXPECT_EQ(StepsUntilMessageEnds(10), 3);
}

TEST_F(GameplayHudEntryTest, ATitleFadesInHoldsAndFadesOutWithoutTakingTheHud) {
    gameplay->ShowMessage(std::string("Chapter One"), GS_GamePlay::MessageTitle, 3000);
    // Unlike a dialog, a title leaves the HUD in playing mode while it is up.
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    float highest = 0.0f;
    int32_t opaqueSteps = 0;
    int32_t steps = 0;
    // The step limit keeps a title that never ends from hanging the run; the time checks below
    // then fail.
    while (gameplay->GetMessageKind() == GS_GamePlay::MessageTitle && steps < 1000) {
        gameplay->UpdateMessage(StepMs);
        ++steps;
        highest = std::max(highest, gameplay->GetTitleAlpha());
        // The comparison is exact on purpose: while the title is held its alpha must be 1.0f
        // itself, not a sum of fade steps that comes close to it.
        if (gameplay->GetTitleAlpha() == 1.0f) ++opaqueSteps;
    }
    // The highest value being exactly 1 also shows that the fade in does not overshoot.
    EXPECT_EQ(highest, 1.0f);
    // About one second in, three held and one out.
    EXPECT_NEAR(steps * StepMs, 5000, 2 * StepMs);
    // The 3000 passed in covers the hold alone, with the fades added around it. The tolerance of
    // 80 ms allows 73 to 77 opaque steps here and 123 to 127 steps in all.
    EXPECT_NEAR(opaqueSteps * StepMs, 3000, 2 * StepMs);
}

TEST_F(GameplayHudEntryTest, ATitleWritesItsAlphaIntoItsRecordUnlessTheOverlayPanelIsUp) {
    GuiLevel* layout = GuiLevelManager::GetInstance()->GetLevel(0);
    ASSERT_NE(layout, nullptr);
    // The demo's on-foot layout has no title record: one with 81 records stands in.
    LayoutWriter writer;
    // The loop includes 80, giving 81 records, because the title's record is found by its index
    // and must be the last one here.
    for (int32_t r = 0; r <= 80; ++r) writer.Add(GuiLevel::FilledRectRecord, 0, 0);
    writer.SetWord(80, GuiLevel::TextAlphaWord, 0);
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui.level"));
    ASSERT_TRUE(layout->Parse(stream, 1));
    // The alpha word must lie inside the record, or the reads and writes below would have nothing
    // to work on.
    ASSERT_GT(layout->GetRecordSize(80), GuiLevel::TextAlphaWord);
    gameplay->ShowMessage(std::string("Chapter One"), GS_GamePlay::MessageTitle, 3000);
    // Ten steps are 400 ms, part of the way through the fade in, so the alpha is above 0 and the
    // value written can be told from an untouched zero.
    for (int32_t i = 0; i < 10; ++i) gameplay->UpdateMessage(StepMs);
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    // An alpha of 0 to 1 times 255 can never give -1, so finding it again proves that DrawMessage
    // wrote nothing while the panel was up.
    layout->SetWord(80, GuiLevel::TextAlphaWord, -1);
    controller->overlayPanelUp = true;
    gameplay->DrawMessage();
    EXPECT_EQ(layout->GetWord(80, GuiLevel::TextAlphaWord), -1);
    controller->overlayPanelUp = false;
    gameplay->DrawMessage();
    EXPECT_EQ(layout->GetWord(80, GuiLevel::TextAlphaWord),
              int16_t(gameplay->GetTitleAlpha() * 255.0f));
    EXPECT_GT(layout->GetWord(80, GuiLevel::TextAlphaWord), 0);
    gameplay->HideMessage();
}

TEST_F(GameplayHudEntryTest, AQuestionWaitsForThePopupsAnswerAndTurnsItAround) {
    Popup* popup = Popup::GetInstance();
    ASSERT_NE(popup, nullptr);
    struct Case {
        int32_t popupAnswer;
        int32_t questionAnswer;
    } cases[] = {{1, 0}, {0, 1}};
    for (const Case& c : cases) {
        // Neither answer is 7, so a question that ended without storing its answer would show up
        // in the last check.
        gameplay->questionAnswer = 7;
        gameplay->StartQuestion("Duel him?", "Draw", "Walk away", "");
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMessage);
        ASSERT_TRUE(popup->IsVisible());
        EXPECT_EQ(popup->GetKind(), Popup::KindQuestion);
        EXPECT_EQ(popup->GetText(), "Duel him?");
        EXPECT_EQ(popup->GetNoLabel(), "Walk away");
        // Unanswered, the popup takes the steps and the question stays.
        for (int32_t i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageQuestion);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMessage);
        // Choosing only answers the popup. The question takes the answer over in the next frame,
        // turned around: 1 becomes 0 and 0 becomes 1.
        popup->Choose(Popup::Answer(c.popupAnswer));
        Frame();
        EXPECT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageNone);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
        EXPECT_EQ(gameplay->questionAnswer, c.questionAnswer);
    }
}

TEST_F(GameplayHudEntryTest, TheLootMenuOpensTheTabOfTheItemsCategory) {
    InventoryMenu* inventory = menus->Find<InventoryMenu>();
    ASSERT_NE(inventory, nullptr);
    // Pairs of item type and expected tab. Types 5, 6 and 7 have tabs of their own; the others
    // tried, among them 0 and 8 at the ends, fall back to tab 1.
    const std::pair<int32_t, int32_t> tabs[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 4},
                                                {6, 2}, {7, 3}, {8, 1}, {0, 1}};
    for (const auto& [type, tab] : tabs) {
        ItemDef item;
        item.itemType = type;
        played->Clear();
        gameplay->OpenLootMenu(&item);
        EXPECT_EQ(inventory->tab, tab) << type;
        // An item the inventory does not hold selects nothing.
        EXPECT_EQ(inventory->GetSelectedIndex(), InventoryMenu::NoSelection);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudEquipment);
        EXPECT_EQ(played->Labels(), std::vector<std::string>{"sfx_ui_chest_open"});
        // The HUD goes back to its normal state between cases, so each opening is tested from the
        // same start.
        gameplay->ResetHudState();
    }
}

TEST_F(GameplayHudEntryTest, AFullBagOpensTheBagTabUnderItsNote) {
    InventoryMenu* inventory = menus->Find<InventoryMenu>();
    ASSERT_NE(inventory, nullptr);
    // The menu is put on another tab first, so finding the bag tab later shows that the call chose
    // it.
    inventory->SetTab(InventoryMenu::WeaponsTab);
    gameplay->OpenFullBagMenu();
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudEquipment);
    // The push rebuilds the shelf; the note stays over it.
    for (int32_t i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
    EXPECT_EQ(inventory->GetTab(), InventoryMenu::BagTab);
    EXPECT_TRUE(inventory->IsInfoBoxShown());
    EXPECT_EQ(inventory->infoText, InventoryMenu::BagFullText);
    gameplay->ResetHudState();
}

TEST_F(GameplayHudEntryTest, ATutorialSlotShowsItsEntryUnlessAnotherWaits) {
    TutorialMenu* tutorial = menus->Find<TutorialMenu>();
    ASSERT_NE(tutorial, nullptr);
    // Pairs of slot and entry. A slot is a bit number in tutorialsShown, an entry is what the
    // tutorial menu shows, and the two numberings are unrelated: slot 12 shows entry 3.
    const std::pair<int32_t, int32_t> slots[] = {{0, 9}, {8, 21}, {12, 3}, {15, 54}};
    for (const auto& [slot, entry] : slots) {
        // With its bit still set the slot would count as seen, and the call would show nothing.
        gameplay->tutorialsShown = 0;
        gameplay->ShowTutorialOnce(slot);
        EXPECT_TRUE(gameplay->tutorialShowing);
        EXPECT_EQ(tutorial->GetTop(), entry) << slot;
        // Only the interaction prompt (3) keeps the player's controls running.
        EXPECT_EQ(gameplay->tutorialKeepsPlaying, entry == 3);
        // The mask holds the one bit of this slot and no other: slot 8 gives 256, slot 15 gives
        // 32768.
        EXPECT_EQ(gameplay->tutorialsShown, 1u << slot);
        gameplay->CleanTutorials();
        EXPECT_FALSE(gameplay->tutorialShowing);
        EXPECT_FALSE(menus->IsMenuOpen());
        EXPECT_EQ(tutorial->GetCount(), 0);
    }
    // With a prompt pending the request goes, and its bit stays clear for a later call.
    gameplay->ShowTutorial(25);
    gameplay->tutorialsShown = 0;
    gameplay->ShowTutorialOnce(3);
    EXPECT_EQ(tutorial->GetTop(), 25);
    EXPECT_EQ(tutorial->GetCount(), 1);
    EXPECT_EQ(gameplay->tutorialsShown, 0u);
    gameplay->CleanTutorials();
    // A slot shown before is not shown again (the prompts ask every step), except slot 1 in
    // tutorial mode.
    gameplay->tutorialsShown = 1u << 3 | 1u << 1;
    gameplay->ShowTutorialOnce(3);
    EXPECT_EQ(tutorial->GetTop(), TutorialMenu::NoEntry);
    gameplay->SetTutorialMode(true);
    gameplay->ShowTutorialOnce(1);
    EXPECT_EQ(tutorial->GetTop(), 10);
    gameplay->SetTutorialMode(false);
    gameplay->CleanTutorials();
    gameplay->tutorialsShown = 0;
    // A slot outside the table names no entry.
    for (const int32_t slot : {-1, 16, 40}) gameplay->ShowTutorialOnce(slot);
    EXPECT_EQ(tutorial->GetTop(), TutorialMenu::NoEntry);
    EXPECT_EQ(gameplay->tutorialsShown, 0u);
}

TEST_F(GameplayHudEntryTest, TheOfferScreensAnswerIsKeptOnlyWhenAcceptedAndConfirmedOverAMenu) {
    // The answer counts as accepted when accept and confirm are both true and the HUD is still in
    // menu mode; the save wish is kept only along with an accepted answer. Each of the last three
    // rows breaks exactly one of the three conditions.
    struct Case {
        bool accept, confirm, save;
        int32_t hudMode;
        bool accepted, saveOnAccept;
    } cases[] = {
        {true, true, true, GS_GamePlay::HudMenu, true, true},
        {true, true, false, GS_GamePlay::HudMenu, true, false},
        {true, false, true, GS_GamePlay::HudMenu, false, false},
        {false, true, true, GS_GamePlay::HudMenu, false, false},
        {true, true, true, GS_GamePlay::HudPlaying, false, false},
    };
    QuestLinker linker;
    for (const Case& c : cases) {
        gameplay->ShowQuestInterface(&linker);
        EXPECT_TRUE(gameplay->questPanelActive);
        EXPECT_TRUE(gameplay->questOfferMode);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
        gameplay->worldFrozen = true;
        // Preset to the opposite of what is expected, so a close that left the flag alone would
        // fail in every row.
        gameplay->offerAccepted = !c.accepted;
        gameplay->SetHudMode(c.hudMode);
        gameplay->OnQuestOfferClosed(c.accept, c.confirm, c.save);
        EXPECT_FALSE(gameplay->worldFrozen);
        EXPECT_FALSE(gameplay->questPanelActive);
        EXPECT_EQ(gameplay->offerAccepted, c.accepted) << c.accept << c.confirm << c.hudMode;
        EXPECT_EQ(gameplay->saveOnAccept, c.saveOnAccept);
    }
    // The gameplay state outlives the local linker, so its pointer must not stay behind.
    gameplay->questPanelLinker = nullptr;
}

TEST_F(GameplayHudEntryTest, AFinishedQuestShowsTheMissionScreenExceptInTutorialMode) {
    MissionCompleteMenu* screen = menus->Find<MissionCompleteMenu>();
    ASSERT_NE(screen, nullptr);
    QuestLinker linker;
    // The screen counts how often it was prepared. The test compares with the count at its start,
    // so earlier preparations do not matter.
    const int32_t prepared = screen->prepared;
    gameplay->FinishQuest(&linker);
    EXPECT_TRUE(gameplay->questFinished && gameplay->questEnded && gameplay->questPanelActive);
    EXPECT_FALSE(gameplay->questOfferMode);
    EXPECT_EQ(screen->prepared, prepared + 1);

    // The first finish left the panel active. It is cleared by hand, so that the check after the
    // second finish shows whether that call opened it again.
    gameplay->questPanelActive = false;
    gameplay->SetTutorialMode(true);
    // The world is frozen beforehand to show that a finish in tutorial mode, which opens no
    // screen, still lets it run on.
    gameplay->worldFrozen = true;
    QuestLinker::questLevelResult = 0;
    gameplay->FinishQuest(&linker);
    EXPECT_FALSE(gameplay->questPanelActive);
    EXPECT_EQ(screen->prepared, prepared + 1);
    EXPECT_FALSE(gameplay->worldFrozen);

    // Tutorial mode is still on here: it suppresses the screen for a finished quest but not for a
    // stopped one. The 3 is passed through to the screen unchanged.
    gameplay->StopQuest(&linker, 3);
    EXPECT_TRUE(gameplay->questEnded && gameplay->questPanelActive);
    EXPECT_FALSE(gameplay->questFinished);
    EXPECT_EQ(screen->stopFlag, 3);
    EXPECT_EQ(screen->prepared, prepared + 2);
    gameplay->SetTutorialMode(false);
    gameplay->questPanelActive = false;
    gameplay->questPanelLinker = nullptr;
}

TEST_F(GameplayHudEntryTest, TheQuestButtonTakesTheMinimapsSheetAndTheCentreOfItsBox) {
    // As the level came into play: the sheet of on-foot record 20, centred in record 70 (words
    // in half units, the half size halved once more).
    const GuiLevel* layout = GuiLevelManager::GetInstance()->GetLevel(0);
    ASSERT_NE(layout, nullptr);
    const SpriteAnimPlayer& button = gameplay->GetQuestButtonAnim();
    // The record's word 5 is one below the bank's sprite number, hence the added 1.
    GlesSprite* sheet = SpriteBank::GetInstance()->GetSprite(layout->GetWord(20, 5) + 1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(button.GetSprite(), sheet);
    // The halvings are whole-number divisions done one after the other, before the conversion to
    // float. With a position word of 100 and a size word of 50 this is 50 + 25 / 2 = 62, not 62.5.
    EXPECT_EQ(button.GetX(), float(layout->GetWord(70, 2) / 2 + (layout->GetWord(70, 5) / 2) / 2));
    EXPECT_EQ(button.GetY(), float(layout->GetWord(70, 3) / 2 + (layout->GetWord(70, 6) / 2) / 2));
    EXPECT_FALSE(button.IsPlaying());
    // An objective plays its quest icon's animation on it; none stops it again.
    Quest quest;
    // Icon 0 is expected to play animation 1, so the sheet needs at least two animations, which is
    // checked before the step is set.
    quest.mapIcon = 0;
    QuestStep step;
    step.quest = &quest;
    ASSERT_GT(sheet->GetAnimationCount(), 1);
    gameplay->SetCurrentStep(&step);
    EXPECT_EQ(button.GetAnimation(), 1);
    gameplay->SetCurrentStep(nullptr);
    EXPECT_FALSE(button.IsPlaying());
}

TEST_F(GameplayHudEntryTest, TheObjectiveRoutesTheMinimapAndNullClearsTheRoute) {
    Minimap* minimap = Minimap::GetInstance();
    ASSERT_NE(minimap, nullptr);
    Quest quest;
    QuestStep step;
    step.quest = &quest;
    QuestLinker linker;
    linker.quest = &quest;
    // The route can be set through a step or through a linked quest. Both ways must switch it on,
    // and null must clear it through the same call that set it.
    for (const bool linked : {false, true}) {
        // Cleared first, so an active route afterwards comes from this call and not from the level
        // or the round before.
        minimap->ClearQuestRoute();
        if (linked) {
            gameplay->SetLinkedQuest(&linker);
        } else {
            gameplay->SetCurrentStep(&step);
        }
        EXPECT_TRUE(minimap->questRouteActive) << linked;
        if (linked) {
            gameplay->SetLinkedQuest(nullptr);
        } else {
            gameplay->SetCurrentStep(nullptr);
        }
        EXPECT_FALSE(minimap->questRouteActive) << linked;
        EXPECT_TRUE(minimap->questRoute.points.empty());
        EXPECT_FALSE(gameplay->GetQuestButtonAnim().IsPlaying());
    }
    EXPECT_EQ(gameplay->currentQuestStep, nullptr);
    EXPECT_EQ(gameplay->linkedQuestLinker, nullptr);
}

TEST_F(GameplayHudEntryTest, TheTeleportButtonFadesOutThenActivatesTheStep) {
    TouchManager* touches = TouchManager::GetInstance();
    // The zone covers x 400 to 440 and y 20 to 60. A tap at 420, 40 lands in its middle, one at
    // 300, 40 passes it on the left.
    touches->AddKeyZone(TouchRect{400, 20, 440, 60}, 4);
    QuestStep step;
    gameplay->SetCurrentStep(&step);
    // Entry 9 of the switches gates the button: with it at 0 even a tap in the middle of the zone
    // does nothing.
    gameplay->controlSwitches[9] = 0;
    Tap(420, 40);
    gameplay->HandleQuestTeleportButton(StepMs);
    EXPECT_FALSE(gameplay->questTeleportPending) << "its switch is off";
    gameplay->controlSwitches[9] = 1;
    Tap(300, 40);
    gameplay->HandleQuestTeleportButton(StepMs);
    EXPECT_FALSE(gameplay->questTeleportPending) << "released outside the zone";
    played->Clear();
    Tap(420, 40);
    gameplay->HandleQuestTeleportButton(StepMs);
    ASSERT_TRUE(gameplay->questTeleportPending);
    EXPECT_TRUE(gameplay->IsCinematicActive());
    EXPECT_FALSE(gameplay->cinematicSkippable);
    EXPECT_EQ(gameplay->GetFadeKind(), 2);
    EXPECT_EQ(gameplay->GetFadeMs(), 1000);
    // Only the first sound is checked, so others may follow it without breaking the test.
    EXPECT_EQ(played->Labels().front(), "sfx_ui_select");
    touches->ClearTouches();
    // The steps of the fade, then the one that goes to the objective.
    int32_t steps = 0;
    // The step is not activated at the tap but once the fade is over, about 1000 / 40 = 25 frames
    // later. The limit of 100 ends the loop if that never happens.
    while (gameplay->questTeleportPending && steps < 100) {
        Frame();
        ++steps;
    }
    EXPECT_NEAR(steps * StepMs, 1000, 2 * StepMs);
    EXPECT_FALSE(gameplay->IsCinematicActive());
    // Going to the objective also drops it as the gameplay's current step, so no pointer to the
    // local step remains.
    EXPECT_EQ(gameplay->currentQuestStep, nullptr);
    EXPECT_EQ(step.state, QuestStep::StateActive);
    gameplay->controlSwitches[9] = 0;
}

TEST_F(GameplayHudEntryTest, TheCountdownTicksEachSecondAndSoundsTheStartOnce) {
    gameplay->StartCountdown();
    played->Clear();
    // One step through the gameplay's own update: the world runs the countdown.
    Frame();
    // The countdown starts from 4000 and one frame must take off exactly one step, leaving 3960.
    // Were it updated twice in a frame, 3920 would be left.
    EXPECT_EQ(gameplay->countdownMs, 4000 - StepMs);
    int32_t steps = 1;
    bool finishedSeen = false;
    while (gameplay->countdownActive && steps < 1000) {
        // Finished and active overlap: from 1000 ms down the countdown already reports finished,
        // while it stays active until it reaches 0.
        EXPECT_EQ(gameplay->IsCountdownFinished(), gameplay->countdownMs <= 1000);
        finishedSeen = finishedSeen || gameplay->IsCountdownFinished();
        gameplay->UpdateCountdown(StepMs);
        ++steps;
    }
    const std::vector<std::string> expected = {"sfx_ui_race_countdown", "sfx_ui_race_countdown",
                                               "sfx_ui_race_countdown", "sfx_ui_race_start"};
    std::vector<std::string> race;
    for (const std::string& label : played->Labels())
        if (label.rfind("sfx_ui_race", 0) == 0) race.push_back(label);
    EXPECT_EQ(race, expected);
    EXPECT_TRUE(finishedSeen);
    // Active until it reached 0: 4000 / 40 steps.
    EXPECT_EQ(steps, 100);
    EXPECT_LE(gameplay->countdownMs, 0);
}

TEST_F(GameplayHudEntryTest, MarkersTakeTheFirstFreeSlotAndLeaveWithTheirObjects) {
    auto& markers = gameplay->GetMarkers();
    // The level may have set markers of its own, and the slot numbers expected below hold only
    // from an empty table.
    for (auto& marker : markers) marker = {};
    std::vector<std::unique_ptr<Entity>> entities;
    // Each entity is owned on its own, so that one can be destroyed later while the others live
    // on.
    for (int32_t i = 0; i < 7; ++i) entities.push_back(std::make_unique<Entity>());
    gameplay->SetMarker(nullptr, true, 9);
    EXPECT_EQ(markers[0].entity, nullptr);
    // Entity i lands in slot i with frame 10 + i, the numbering that the checks below rely on.
    for (int32_t i = 0; i < 5; ++i) gameplay->SetMarker(entities[i].get(), true, 10 + i);
    // All five taken: the sixth is dropped.
    gameplay->SetMarker(entities[5].get(), true, 15);
    for (const auto& marker : markers) EXPECT_NE(marker.entity, entities[5].get());
    // Taking two away leaves their frames; a new one goes to the first free slot.
    gameplay->SetMarker(entities[3].get(), false, 0);
    gameplay->SetMarker(entities[1].get(), false, 0);
    EXPECT_EQ(markers[1].entity, nullptr);
    EXPECT_EQ(markers[1].frame, 11);
    gameplay->SetMarker(entities[5].get(), true, 20);
    EXPECT_EQ(markers[1].entity, entities[5].get());
    EXPECT_EQ(markers[1].frame, 20);
    // Marking again moves the entity to the first free slot with its new frame.
    gameplay->SetMarker(entities[4].get(), true, 21);
    EXPECT_EQ(markers[3].entity, entities[4].get());
    EXPECT_EQ(markers[3].frame, 21);
    EXPECT_EQ(markers[4].entity, nullptr);
    // An object that goes frees its slot.
    entities[0].reset();
    EXPECT_EQ(markers[0].entity, nullptr);
    EXPECT_EQ(markers[0].frame, 10);
}

TEST_F(GameplayHudEntryTest, TheFreeCashOffersAreTrackedAsAnInterfaceEvent) {
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    ASSERT_NE(tracking, nullptr);
    // The event's parameter name is set up by the test, because the check below looks for it by
    // name in the queued text.
    tracking->ParseEventParameters("2696;ui");
    // What the game queued before is dropped, so the one event counted below belongs to the call.
    tracking->ClearQueuedEvents();
    gameplay->ShowFreeCashOffers();
    const std::vector<std::string> events = tracking->GetQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("2696"), std::string::npos);
    EXPECT_NE(events[0].find("\"ui\" : 13728"), std::string::npos) << events[0];
    EXPECT_FALSE(gameplay->IsFreeCashReady()) << "no host attached";
}

// The menu music over a sound engine that plays (the demo's test bed has no audio driver).
class GameplayMenuMusicTest : public ::testing::Test {
protected:
    void SetUp() override { pack.Start(); }
    void TearDown() override { pack.Stop(); }
    TestSoundPack pack;
};

TEST_F(GameplayMenuMusicTest, OpeningAMenuPausesTheGameAndStartsTheMapMusicUnlessMenuMusicPlays) {
    InterfaceManager menus;
    // The gameplay object is handed no menu manager, so it has to find the one created above,
    // which must therefore exist first and go last.
    GS_GamePlay gameplay;
    SoundManager* sounds = pack.sounds;
    PlayedSounds& played = *pack.played;
    played.Clear();
    gameplay.OpenMenu(3);
    EXPECT_EQ(gameplay.GetHudMode(), GS_GamePlay::HudMenu);
    EXPECT_TRUE(sounds->AreSoundsPaused());
    EXPECT_TRUE(sounds->AreAmbientLoopsPaused()) << "no quest runs";
    EXPECT_TRUE(sounds->IsMusicPaused());
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"m_map"});
    // The push is only requested: no frame runs in this test to carry it out.
    EXPECT_EQ(menus.GetPending(), InterfaceManager::PushCommand);

    // While a menu music plays nothing is paused or started, whatever the menu.
    sounds->ResumeSounds();
    sounds->ResumeMusic();
    const int32_t music = sounds->PlayMusic(PooledString("theme"), 0);
    // The engine needs a step before the music counts as playing, and OpenMenu behaves differently
    // only while it does.
    pack.Step();
    ASSERT_TRUE(sounds->IsPlaying(music));
    menus.SetMenuMusic(music);
    played.Clear();
    gameplay.OpenMenu(10);
    EXPECT_FALSE(sounds->AreSoundsPaused());
    EXPECT_FALSE(sounds->IsMusicPaused());
    EXPECT_TRUE(played.Labels().empty());
    EXPECT_EQ(menus.GetMenuMusic(), music);

    // The lock puzzle brings its own music once the menu music is gone.
    menus.SetMenuMusic(InterfaceManager::NoMusic);
    // The record is still empty from the checks above, so the single label belongs to this call.
    // Menu 10 starts the puzzle music where menu 3 started the map's.
    gameplay.OpenMenu(10);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"m_puzzle"});
}

// The pause menu brings its music up on its first update, but never over a running main quest.
TEST_F(GameplayMenuMusicTest, ThePauseMenuStartsItsMusicOnlyWhileNoMainQuestRuns) {
    InstallQuestGameHooks();
    InterfaceManager menus;
    PauseMenu pause;
    Quest mainQuest;
    PlayedSounds& played = *pack.played;
    // The running quest comes first on purpose. The same menu object must then still start its
    // music in the second round, so an update held back by a quest does not use up the start.
    for (const bool questRuns : {true, false}) {
        SCOPED_TRACE(questRuns ? "a main quest runs" : "no main quest");
        Quest::runningMainQuest = questRuns ? &mainQuest : nullptr;
        played.Clear();
        pause.Update(0);
        EXPECT_EQ(played.Labels(), questRuns ? std::vector<std::string>{}
                                             : std::vector<std::string>{PauseMenu::MenuMusic});
    }
    Quest::runningMainQuest = nullptr;
    // The hooks and the running quest are global state that later tests would see, and mainQuest
    // is a local, so both are taken back here.
    RemoveQuestGameHooks();
}

TEST_F(GameplayMenuMusicTest, TheEquipmentMenuStopsAPlayingMenuMusicAndStartsTheMapMusic) {
    InterfaceManager menus;
    auto inventory = std::make_unique<InventoryMenu>();
    // The pointer is taken before the move, since the manager owns the menu afterwards. It stays
    // usable as long as the manager keeps the menu.
    InventoryMenu* shown = inventory.get();
    menus.AddMenu(std::move(inventory));
    GS_GamePlay gameplay;
    SoundManager* sounds = pack.sounds;
    PlayedSounds& played = *pack.played;
    const int32_t music = sounds->PlayMusic(PooledString("theme"), 0);
    pack.Step();
    ASSERT_TRUE(sounds->IsPlaying(music));
    menus.SetMenuMusic(music);
    played.Clear();
    gameplay.OpenEquipmentFromQuest();
    EXPECT_TRUE(gameplay.questPanelSuspended);
    EXPECT_EQ(gameplay.GetHudMode(), GS_GamePlay::HudEquipment);
    EXPECT_EQ(shown->tab, 4);
    EXPECT_FALSE(sounds->AreSoundsPaused()) << "the menu music is stopped instead";
    // The order matters too: the map music starts before the confirm sound is played.
    const std::vector<std::string> expected = {"m_map", "sfx_ui_confirm"};
    EXPECT_EQ(played.Labels(), expected);
    // The manager must no longer name the stopped music as its menu music.
    EXPECT_NE(menus.GetMenuMusic(), music);
    EXPECT_EQ(menus.GetPending(), InterfaceManager::PushCommand);
}

} // namespace
