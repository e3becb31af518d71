#pragma once
// The tutorial prompts on the real interface manager: a page of layout 17 with elements 0..505
// (each prompt's range opens with a panel and a group, then sprites, with a few buttons), the
// game's side recorded, and the HUD layout's action button (record 14), drag zone (31) and
// pointer bounds (77) as words the recording answers.
#include "game/quests/Inventory.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InputState.h"
#include "gui/menus/Popup.h"
#include "gui/menus/TutorialMenu.h"
#include "gui/menus/TutorialServices.h"
#include "gui/menus/TutorialTable.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tutorial_test {

class RecordingTutorialServices : public TutorialServices {
public:
    int32_t GetHudWord(int32_t record, int32_t word) const override {
        const auto found = hudWords.find({record, word});
        return found == hudWords.end() ? 0 : found->second;
    }
    InteractionIcon GetInteractionIcon() const override { return icon; }
    bool IsGameplayBusy() const override { return busy; }
    bool IsPlayerRiding() const override { return riding; }
    void TakeCover() override { ++covers; }
    void ClearShownOnce(int32_t slot) override { clearedSlots.push_back(slot); }
    void UpdateMenuButton() override { ++menuButtonRuns; }
    void DrawHudPart(HudPart part) override { hudParts.push_back(part); }
    void AddExperience(int32_t amount) override { experience += amount; }
    void CallHorse() override { ++horseCalls; }
    void ConfirmQuickItem() override { ++quickItems; }
    void ConfirmQuestTeleport() override { ++teleports; }
    void BuySelectedEntry(bool use) override { buys.push_back(use); }
    void BuySelectedUpgrade() override { ++upgradeBuys; }
    void ShowInventoryTab(int32_t tab, bool updateOnce) override {
        inventoryTabs.push_back({tab, updateOnce});
    }
    void OpenInventoryUpgradeScreen() override { ++upgradeScreens; }
    void SelectInventoryUpgrade() override { ++upgradeSelections; }
    void RefreshMap(bool updateOnce) override { mapRefreshes.push_back(updateOnce); }
    void EnterMapTutorial() override { ++mapTutorials; }
    void FocusActiveQuest() override { ++questFocuses; }
    void DrawMapMarkers() override { ++markerDraws; }
    void DrawInventoryPart(InventoryPart part, int32_t argument) override {
        inventoryParts.push_back({part, argument});
    }

    std::map<std::pair<int32_t, int32_t>, int32_t> hudWords;
    InteractionIcon icon;
    bool busy = false, riding = false;
    std::vector<int32_t> clearedSlots;
    std::vector<HudPart> hudParts;
    std::vector<bool> buys, mapRefreshes;
    std::vector<std::pair<int32_t, bool>> inventoryTabs;
    std::vector<std::pair<InventoryPart, int32_t>> inventoryParts;
    int32_t covers = 0, menuButtonRuns = 0, experience = 0, horseCalls = 0, quickItems = 0;
    int32_t teleports = 0, upgradeBuys = 0, mapTutorials = 0, questFocuses = 0, markerDraws = 0;
    int32_t upgradeScreens = 0, upgradeSelections = 0;
};

class TutorialFixture {
public:
    // The HUD layout's records and words the prompts read.
    static constexpr int32_t ActionButtonRecord = 14, FrameWord = 6, PointerBounds = 77;
    // Buttons of the page: each prompt's third element is a plain button, except prompt 25's,
    // which is the share button, followed by a button without text.
    static constexpr int32_t ShareButton = 226, NoTextButton = 227;
    static int32_t ButtonOf(int32_t prompt) {
        return TutorialTable[size_t(prompt)].firstElement + 2;
    }
    static constexpr int16_t PlainText = 700, ShareText = 682;

    TutorialFixture() {
        BuildLayout();
        bed.texts.SetText(0, 739, "%d!");
        bed.texts.SetText(0, 5154, "First reward");
        bed.texts.SetText(0, 5152, "Well done");
        auto owned = std::make_unique<RecordingTutorialServices>();
        game = owned.get();
        TutorialServices::Install(std::move(owned));
        // The pointers may show inside (10, 20)..(210, 170) in page units.
        for (const auto& [word, value] : {std::pair{2, 20}, {3, 40}, {5, 400}, {6, 300}})
            game->hudWords[{PointerBounds, word}] = value;
    }
    ~TutorialFixture() { TutorialServices::Install(nullptr); }

    TutorialMenu& Tutorial() { return bed.Get<TutorialMenu>(); }
    // Pushes and prepares the prompt, as the gameplay state shows it.
    TutorialMenu& Show(int32_t prompt) {
        TutorialMenu& menu = Tutorial();
        EXPECT_TRUE(menu.Push(prompt));
        menu.Prepare();
        return menu;
    }
    // One update with that key held down.
    int32_t StepWithKey(int32_t key) {
        input.SetKeyDown(key);
        const int32_t result = Tutorial().Update(MenuTestBed::StepMs);
        input.SetKeyUp(key);
        input.Update();
        return result;
    }
    // Taps a page element with a finger down in one update and up in the next; the result of
    // the second update.
    int32_t TapOn(int32_t number) {
        TutorialMenu& menu = Tutorial();
        GuiElement* element = menu.GetPage()->GetElement(number);
        EXPECT_NE(element, nullptr);
        menu.GetPage()->Update(0, 0, 0);
        bed.Press({element});
        bed.touches.Update();
        EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 0);
        bed.Lift({element});
        bed.touches.Update();
        return menu.Update(MenuTestBed::StepMs);
    }
    bool Visible(int32_t number) {
        const GuiElement* element = Tutorial().GetPage()->GetElement(number);
        EXPECT_NE(element, nullptr) << number;
        return element && element->IsVisible();
    }

    InputState input;
    Inventory inventory;
    Popup popup;
    MenuTestBed bed;
    RecordingTutorialServices* game = nullptr;

private:
    void BuildLayout() {
        MenuLayout& page = bed.layouts[TutorialMenu::LevelIndex];
        std::vector<bool> first(502, false);
        for (const TutorialEntry& entry : TutorialTable) first[size_t(entry.firstElement)] = true;
        for (int32_t n = 0; n <= 501; ++n) {
            if (first[size_t(n)]) {
                page.Panel(0, 0, 480, 320);
            } else if (n > 0 && first[size_t(n - 1)]) {
                page.Group();
            } else if (n == 216 || n == 218 || n == 220 || n == 222) {
                page.Panel(0, 0, 100, 20); // the reward prompts' text containers
            } else if (n == 217 || n == 219 || n == 221 || n == 223) {
                page.Group();
            } else if (n == ShareButton) {
                page.Button(ShareText);
            } else if (n == NoTextButton) {
                page.Button(-1);
            } else if (n > 1 && first[size_t(n - 2)]) {
                page.Button(PlainText);
            } else {
                page.Sprite(0);
            }
        }
        page.SkipTo(504);
        page.Sprite(0); // 504: continue indicator
        page.Sprite(0); // 505: full-screen sprite
    }
};

} // namespace tutorial_test
