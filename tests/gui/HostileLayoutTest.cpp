// Layouts with words chosen to break their readers: every record type with extreme positions,
// sizes, sprite entries, frames, animations, flags and tween marks, built into menu pages and
// HUD layouts that are then updated, touched and drawn over a loaded sprite bank; and damaged
// layout files in the packs, which load what is whole and say so in the log.
#include "engine/core/MemoryStream.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiPage.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/hud/HudPageKinds.h"
#include "platform/AndroidLog.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"

#include <random>
#include <vector>

namespace {

constexpr int32_t LayoutCount = 150;
constexpr int32_t StepMs = 40;
constexpr int16_t Hostile[] = {-32768, -1024, -2,  -1,    0,     1,     2,     3,   9,    10,   11,
                               12,     115,   119, 0x200, 0x400, 0x401, 0x600, 255, 1000, 32767};
constexpr int16_t Types[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 99, 32767};

// A layout of up to 14 records of any type, each with up to 30 words of hostile values.
LayoutWriter RandomLayout(std::mt19937& random) {
    auto pick = [&random](const auto& values) { return values[random() % std::size(values)]; };
    LayoutWriter writer;
    const int records = 1 + int(random() % 14);
    for (int r = 0; r < records; ++r) {
        const size_t record = writer.Add(pick(Types), pick(Hostile), pick(Hostile));
        const int words = int(random() % 30);
        for (int w = 0; w < words; ++w)
            writer.SetWord(record, LayoutWriter::HeaderWords + w, pick(Hostile));
    }
    return writer;
}

class HostileLayoutTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        // Entries 1 to 3 loaded, with frames, rectangles and animations; the others missing.
        for (int32_t entry = 1; entry <= 3; ++entry) {
            SpriteDescription sprite = PlainFrames(120, 16, 8);
            sprite.AddAnimation({{0, 2, 0, 0, 0}, {119, 1, 0, 0, 0}});
            sprite.AddAnimation({});
            Install(entry, sprite);
        }
        LoadBank(3);
        // Pages build the HUD's map views and puzzle boards too, as in the game.
        InstallHudPageKinds();
    }
    void TearDown() override {
        RemoveHudPageKinds();
        SpriteBankBed::TearDown();
    }
    TouchManager touches;
    InputState input;
    InterfaceManager menus;
};

TEST_F(HostileLayoutTest, PagesAndHudLayoutsTakeAnyWords) {
    std::mt19937 random(28);
    bed.renderer->BeginFrame();
    for (int i = 0; i < LayoutCount; ++i) {
        const std::vector<uint8_t> bytes = RandomLayout(random).Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("hostile.level"));
        InterfaceLevel layout;
        ASSERT_TRUE(layout.Parse(stream)) << i;
        GuiPage page;
        page.BuildFromLevel(&layout);
        touches.PushTouchDown(1, 100, 100);
        for (int step = 0; step < 3; ++step) {
            touches.Update();
            page.Update(StepMs, 0, 0);
            page.Draw(0, 0);
            touches.PushTouchMove(1, 100, 50);
        }
        touches.PushTouchUp(1, 100, 50);
        touches.Update();
        page.Update(StepMs, 0, 0);
        page.ClearScrollPanel(0);
        for (int32_t e = -1; e <= page.GetElementCount(); ++e) page.GetElement(e);

        for (int32_t factor : {1, 2, 3}) {
            GuiLevel hud;
            MemoryStream again(bytes.data(), uint32_t(bytes.size()), PooledString("hostile.level"));
            ASSERT_TRUE(hud.Parse(again, factor)) << i;
            for (int tick = 0; tick < 4; ++tick) hud.UpdateAnimations();
            hud.UpdateTweens();
            hud.RegisterTouchZones(true);
            touches.PushTouchDown(2, 30, 30); // on any zone there, whatever its key
            touches.Update();
            input.Update();
            touches.PushTouchUp(2, 30, 30);
            touches.Update();
            hud.Draw();
            for (int32_t r = 0; r < hud.GetRecordCount(); ++r) {
                hud.DrawRecord(r, 0, 0);
                hud.GetTween(r);
                int32_t x = 0, y = 0, anchor = 0;
                hud.GetTextAnchor(r, &x, &y, &anchor);
            }
            hud.RegisterTouchZones(false);
            EXPECT_EQ(touches.GetKeyZoneCount(), 0u) << i;
            hud.RestoreAll();
        }
        menus.ClearEvents();
    }
    SpriteBank::GetInstance()->FlushAll();
    bed.renderer->EndFrame();
}

TEST(DamagedLayoutFileTest, PacksKeepTheWholeRecordsAndLogTheDamage) {
    TempDir dir;
    LayoutWriter whole;
    whole.Add(GuiLevel::SpriteRecordType, 0, 0);
    LayoutWriter lying = whole;
    lying.Add(GuiLevel::FilledRectRecord, 0, 0);
    lying.LieAboutCount(1, 32767);
    LayoutWriter odd = whole;
    odd.SetTrailingByte(true);
    DataPackWriter pack;
    pack.Add("gui_level1.level", whole.Build());
    pack.Add("gui_level2.level", lying.Build());
    pack.Add("gui_level3.level", std::vector<uint8_t>{1, 0, 0});
    pack.Add("gui_level4.level", odd.Build());
    ASSERT_TRUE(pack.Save(dir.File("gui")));
    AndroidLogClearCapture();
    GuiLevelManager layouts;
    ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
    ASSERT_EQ(layouts.GetLayoutCount(), 4);
    EXPECT_EQ(layouts.GetLevel(1)->GetRecordCount(), 1); // the lying record is left out
    EXPECT_EQ(layouts.GetLevel(2)->GetRecordCount(), 0);
    EXPECT_EQ(layouts.GetLevel(3)->GetRecordCount(), 1);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "gui_level2.level is damaged"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "gui_level3.level is damaged"));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "gui_level1.level is damaged"));
}

} // namespace
