// The gameplay HUD drawn once per frame on an offscreen surface: the on-foot layout of 78
// sprite records, the fire and aim keys down, all four damage indicators up and an off-screen
// arrow; reports the sprite paints per frame (counted once from the recorded paints).
#include "game/characters/PlayerController.h"
#include "gui/GuiLevelManager.h"
#include "gui/InputState.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/SpritePaintLog.h"
#include "gui/hud/Minimap.h"
#include "gui/hud/PlayerHud.h"
#include "render/driver/GLES2Renderer.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "world/Entity.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t OnFootRecords = 78;
constexpr int32_t Frames = 300;

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Layout(int32_t records) {
    LayoutWriter writer;
    for (int32_t r = 0; r < records; ++r) {
        const size_t at = writer.Add(GuiLevel::SpriteRecordType, int16_t(r * 12 % 900), 40);
        writer.SetWord(at, GuiLevel::SpriteWord, 0);
        writer.SetWord(at, GuiLevel::FrameWord, int16_t(r));
        writer.SetWord(at, GuiLevel::AnimWord, -1);
        // A few records the layout draws itself, as the on-foot layout's decorations.
        writer.SetWord(at, GuiLevel::VisibleWord, r >= 60 && r < 70 ? 1 : 0);
        writer.SetWord(at, GuiLevel::TextureWord, -1);
        writer.SetWord(at, GuiLevel::TweenWord, GuiLevel::NoTween);
        writer.SetWord(at, GuiLevel::AlphaWord, 255);
    }
    return writer.Build();
}

void BM_DrawGameplayHud(benchmark::State& state) {
    TechniqueTestBed bed;
    if (!bed.IsValid()) {
        state.SkipWithError(bed.Error().c_str());
        return;
    }
    SpriteDescription sprite;
    sprite.AddModule(0, 0, 32, 32);
    for (int i = 0; i < Frames; ++i) sprite.AddFrame({{0, 0, 0, 0}});
    const std::string name = SpriteBank::Names[1];
    bed.Write(name + ".bsprite", Bytes(WriteSprite(sprite)));
    bed.Write(name + ".tga", Bytes(BuildPvr(PvrTexture())));
    bed.CopyGameShaders();
    InitSpriteBatch();
    {
        SpriteBank bank;
        bank.LoadSprites(SpriteBank::Names, SpriteBank::NameCount, 1, 2, true, false);
        TempDir dir;
        DataPackWriter pack;
        pack.Add("gui_level1.level", Layout(OnFootRecords));
        pack.Add("gui_level2.level", Layout(22));
        pack.Save(dir.File("gui"));
        GuiLevelManager layouts;
        layouts.Load(dir.File("gui").c_str());
        InputState input;
        input.SetKeyDown(5);
        input.SetKeyDown(6);
        input.Update();
        Entity player;
        // The minimap the game makes with the first controller, which the panel draws.
        Minimap minimap;
        PlayerController controller(&player);
        controller.horseCallAllowed = true;
        const auto drawFrame = [&] {
            controller.RaiseHitIndicators(PlayerController::AllDirections, 1.0f, 100.0f);
            PlayerHud(controller).DrawGameplayHud();
            PlayerHud(controller).DrawOffscreenArrow(-100.0f, 100.0f, false, false);
        };
        std::vector<SpritePaint> paints;
        SetSpritePaintLog(&paints);
        drawFrame();
        SetSpritePaintLog(nullptr);
        for (auto _ : state) {
            bed.renderer->BeginFrame();
            drawFrame();
            bank.FlushAll();
            bed.renderer->EndFrame();
        }
        state.counters["paints"] = double(paints.size());
    }
    ReleaseSpriteBatch();
}
BENCHMARK(BM_DrawGameplayHud)->Unit(benchmark::kMicrosecond);

} // namespace
