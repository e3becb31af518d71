/*
 * Builds the world in which the menu tests run: layouts and texts are written as packs into a
 * temporary folder and loaded by the real interface manager. A test fills the layouts and texts
 * first, then calls Start once, then works with steps and touches. Touches are queued in the touch
 * manager and reach the menus at the next Step. The game's services are replaced by a recorder
 * that is installed globally, so the constructor and destructor must put up and take down that
 * shared state in pairs.
 */
#include "tests/gui/menus/MenuTestBed.h"

#include "engine/core/TextTable.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceLevel.h"
#include "gui/hud/HudPageKinds.h"
#include "gui/menus/MenuTable.h"
#include "tools/lib/DataPackWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>

namespace {

constexpr int32_t PanelWidthWord = 5;
// Equal to SpriteFrameWord without a clash, because the two index words of different kinds of
// record.
constexpr int32_t PanelHeightWord = 6;
constexpr int32_t SpriteFrameWord = 6;
constexpr int16_t NoAnimation = -1;

// A layout of one record that makes no element.
LayoutWriter Placeholder() {
    LayoutWriter writer;
    writer.Add(InterfaceLevel::SkippedRecord, 0, 0);
    return writer;
}

} // namespace

// Records hold twice the units that a test gives, in 16 bits: Panel(100, 40, 240, 240) stores 200,
// 80, 480 and 480. The group for the buttons is not added here; the caller adds it with Group().
size_t MenuLayout::Panel(int16_t x, int16_t y, int16_t w, int16_t h) {
    const size_t panel =
        writer.Add(InterfaceLevel::ScrollPanelRecord, int16_t(x * 2), int16_t(y * 2));
    writer.SetWord(panel, PanelWidthWord, int16_t(w * 2));
    writer.SetWord(panel, PanelHeightWord, int16_t(h * 2));
    return panel;
}

size_t MenuLayout::Group() {
    return writer.Add(InterfaceLevel::GroupRecord, 0, 0);
}

size_t MenuLayout::List(int16_t w, int16_t h) {
    const size_t list = writer.Add(InterfaceLevel::ListRecord, 0, 0);
    writer.SetWord(list, "cellWidth", int16_t(w * 2));
    writer.SetWord(list, "cellHeight", int16_t(h * 2));
    writer.SetWord(list, "columns", 1);
    writer.SetWord(list, "rows", 2);
    return list;
}

// Sets no size: Start gives buttons their size once the pages are loaded.
size_t MenuLayout::Button(int16_t textId) {
    const size_t button = writer.Add(InterfaceLevel::ButtonRecord, 0, 0);
    writer.SetWord(button, "text", textId);
    return button;
}

size_t MenuLayout::Sprite(int16_t frame) {
    const size_t sprite = writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
    writer.SetWord(sprite, SpriteFrameWord, frame);
    // A still frame: the reader starts a sprite that names an animation (0 too) at frame 0.
    writer.SetWord(sprite, InterfaceLevel::SpriteAnimWord, NoAnimation);
    return sprite;
}

size_t MenuLayout::Slider() {
    return writer.Add(InterfaceLevel::SliderRecord, 0, 0);
}

// Does nothing when n records or more exist already, so it cannot move back to a lower number.
void MenuLayout::SkipTo(size_t n) {
    while (writer.Count() < n) writer.Add(InterfaceLevel::SkippedRecord, 0, 0);
}

MenuTestBed::MenuTestBed() {
    char folder[PATH_MAX];
    // Has to be read before the change of folder. If it fails, previousFolder stays empty and the
    // destructor leaves the folder alone.
    if (getcwd(folder, sizeof folder)) previousFolder = folder;
    EXPECT_EQ(chdir(dir.Path().c_str()), 0);
    auto owned = std::make_unique<RecordingServices>();
    // The plain pointer is taken before the ownership moves to MenuServices; it is valid only
    // while this recorder stays installed.
    services = owned.get();
    MenuServices::Install(std::move(owned));
    InstallHudPageKinds();
}

MenuTestBed::~MenuTestBed() {
    // The menus go first, while the texts and services they work with still exist. They are null
    // if the test never called Start.
    if (menus) menus->Clear();
    menus.reset();
    textTable.reset();
    MenuServices::Install(nullptr);
    RemoveHudPageKinds();
    // The members are destroyed after this body, so the process has left the temporary folder
    // before dir goes away.
    if (!previousFolder.empty()) {
        EXPECT_EQ(chdir(previousFolder.c_str()), 0);
    }
}

void MenuTestBed::Start(int32_t language) {
    DataPackWriter pack;
    for (int32_t index = 0; index < InterfaceManager::LevelFileCount; ++index) {
        char name[64];
        // Layouts are keyed from 0 but the names in the pack count from 1, so index 0 is written
        // under number 1.
        std::snprintf(name, sizeof name, InterfaceManager::LevelNameFormat, index + 1);
        if (auto raw = rawLayouts.find(index); raw != rawLayouts.end())
            pack.Add(name, raw->second);
        else if (auto layout = layouts.find(index); layout != layouts.end())
            pack.Add(name, layout->second.writer.Build());
        else
            pack.Add(name, Placeholder().Build()); // an empty entry counts as missing
    }
    ASSERT_TRUE(pack.Save(dir.File(InterfaceManager::PackName)));
    ASSERT_TRUE(texts.Save(dir.File("texts")));
    // The texts are loaded before LoadLevels builds the pages, and the buttons are sized last
    // because that walks the finished pages.
    textTable = std::make_unique<TextTable>();
    textTable->SetPackName(PooledString(dir.File("texts").c_str()));
    ASSERT_TRUE(textTable->Load(language));
    menus = std::make_unique<InterfaceManager>();
    menus->LoadLevels(BuildMenuTable);
    SizeButtons();
}

void MenuTestBed::SizeButtons() {
    // Without sprites a button has no size of its own.
    for (int32_t id = 0; id <= 25; ++id) {
        const Menu* menu = menus->FindMenu(id);
        if (!menu || !menu->GetPage()) continue;
        const GuiPage& page = *menu->GetPage();
        for (int32_t n = 0; n < page.GetElementCount(); ++n) {
            GuiElement* element = page.GetElement(n);
            // This check is what makes the static_cast below valid.
            if (!element || element->GetType() != GuiElement::ButtonType) continue;
            auto* button = static_cast<GuiButton*>(element);
            button->SetGeometry(0, 0, ButtonWidth, ButtonHeight);
            button->midH = ButtonHeight;
        }
    }
}

void MenuTestBed::Step() {
    // Touches come first so that a finger pushed before the step is seen by this very update and
    // not by the next one.
    touches.Update();
    menus->Update(StepMs);
}

namespace {

// The centre of a button's touch rectangle.
std::pair<int32_t, int32_t> Centre(GuiElement* element) {
    EXPECT_NE(element, nullptr);
    // A missing element or one that is no button gets a point far outside the page, so the touch
    // hits nothing. A rectangle from 0 to 100 by 0 to 20 gives 50, 10.
    if (!element || element->GetType() != GuiElement::ButtonType) return {-1000, -1000};
    const TouchRect& r = static_cast<GuiButton*>(element)->GetTouchRect();
    return {static_cast<int32_t>((r.left + r.right) / 2),
            static_cast<int32_t>((r.top + r.bottom) / 2)};
}

} // namespace

void MenuTestBed::Press(const std::vector<GuiElement*>& elements) {
    for (GuiElement* element : elements) {
        const auto [x, y] = Centre(element);
        // Remembers which finger is on which element, so that Lift can raise the same one.
        fingers[element] = nextPointer;
        touches.PushTouchDown(nextPointer++, x, y);
    }
}

void MenuTestBed::Lift(const std::vector<GuiElement*>& elements) {
    for (GuiElement* element : elements) {
        // The centre is worked out anew, so a button that moved since Press is released where it
        // is now. Elements must have been pressed before: an unknown one would get pointer 0,
        // which Press never hands out.
        const auto [x, y] = Centre(element);
        touches.PushTouchUp(fingers[element], x, y);
        fingers.erase(element);
    }
}

// Advances the menus by two steps, 80 ms in all, so a request set before the call is already
// visible to the step in which the fingers go down.
void MenuTestBed::Tap(const std::vector<GuiElement*>& elements) {
    Press(elements);
    Step();
    Lift(elements);
    Step();
}

void MenuTestBed::Release(float x, float y) {
    const int32_t pointer = nextPointer++;
    touches.PushTouchDown(pointer, static_cast<int32_t>(x), static_cast<int32_t>(y));
    Step();
    // The lift is only queued here; the caller's next Step delivers it. This finger is not kept in
    // fingers, so Lift knows nothing of it.
    touches.PushTouchUp(pointer, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

GuiElement* MenuTestBed::Element(int32_t menuId, int32_t number) const {
    const Menu* menu = menus->FindMenu(menuId);
    return menu && menu->GetPage() ? menu->GetPage()->GetElement(number) : nullptr;
}

std::vector<std::string> MenuTestBed::TakeSounds() {
    // The labels are copied out before the record is emptied, so every call returns just what was
    // played since the one before.
    std::vector<std::string> labels = played.Labels();
    played.Clear();
    return labels;
}
