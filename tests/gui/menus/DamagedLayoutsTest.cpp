// The menus of the title screens on layouts that are not theirs: another menu's records at their
// element numbers, files cut short, empty or noise. Each menu still enters, updates, takes its
// clicks and draws, and a missing element is logged.
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/menus/CreditsMenu.h"
#include "gui/menus/HelpMenu.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/MessagePanelMenu.h"
#include "gui/menus/OptionsMenu.h"
#include "gui/menus/TitleMenu.h"
#include "platform/AndroidLog.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t MenuLevels[] = {TitleMenu::LevelIndex,        OptionsMenu::LevelIndex,
                                  LanguageMenu::LevelIndex,     LevelSelectMenu::LevelIndex,
                                  MessagePanelMenu::LevelIndex, CreditsMenu::LevelIndex,
                                  HelpMenu::LevelIndex};
constexpr int32_t MenuIds[] = {TitleMenu::Id,       OptionsMenu::Id, LanguageMenu::Id,
                               LevelSelectMenu::Id, CreditsMenu::Id, HelpMenu::Id};

// One layout for all: the buttons these menus act on, then sprites, sliders and text boxes where
// the menus expect other kinds.
std::vector<uint8_t> ForeignLayout() {
    MenuLayout layout;
    layout.Panel(0, 0, 480, 320);
    layout.Group();
    for (int16_t text : {20, 655, 22, 19, 683, 607, 31, 111, 681, 130, 49, 57, 654})
        layout.Button(text);
    layout.Sprite(1);
    layout.Slider();
    layout.SkipTo(19);
    layout.Sprite(2);
    layout.Button(5);
    layout.Panel(0, 0, 10, 10);
    layout.Slider();
    return layout.writer.Build();
}

struct Damage {
    const char* name;
    std::vector<uint8_t> (*make)();
};

const Damage Damages[] = {
    {"foreign", ForeignLayout},
    {"cut in the middle",
     [] {
         std::vector<uint8_t> bytes = ForeignLayout();
         bytes.resize(bytes.size() / 2 + 1);
         return bytes;
     }},
    {"cut after one record",
     [] {
         std::vector<uint8_t> bytes = ForeignLayout();
         bytes.resize(13);
         return bytes;
     }},
    {"empty", [] { return std::vector<uint8_t>(); }},
    {"noise", [] { return std::vector<uint8_t>(97, 0xFF); }},
};

} // namespace

TEST(DamagedLayoutsTest, MenusEnterUpdateClickAndDrawOnLayoutsNotTheirs) {
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        MenuTestBed bed;
        for (int32_t level : MenuLevels) bed.rawLayouts[level] = damage.make();
        bed.Start();
        AndroidLogClearCapture();
        for (int32_t id : MenuIds) {
            SCOPED_TRACE(id);
            bed.menus->RequestPush(id);
            bed.Step();
            bed.Step();
            // Every button of the page in turn, then a draw, a return and a last update.
            Menu* menu = bed.menus->FindMenu(id);
            ASSERT_NE(menu, nullptr);
            const GuiPage* page = menu->GetPage();
            for (int32_t n = 0; page && n < page->GetElementCount(); ++n) {
                GuiElement* element = page->GetElement(n);
                if (!element || element->GetType() != GuiElement::ButtonType) continue;
                if (bed.menus->GetTopMenuId() != id) break;
                bed.Tap(element);
            }
            bed.menus->Draw();
            menu->SetState(Menu::Returning);
            menu->Update(MenuTestBed::StepMs);
            menu->Draw(0, 0);
            bed.menus->DoCloseAll();
        }
        // The death panel is driven from outside the stack.
        auto& panel = bed.Get<MessagePanelMenu>();
        panel.SetText("gone");
        panel.Update(MenuTestBed::StepMs);
        panel.Draw(0, 0);
        // The options' sliders and the credits' panel are missing from each of these.
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "has no element"));
    }
}
