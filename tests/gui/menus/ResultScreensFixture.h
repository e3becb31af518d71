/*
 * Gives tests of both screens a test bed, a quest with its linker and a fake gameplay state that
 * records calls. The fixture's constructor fills layouts and texts and installs the recorder as
 * the result services, keeping a plain pointer to it in `game`. Tests set the recorder's answers
 * through `game`, start the bed themselves, drive a screen with TapOn and then read what was
 * recorded. The destructor removes the recorder and resets the share settings, so that nothing
 * carries over to the next test.
 */
#pragma once
// The quest result and level-up screens on the real interface manager: their layouts (36, 20
// and the item cell 22) with the elements the screens use, their texts, and the gameplay
// state's side recorded.
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceLevel.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ResultScreenServices.h"
#include "gui/menus/ShareSettings.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace result_screens {

// Getters answer from the public fields, which a test may change at any moment; the other calls
// just count or store their arguments, so nothing in the game reacts to them.
class RecordingResultServices : public ResultScreenServices {
public:
    // The defaulted comparison lets a test compare the whole list of closings at once; the values
    // go in the order accept, confirm, save.
    struct Closed {
        bool accept, confirm, save;
        bool operator==(const Closed&) const = default;
    };
    QuestLinker* GetCurrentLinker() const override { return linker; }
    bool HasQuestResult() const override { return questResult; }
    bool IsQuestCompleted() const override { return completed; }
    bool IsQuestScreensMode() const override { return screensMode; }
    void OnQuestOfferClosed(bool accept, bool confirm, bool save) override {
        closed.push_back({accept, confirm, save});
    }
    // `retry` has three states: -1 until the first call, then 0 for refused and 1 for accepted.
    void SetRetryAccepted(bool accepted) override { retry = accepted ? 1 : 0; }
    void FinishQuest(QuestLinker* finished) override { finishedLinkers.push_back(finished); }
    void ClearReofferFlag() override { ++reofferClears; }
    void RequestFollowUpPopup() override { ++followUps; }
    void OpenEquipmentFromQuest() override { ++equipmentOpens; }
    void OpenShopAtItem(const ItemDef* item) override { shopItems.push_back(item); }
    int32_t GetPlayerLevel() const override { return level; }
    float GetPlayerMaxHealth() const override { return maxHealth; }
    void RevivePlayer() override { ++revives; }
    void ClearMinimapMarkers() override { ++markerClears; }
    void SaveCommon() override { ++commonSaves; }
    void SaveQuests() override { ++questSaves; }
    int32_t GetCompletedQuestCount() const override { return completedCount; }
    bool IsRateOfferEnabled() const override { return rateOffer; }
    bool IsNotificationOfferEnabled() const override { return notificationOffer; }
    std::string GetGameId() const override { return gameId; }

    QuestLinker* linker = nullptr;
    bool questResult = true, completed = true, screensMode = false;
    std::vector<Closed> closed;
    std::vector<QuestLinker*> finishedLinkers;
    std::vector<const ItemDef*> shopItems;
    int32_t retry = -1, reofferClears = 0, followUps = 0, equipmentOpens = 0, revives = 0;
    int32_t markerClears = 0, commonSaves = 0, questSaves = 0;
    int32_t level = 0;
    // The fraction tells cutting from rounding in an integer text: "Health %d" would read 150 for
    // the one and 151 for the other.
    float maxHealth = 150.6f;
    int32_t completedCount = 0;
    bool rateOffer = false, notificationOffer = false;
    std::string gameId;
};

class ResultScreensFixture {
public:
    // Elements of the result screen's layout beyond those the screen names: its buttons.
    static constexpr int32_t CloseButton = 47, GiveUpButton = 48, RetryButton = 49,
                             EquipmentButton = 50, ShareButton = 51;
    // The level-up screen's close and share buttons.
    static constexpr int32_t LevelUpClose = 29, LevelUpShare = 30;

    // Does not start the bed: the test class does that once its own changes to layouts or state
    // are made.
    ResultScreensFixture() {
        BuildResultLayout();
        BuildLevelUpLayouts();
        bed.texts.SetText(0, 595, "Level %d complete");
        bed.texts.SetText(0, 596, "Quest complete");
        bed.texts.SetText(0, 597, "Level %d failed");
        bed.texts.SetText(0, 747, "+%s");
        bed.texts.SetText(0, 732, "Skip for %d");
        bed.texts.SetText(0, 659, "Health %d");
        bed.texts.SetText(0, 660, "Unlocked");
        bed.texts.SetText(0, 40, "Ride");
        // Ownership moves to Install, so `game` is a borrowed pointer and must not be used once
        // the services have been replaced.
        auto owned = std::make_unique<RecordingResultServices>();
        game = owned.get();
        ResultScreenServices::Install(std::move(owned));
        linker.nameTextID = 40;
        linker.iterations = {{0, 0, 250, 40}, {0, 0, 75, 0}};
        linker.winSoundLabel = PooledString("win_tune");
        linker.failSoundLabel = PooledString("fail_tune");
        linker.quest = &quest;
        quest.numLevels = 3;
        quest.level = 1;
        game->linker = &linker;
    }
    ~ResultScreensFixture() {
        // Quest and linker are both members here; parting them first means the linker holds no
        // pointer to the quest when it is destroyed.
        linker.quest = nullptr;
        ResultScreenServices::Install(nullptr);
        // These settings outlive the fixture, so a test's changes would otherwise reach the next
        // one.
        GetShareSettings() = ShareSettings();
    }

    // Taps an element of a screen the gameplay state updates itself, with a step each for the
    // finger going down and coming up.
    template <class Screen>
    void TapOn(Screen& screen, GuiElement* element) {
        screen.GetPage()->Update(0, 0, 0); // the buttons take their places first
        // Touches are advanced by hand because these screens are updated directly. Press and lift
        // get separate updates, so the button sees the finger down before it goes.
        bed.Press({element});
        bed.touches.Update();
        screen.Update(MenuTestBed::StepMs);
        bed.Lift({element});
        bed.touches.Update();
        screen.Update(MenuTestBed::StepMs);
    }
    // Gives a run-time button a touch area, as the layout's buttons get.
    static void SizeButton(GuiButton* button) {
        // A failed ASSERT returns only from this helper, which must therefore return void; the
        // caller runs on.
        ASSERT_NE(button, nullptr);
        button->SetGeometry(0, 0, MenuTestBed::ButtonWidth, MenuTestBed::ButtonHeight);
        button->midH = MenuTestBed::ButtonHeight;
    }

    AchievementManager achievements;
    Inventory inventory;
    Popup popup;
    MenuTestBed bed;
    Quest quest;
    QuestLinker linker;
    RecordingResultServices* game = nullptr;

private:
    void BuildResultLayout() {
        // Elements are numbered in the order they are added, and SkipTo jumps ahead to a number.
        // Adding or removing one shifts those after it, up to the next SkipTo.
        MenuLayout& page = bed.layouts[36];
        page.Panel(0, 0, 480, 320); // 0
        for (int32_t n = 1; n <= 11; ++n) page.Sprite(0);
        page.SkipTo(21);
        for (int32_t n = 21; n <= 25; ++n) page.Sprite(0);
        for (int16_t x : {0, 60, 120, 180}) { // 26 to 33: the text containers
            page.Panel(x, 0, 60, 40);
            page.Group();
        }
        page.SkipTo(36);
        page.Sprite(0); // 36
        page.SkipTo(39);
        page.Sprite(0); // 39
        page.SkipTo(42);
        page.Sprite(0);               // 42
        page.Panel(240, 0, 100, 100); // 43, 44: the skip button's container
        page.Group();
        page.Panel(340, 0, 140, 300); // 45, 46: the buttons
        page.Group();
        // The order fixes the numbers behind the constants above: text 730 becomes 47,
        // CloseButton, and text 682 becomes 51, ShareButton.
        for (int16_t text : {730, 587, 588, 130, 682}) page.Button(text); // 47 to 51
    }
    void BuildLevelUpLayouts() {
        MenuLayout& page = bed.layouts[20];
        page.Panel(0, 0, 480, 320); // 0
        for (int32_t n = 1; n <= 4; ++n) page.Sprite(0);
        page.SkipTo(13);
        for (int32_t n = 13; n <= 16; ++n) page.Sprite(0);
        page.SkipTo(18);
        page.Sprite(0);            // 18
        page.Sprite(0);            // 19
        page.Panel(0, 0, 100, 40); // 20, 21: the health box
        page.Group();
        page.Panel(0, 40, 100, 40); // 22, 23: the header
        page.Group();
        page.Panel(0, 80, 400, 200); // 24, 25: the reward list
        // The cell size equals the 40 by 40 panel of layout 22 below.
        page.List(40, 40);
        page.Sprite(0);             // 26
        page.Panel(400, 0, 80, 80); // 27, 28: the buttons
        page.Group();
        page.Button(608); // 29
        page.Button(682); // 30
        MenuLayout& cell = bed.layouts[22];
        cell.Panel(0, 0, 40, 40); // 0
        cell.Group();
        cell.Button(-1); // 2
        cell.Sprite(0);  // 3
        cell.Sprite(0);  // 4
        cell.SkipTo(7);
        // Added through the writer as a bare record; it gets number 7 from the SkipTo before it.
        cell.writer.Add(InterfaceLevel::TextBoxRecord, 0, 0); // 7
    }
};

} // namespace result_screens
