// Drawing a full HUD layout once per frame on an offscreen surface: 40 sprite records from three
// bank entries (some animated, one clipped, one stretched), 6 filled rectangles and 4 touch
// zones, as the gameplay draws its on-foot layout; reports the sprite records painted, the
// rectangles filled and the batch draws per frame.
#include "engine/core/MemoryStream.h"
#include "gui/GuiLevel.h"
#include "gui/GuiSettings.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "render/driver/GLES2Renderer.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/LayoutWriter.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The bank entries the records paint, as the HUD's controls, menus and menu sheets.
constexpr int32_t Entries[] = {1, 2, 5};
constexpr int32_t SpriteRecords = 40;
constexpr int32_t FilledRects = 6;
constexpr int32_t Zones = 4;

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> FullHud() {
    LayoutWriter writer;
    for (int16_t i = 0; i < SpriteRecords; ++i) {
        // Neighbouring records mostly share an entry, as a HUD's icons and digits do.
        const size_t r =
            writer.Add(GuiLevel::SpriteRecordType, int16_t(i * 22 % 900), int16_t(i * 14 % 600));
        writer.SetWord(r, GuiLevel::SpriteWord, int16_t(Entries[i / 14] - 1));
        writer.SetWord(r, GuiLevel::FrameWord, int16_t(i % 8));
        writer.SetWord(r, GuiLevel::AnimWord, i % 5 == 0 ? 0 : -1);
        writer.SetWord(r, GuiLevel::VisibleWord, 1);
        writer.SetWord(r, GuiLevel::TextureWord, -1);
        writer.SetWord(r, GuiLevel::ClipWord, i == 7 ? 1 : 0);
        writer.SetWord(r, 24, 200);
        writer.SetWord(r, 25, 200);
        writer.SetWord(r, GuiLevel::AlphaWord, 255);
    }
    for (int16_t i = 0; i < FilledRects; ++i) {
        const size_t r = writer.Add(GuiLevel::FilledRectRecord, int16_t(i * 100), 560);
        writer.SetWord(r, GuiLevel::WidthWord, 80);
        writer.SetWord(r, GuiLevel::HeightWord, 20);
        writer.SetWord(r, GuiLevel::RectAlphaWord, 160);
        writer.SetWord(r, GuiLevel::RectVisibleWord, 1);
    }
    for (int16_t i = 0; i < Zones; ++i) {
        const size_t r = writer.Add(GuiLevel::TouchZoneRecord, int16_t(i * 200), 0);
        writer.SetWord(r, GuiLevel::WidthWord, 120);
        writer.SetWord(r, GuiLevel::HeightWord, 120);
        writer.SetWord(r, GuiLevel::ZoneKeyWord, i);
    }
    return writer.Build();
}

void BM_DrawFullHudLayout(benchmark::State& state) {
    TechniqueTestBed bed;
    if (!bed.IsValid()) {
        state.SkipWithError(bed.Error().c_str());
        return;
    }
    SpriteDescription sprite;
    sprite.AddModule(0, 0, 32, 32);
    for (int i = 0; i < 8; ++i) sprite.AddFrame({{0, 0, 0, 0}});
    sprite.AddAnimation({{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {2, 2, 0, 0, 0}});
    for (int32_t entry : Entries) {
        const std::string name = SpriteBank::Names[entry];
        bed.Write(name + ".bsprite", Bytes(WriteSprite(sprite)));
        bed.Write(name + ".tga", Bytes(BuildPvr(PvrTexture())));
    }
    bed.CopyGameShaders();
    // A wide screen, on which record 12 is stretched.
    GetGuiSettings().screenWidth = 1280;
    GetGuiSettings().screenHeight = 720;
    InitSpriteBatch();
    {
        SpriteBank bank;
        bank.LoadSprites(SpriteBank::Names, SpriteBank::NameCount, 1, Entries[2] + 1, true, false);
        const std::vector<uint8_t> bytes = FullHud();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui_level1.level"));
        GuiLevel hud;
        hud.Parse(stream, 2);
        uint32_t draws = 0;
        for (auto _ : state) {
            bed.renderer->BeginFrame();
            const uint32_t before = GetSpriteBatchDrawCount();
            hud.UpdateAnimations();
            hud.Draw();
            bank.FlushAll();
            draws = GetSpriteBatchDrawCount() - before;
            bed.renderer->EndFrame();
        }
        state.counters["sprites"] = SpriteRecords;
        state.counters["fills"] = FilledRects;
        state.counters["draws"] = draws;
    }
    ReleaseSpriteBatch();
    GetGuiSettings().screenWidth = GetGuiSettings().screenHeight = 0;
}
BENCHMARK(BM_DrawFullHudLayout)->Unit(benchmark::kMicrosecond);

} // namespace
