// Queuing 2D quads into the sprite batch (plain, rotated, clipped) against a memcpy of the
// bytes a quad writes, without a renderer: the arrays alone, flushed every 1250 quads.
#include "engine/core/MemoryStream.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "tests/support/SizedTexture.h"
#include "tools/lib/SpriteWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bytes one quad writes: four positions of 4 floats, four texture coordinates of 2, four
// colours.
constexpr size_t QuadBytes = 4 * (4 * sizeof(float) + 2 * sizeof(float) + sizeof(uint32_t));

struct Batch {
    SizedTexture texture{256, 256};
    GlesSprite sprite;
    Batch() {
        InitSpriteBatch();
        SpriteDescription d;
        d.AddModule(0, 0, 16, 16);
        d.AddFrame({{0, 0, 0, 0}});
        const std::vector<uint8_t> bytes = WriteSprite(d);
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("b.bsprite"));
        stream.Open();
        sprite.Load(stream);
        sprite.AddTexture(&texture, true);
    }
    ~Batch() {
        sprite.textures[0] = nullptr;
        ReleaseSpriteBatch();
    }
};

void Quads(benchmark::State& state, bool rotated, bool clipped) {
    Batch batch;
    if (rotated) batch.sprite.SetRotation(0, 0, 0.5f);
    if (clipped) SetClipRectXYWH(0, 0, 100, 100);
    int32_t i = 0;
    for (auto _ : state) {
        batch.sprite.PaintModuleF(0, float(i % 120), float(i % 90), 0);
        ++i;
    }
    ClearClipRect();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("quads/s");
}

void BM_QuadsPlain(benchmark::State& state) {
    Quads(state, false, false);
}
void BM_QuadsRotated(benchmark::State& state) {
    Quads(state, true, false);
}
void BM_QuadsClipped(benchmark::State& state) {
    Quads(state, false, true);
}

void BM_QuadBytesMemcpy(benchmark::State& state) {
    std::vector<uint8_t> source(QuadBytes, 1), target(QuadBytes * 1250);
    size_t at = 0;
    for (auto _ : state) {
        memcpy(target.data() + at, source.data(), QuadBytes);
        at = (at + QuadBytes) % target.size();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("quads/s");
}

// A HUD-like frame: three sprites alternating over 60 paints, each switch a draw.
void BM_DrawsPerHudFrame(benchmark::State& state) {
    Batch a, b, c;
    GlesSprite* order[] = {&a.sprite, &a.sprite, &b.sprite, &c.sprite, &a.sprite};
    uint32_t draws = 0;
    for (auto _ : state) {
        const uint32_t before = GetSpriteBatchDrawCount();
        for (int i = 0; i < 60; ++i) order[i % 5]->PaintFrame(0, i, i, 0);
        for (GlesSprite* s : order) s->Flush();
        draws = GetSpriteBatchDrawCount() - before;
    }
    state.counters["draws"] = draws;
}

} // namespace

BENCHMARK(BM_QuadsPlain);
BENCHMARK(BM_QuadsRotated);
BENCHMARK(BM_QuadsClipped);
BENCHMARK(BM_QuadBytesMemcpy);
BENCHMARK(BM_DrawsPerHudFrame);
