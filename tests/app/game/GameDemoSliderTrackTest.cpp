// The options' and the pause options' pictures as the built interface pack draws them: each
// slider over its track, the pause options' switches with their knobs shown only inside their
// tracks, and the pause options opened from the pause hub dimming the hub behind them.
#include "engine/core/SaveFileSettings.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "gui/menus/OptionsMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/PauseOptionsMenu.h"
#include "gui/menus/TitleMenu.h"
#include "tests/app/game/DemoDrawnTest.h"
#include "tools/lib/KeyValueFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Records every sprite painted during one game frame and checks that record against the elements
// of the menu page on top. Positions in the record stand for painting order, so comparing two
// iterators into it tells which sprite lies over the other. Each test brings up its menu through
// the game itself, lets a few frames pass, asserts that the expected menu is on top and only then
// records. The pause test also reads back pixels, since dimming shows in the picture and not in
// the paint positions.
constexpr int32_t BackKey = 4;
// The second menu sheet and its knob, slider track and switch track frames.
constexpr int32_t MenuSheetEntry = 5;
constexpr int32_t OptionsKnobFrame = 28, PauseOptionsKnobFrame = 29;
constexpr int32_t OptionsTrackFrame = 30, PauseOptionsTrackFrame = 31, SwitchTrackFrame = 32;

using GameDemoSliderTrackTest = DemoDrawnTest;

// The paints of one frame of the game.
std::vector<SpritePaint> PaintsOf(const std::function<void()>& frame) {
    std::vector<SpritePaint> paints;
    SetSpritePaintLog(&paints);
    frame();
    // The log points at the local vector, so it has to be detached before the return; otherwise
    // later paints would go to a vector that no longer exists.
    SetSpritePaintLog(nullptr);
    return paints;
}

// The first paint of this frame of the menu sheet at the track's place, or paints.end().
std::vector<SpritePaint>::const_iterator TrackPaint(const std::vector<SpritePaint>& paints,
                                                    const GuiSprite& track, int32_t frame) {
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(MenuSheetEntry);
    return std::find_if(paints.begin(), paints.end(), [&](const SpritePaint& p) {
        // The position is compared exactly, so a track painted even slightly away from its
        // element's own place counts as not found.
        return p.sprite == sheet && p.frame == frame && p.x == track.GetX() && p.y == track.GetY();
    });
}

// The knob's paint: its frame at its x, in its box.
std::vector<SpritePaint>::const_iterator KnobPaint(const std::vector<SpritePaint>& paints,
                                                   const GuiSlider& slider,
                                                   const GuiScrollPanel& box, int32_t frame) {
    // Sliders in one column can share a knob frame and an x, so the box's height tells the rows
    // apart. The range is half-open: a knob on the top edge of the box directly below belongs to
    // that box alone.
    return std::find_if(paints.begin(), paints.end(), [&](const SpritePaint& p) {
        return p.frame == frame && p.x == slider.GetKnobX() && p.y >= box.GetY() &&
               p.y < box.GetY() + box.GetHeight();
    });
}

// The slider and track are element indices on the page, the other two are frames of the sheet. The
// slider's box has no field because it is the element just before the slider.
struct SliderCase {
    int32_t slider, track, frame, knobFrame;
};

// Both menus' sliders: the track is painted first, along the middle of the box, from its left
// end to its right end, and the knob over it.
void ExpectSlidersOverTheirTracks(const GuiPage& page, const std::vector<SpritePaint>& paints,
                                  const std::vector<SliderCase>& cases) {
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(MenuSheetEntry);
    for (const SliderCase& c : cases) {
        const auto* slider = dynamic_cast<const GuiSlider*>(page.GetElement(c.slider));
        const auto* box = dynamic_cast<const GuiScrollPanel*>(page.GetElement(c.slider - 1));
        const auto* track = dynamic_cast<const GuiSprite*>(page.GetElement(c.track));
        // A missing element and one of another type both end up null here. The assertion leaves
        // only this helper, so the calling test goes on afterwards.
        ASSERT_TRUE(slider && box && track) << c.slider;
        const auto trackPaint = TrackPaint(paints, *track, c.frame);
        const auto knob = KnobPaint(paints, *slider, *box, c.knobFrame);
        ASSERT_NE(trackPaint, paints.end()) << c.slider;
        ASSERT_NE(knob, paints.end()) << c.slider;
        // Both iterators must have been found first: the end iterator would compare as the latest
        // paint and could pass for a knob on top.
        EXPECT_LT(trackPaint, knob) << c.slider;
        EXPECT_FLOAT_EQ(track->GetX(), box->GetX()) << c.slider;
        EXPECT_FLOAT_EQ(track->GetY(), knob->y) << c.slider;
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(sheet->GetFrameRectEx(c.frame, 0, &x, &y, &w, &h)) << c.slider;
        // The sheet's frames are twice the size of the page's units: a track frame 200 wide needs
        // a box whose content is 100 wide, so that the knob's travel ends where the track does.
        EXPECT_FLOAT_EQ(float(w) * 0.5f, box->GetContentWidth()) << c.slider;
    }
}

TEST_F(GameDemoSliderTrackTest, TheOptionsSlidersLieOverTheirTracks) {
    KeyValueFileWriter lastLevel;
    lastLevel.String("last_level", "levels/title.bquarn");
    // The file must be in the save folder before play starts, scrambled with the game's own byte,
    // because it names the title level as the one to load. The title menu on top below confirms
    // that it was read.
    ASSERT_TRUE(lastLevel.SaveFile(bed.saveFolder.Path() + "/save_llvl", GetSaveScrambleByte()));
    ASSERT_TRUE(StartDrawnPlay());
    for (int i = 0; i < 3; ++i) Frame();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_EQ(menus->GetTopMenuId(), TitleMenu::Id);
    menus->RequestPush(OptionsMenu::Id);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), OptionsMenu::Id);
    const auto paints = PaintsOf([this] { Frame(); });
    ExpectSlidersOverTheirTracks(
        *menus->FindMenu(OptionsMenu::Id)->GetPage(), paints,
        {{OptionsMenu::MusicSliderElement, 13, OptionsTrackFrame, OptionsKnobFrame},
         {OptionsMenu::SoundSliderElement, 17, OptionsTrackFrame, OptionsKnobFrame}});
}

TEST_F(GameDemoSliderTrackTest, ThePauseOptionsDimTheHubAndShowTheirSwitchesInTheirTracks) {
    ASSERT_TRUE(StartDrawnPlay());
    game->OnKeyUp(BackKey);
    for (int i = 0; i < 5; ++i) Frame();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_EQ(menus->GetTopMenuId(), PauseMenu::Id);
    // The hub's options button, left of the pause options' labels and below their buttons.
    constexpr int HubX = 140, HubY = 260, HubW = 160, HubH = 60;
    const auto brightness = [](const std::vector<uint8_t>& rgba) {
        double sum = 0;
        // The rows of the frame read back count from the bottom, while HubY counts from the top:
        // 260 with a height of 60 covers rows Height - 320 up to, but not including, Height - 260.
        for (int y = Height - HubY - HubH; y < Height - HubY; ++y)
            for (int x = HubX; x < HubX + HubW; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * Width + x) * 4];
                sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            }
        return sum / (HubW * HubH);
    };
    // Taken before the push, as the reference for the same rectangle once the options lie over it.
    const double hub = brightness(ReadFrame());
    menus->RequestPush(PauseOptionsMenu::Id);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), PauseOptionsMenu::Id);
    const auto paints = PaintsOf([this] { Frame(); });
    // A hub brightness of 100 has to fall below 70.
    EXPECT_LT(brightness(ReadFrame()), hub * 0.7) << "the hub shows through undimmed";

    const GuiPage& page = *menus->FindMenu(PauseOptionsMenu::Id)->GetPage();
    using P = PauseOptionsMenu;
    ExpectSlidersOverTheirTracks(
        page, paints,
        {{P::MusicSlider, 15, PauseOptionsTrackFrame, PauseOptionsKnobFrame},
         {P::SoundSlider, 27, PauseOptionsTrackFrame, PauseOptionsKnobFrame},
         {P::AimSlider, 39, PauseOptionsTrackFrame, PauseOptionsKnobFrame}});
    // Each switch's knob is painted once, clipped to its track's window, and the track after it.
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(MenuSheetEntry);
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    ASSERT_TRUE(sheet->GetFrameRectEx(SwitchTrackFrame, 0, &rx, &ry, &rw, &rh));
    // Each switch with its track and the list of its label, on its row at its left.
    const std::tuple<int32_t, int32_t, int32_t> switches[] = {
        {P::MusicSwitch, P::MusicTrack, 6},
        {P::SoundSwitch, P::SoundTrack, 12},
        {P::AimSwitch, P::AimTrack, 24},
        {P::NotificationSwitch, P::NotificationTrack, 36},
        {P::StickSwitch, P::StickTrack, 48}};
    for (const auto& [element, trackElement, labelList] : switches) {
        const auto* labels = dynamic_cast<const GuiList*>(page.GetElement(labelList));
        // The size is checked before the first entry is taken below, so an empty list fails here
        // instead of being indexed.
        ASSERT_TRUE(labels && labels->GetDisplay().size() == 1) << element << ": a label";
        const auto* label = dynamic_cast<const GuiTextBox*>(labels->GetDisplay()[0]);
        ASSERT_TRUE(label && label->GetText() && *label->GetText()) << element;
        const GuiElement* labelBox = page.GetElement(labelList - 1);
        EXPECT_EQ(labelBox->GetY(), page.GetElement(element - 1)->GetY()) << element;
        EXPECT_LT(labelBox->GetX(), page.GetElement(element - 1)->GetX()) << element;
        const auto* toggle = dynamic_cast<const GuiSlider*>(page.GetElement(element));
        const auto* box = dynamic_cast<const GuiScrollPanel*>(page.GetElement(element - 1));
        const auto* track = dynamic_cast<const GuiSprite*>(page.GetElement(trackElement));
        ASSERT_TRUE(toggle && box && track) << element;
        // Exact equality with either end: a box at 300 with content 40 wide allows 300 or 340, and
        // a knob resting between them fails.
        EXPECT_TRUE(toggle->GetKnobX() == box->GetX() ||
                    toggle->GetKnobX() == box->GetX() + box->GetContentWidth())
            << element << ": a switch is off or on";
        const auto knob = KnobPaint(paints, *toggle, *box, PauseOptionsKnobFrame);
        ASSERT_NE(knob, paints.end()) << element;
        // The count includes the paint already found, so a second paint of the knob at the same
        // spot, clipped or not, makes it 2.
        EXPECT_EQ(std::count_if(paints.begin(), paints.end(),
                                [&](const SpritePaint& p) {
                                    return p.frame == knob->frame && p.x == knob->x &&
                                           p.y == knob->y;
                                }),
                  1)
            << element << ": drawn only inside its track";
        ASSERT_TRUE(knob->clipped) << element;
        // The sheet's pixels are halved in whole numbers before the conversion: rx 65 and rw 51
        // give a window from 32 to 57 right of the track's x.
        EXPECT_FLOAT_EQ(knob->clip[0], track->GetX() + float(rx / 2)) << element;
        EXPECT_FLOAT_EQ(knob->clip[2], track->GetX() + float(rx / 2 + rw / 2)) << element;
        // The knob needs 8 units on both sides of its x: at 100, the window must reach from 92 or
        // less to 108 or more.
        EXPECT_LE(knob->clip[0], knob->x - 8) << element << ": the whole knob shows";
        EXPECT_GE(knob->clip[2], knob->x + 8) << element;
        const auto trackPaint = TrackPaint(paints, *track, SwitchTrackFrame);
        ASSERT_NE(trackPaint, paints.end()) << element;
        // The reverse of the sliders' order, where the knob is painted after its track.
        EXPECT_GT(trackPaint, knob) << element;
    }
}

} // namespace
