// Text work without a renderer: UTF-8 decoding against glibc's mbrtowc, glyphs drawn with
// shadow and outline into the sprite batch, and wrapping 1 KB of text.
#include "engine/core/MemoryStream.h"
#include "gui/FontTables.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "tests/support/SizedTexture.h"
#include "tools/lib/SpriteWriter.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// 1 KB of mixed Latin text with accents, spaces and break bars.
std::string Sample() {
    std::string text;
    // Whole phrases are added until the size reaches 1024, so no two-byte character is cut: a
    // phrase has 30 bytes, and 35 of them make 1050. The literal is split before the last e
    // because a hex escape takes in all hex digits that follow, and e is one.
    while (text.size() < 1024)
        text += "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                "e | sword ";
    return text;
}

// Builds a font from nothing: a sprite description with one module per glyph, written to bytes,
// loaded back as a sprite and given a blank texture. The sprite batch is set up first and released
// in the destructor, so each benchmark run that needs text holds its own Fonts for its whole
// length.
struct Fonts {
    SizedTexture texture{256, 256};
    GlesSprite sprite;
    TextRenderer texts;
    Fonts() {
        InitSpriteBatch();
        SpriteDescription d;
        std::vector<SpriteDescription::FrameModule> glyphs;
        d.AddModule(0, 0, 6, 10);
        glyphs.push_back({0, 2, 2, 0});
        // The glyph boxes form a grid of 16 columns with cells of 8 x 10: glyph 17 lies at x 8, y
        // 10. Together with entry 0 above, the frame gets one module for each entry of the font
        // table, in table order.
        for (size_t i = 1; i < GetFontTable(0).count; ++i)
            glyphs.push_back(
                {d.AddModule(uint16_t(i % 16 * 8), uint16_t(i / 16 * 10), 8, 10), 0, 0, 0});
        d.AddFrame(glyphs);
        const std::vector<uint8_t> bytes = WriteSprite(d);
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("font.bsprite"));
        stream.Open();
        sprite.Load(stream);
        sprite.AddTexture(&texture, true);
        texts.GetFont(3)->Init(&sprite, 2, 6, 2, 10, Font::Latin, false);
    }
    ~Fonts() {
        // The texture is a member of this struct and is destroyed with it, so it is taken out of
        // the sprite before the sprite's own destructor runs.
        sprite.textures[0] = nullptr;
        ReleaseSpriteBatch();
    }
};

void BM_DecodeUtf8(benchmark::State& state) {
    const std::string text = Sample();
    for (auto _ : state) {
        // The decoder moves the cursor forward itself, so it is set back to the start for each
        // pass. The loop below ends at code point 0, the terminator of c_str.
        const char* cursor = text.c_str();
        uint32_t sum = 0;
        while (uint32_t cp = DecodeUtf8Char(&cursor)) sum += cp;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_DecodeMbrtowc(benchmark::State& state) {
    // mbrtowc decodes by the current locale, and the C locale a program starts with does not read
    // the two-byte accents as UTF-8. The setting is for the whole process and stays after this
    // benchmark.
    setlocale(LC_CTYPE, "C.UTF-8");
    const std::string text = Sample();
    for (auto _ : state) {
        std::mbstate_t mb{};
        const char* p = text.c_str();
        size_t left = text.size();
        uint32_t sum = 0;
        wchar_t wc = 0;
        while (left > 0) {
            const size_t n = std::mbrtowc(&wc, p, left, &mb);
            // Errors and incomplete characters come back as the two largest size_t values, so the
            // one comparison with the bytes left catches both, and 0 means a null character.
            if (n == 0 || n > left) break;
            sum += uint32_t(wc);
            p += n;
            left -= n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_GlyphsShadowOutline(benchmark::State& state) {
    Fonts fonts;
    const char* line = "Quest complete: 250 gold";
    const int64_t glyphs = 22; // without the spaces
    for (auto _ : state) fonts.texts.DrawSubString(line, 0, -1, 10, 10, 0, 3, 0, false, true, true);
    // 21 outline runs, 2 shadow runs and the text itself.
    state.SetItemsProcessed(state.iterations() * glyphs * 24);
    state.SetLabel("glyphs/s");
}

void BM_Wrap1KB(benchmark::State& state) {
    Fonts fonts;
    const std::string text = Sample();
    // Outside the loop, so its construction is not timed.
    TextLayout layout;
    for (auto _ : state)
        benchmark::DoNotOptimize(fonts.texts.WrapText(text.c_str(), 200, &layout, 3, false, 0));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

} // namespace

BENCHMARK(BM_DecodeUtf8);
BENCHMARK(BM_DecodeMbrtowc);
BENCHMARK(BM_GlyphsShadowOutline);
BENCHMARK(BM_Wrap1KB);
