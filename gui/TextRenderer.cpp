/*
 * Loads the font sprites of a script group and draws, measures and wraps UTF-8 texts with them.
 * Drawing runs from DrawString or DrawSubString through DrawPasses, which repeats DrawLine for
 * outline and shadow; DrawWrappedText sends the lines found by WrapText down the same path.
 * DrawLine, GetLineWidth, GetTextHeight and WrapText each walk the text in a loop of their own and
 * share ReadEscape, so a change to the text grammar concerns all four. LoadFonts has to run first,
 * because nothing is drawn without a font sprite. Glyphs are batched, so changing sprites takes a
 * Flush of the old one and a BeginPaint of the new.
 */
#include "gui/TextRenderer.h"

#include "gui/GlesSprite.h"
#include "gui/SpriteBatch.h"
#include "render/driver/Rect.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// The position matters: the numbers in Groups and NumbersSprite index this table and the sprites
// array alike, so an entry inserted in the middle would shift every font behind it.
const char* const TextRenderer::SpriteNames[TextRenderer::SpriteCount] = {
    "",
    "font_large",
    "font_medium",
    "font_small",
    "font_numbers",
    "",
    "",
    "font_jp_small",
    "font_jp_medium",
    "",
    "",
    "font_zh_small",
    "font_zh_medium",
    "",
    "",
    "font_ko_small",
    "font_ko_medium",
    "",
    "",
    "font_ru_small",
    "font_ru_medium",
    "",
};

namespace {

constexpr int32_t NumbersSprite = 4;
// Replaces a negative end in DrawLine. The loop normally meets the terminating zero long before
// this offset.
constexpr int32_t NoEnd = 65535;
constexpr char LineBreak = '\n';
constexpr char BreakBar = '|';
constexpr char SpaceMark = '_';
constexpr char UnderscoreMark = '~';
constexpr char Escape = '#';
constexpr uint32_t Black = 0xFF000000;
// Shadows are drawn at 136/255 of the font alpha.
constexpr int32_t ShadowAlphaNumerator = 136;
constexpr int32_t OutlineReach = 3;
constexpr int32_t OutlineSpread = 2;
constexpr int32_t CapsLanguage = 1;
constexpr int32_t KoreanLanguage = 8;
constexpr int32_t SmallFont = 3;
constexpr uint32_t Space = ' ';
constexpr uint32_t IconRgb = 0xFFFFFF;
// The zoom effect spreads glyphs over 0.1 x 1.5 of the viewport width.
constexpr float ZoomSpreadShare = 0.1f;
constexpr float ZoomSpreadFactor = 1.5f;

// Per group 0 to 4: the sprites of fonts 1, 2 and 3 and the table kind.
struct FontGroup {
    // Entry i belongs to font i + 1. A number may appear twice, in which case two fonts share one
    // sprite.
    int32_t sprites[3];
    int32_t tableKind;
};
constexpr FontGroup Groups[] = {
    {{1, 2, 3}, Font::Latin},     {{8, 8, 7}, Font::Japanese},    {{12, 12, 11}, Font::Chinese},
    {{16, 16, 15}, Font::Korean}, {{20, 20, 19}, Font::Cyrillic},
};

// Set by LoadFonts and read while drawing, where it changes the line step and the glyphs of font
// 3. It is one flag for the whole program, not one per renderer.
bool korean = false;

// Gives the position in Groups: language 8 becomes 8 - 5 = 3, the Korean row, and languages
// outside 6 to 9 use row 0. FontGroupOf answers the language number instead, which serves for
// comparing groups and must not index this table.
int32_t GroupIndex(int32_t language) {
    return language >= 6 && language <= 9 ? language - 5 : 0;
}

// The code point a grammar mark stands for: "_" a space, "~" an underscore.
uint32_t Shown(uint32_t codePoint) {
    if (codePoint == uint32_t(SpaceMark)) return Space;
    if (codePoint == uint32_t(UnderscoreMark)) return uint32_t(SpaceMark);
    return codePoint;
}

} // namespace

TextRenderer::~TextRenderer() {
    FreeSprites();
}

void TextRenderer::FreeSprites() {
    for (GlesSprite*& sprite : sprites) {
        delete sprite;
        sprite = nullptr;
    }
    // The fonts hold pointers to the sprites just deleted, so they are reset together with them.
    for (Font& font : fonts) font = Font();
}

int32_t TextRenderer::FontGroupOf(int32_t language) {
    return language >= 6 && language <= 9 ? language : 0;
}

GlesSprite* TextRenderer::GetFontSprite(int32_t index) const {
    return index >= 0 && index < FontCount ? fonts[index].GetSprite() : nullptr;
}

void TextRenderer::LoadFonts(int32_t language, bool high) {
    korean = language == KoreanLanguage;
    const int32_t group = FontGroupOf(language);
    // Languages that share group 0 keep their sprites when one replaces another; only a new group
    // or resolution pays for a reload. The initial group of -1 matches no language, so the first
    // call loads in any case.
    if (group != fontGroup || high != highResolution) {
        fontGroup = group;
        highResolution = high;
        ++loadCount;
        FreeSprites();
        const FontGroup& g = Groups[GroupIndex(language)];
        for (int32_t index : {g.sprites[0], g.sprites[1], g.sprites[2], NumbersSprite}) {
            // Fonts that share a sprite list it twice, such as {8, 8, 7}: the second 8 finds the
            // slot filled and must not load over it, or the first sprite would leak.
            if (sprites[index]) continue;
            // A sprite that fails to load is passed over and the others still load. Its font is
            // then initialised with a null sprite, and its glyphs are skipped when drawing.
            if (!LoadSpriteFile(&sprites[index], SpriteNames[index], high)) continue;
            LoadSpriteTexture(&sprites[index], SpriteNames[index], high);
            sprites[index]->SetTexCoordMultiplier(GlesSprite::FullResolution);
            const float s = high ? 0.5f : 1.0f;
            sprites[index]->SetScale(s, s, 1.0f);
        }
        const int32_t fontSprites[FontCount] = {0, g.sprites[0], g.sprites[1], g.sprites[2],
                                                NumbersSprite};
        for (int32_t f : {3, 2, 1, 4}) {
            GlesSprite* sprite = sprites[fontSprites[f]];
            const SpriteModule* space = sprite ? sprite->GetModule(0) : nullptr;
            // The spacings come from the left and top of the first frame module's rectangle, and
            // the size of a space from module 0. Where the sprite or its data is missing, the
            // spacings are 2 and 2 and the space is 6 by 10.
            int32_t spacing[2] = {2, 2};
            SpriteRect first;
            if (sprite) sprite->GetFModuleRect(&first, 0, 0, 0, 0, 0, 0, 0);
            if (sprite && sprite->GetFrameModuleCount() > 0) {
                spacing[0] = first.left;
                spacing[1] = first.top;
            }
            // Font 4 uses the numbers sprite in every group, so it keeps the Latin table whatever
            // the script.
            fonts[f].Init(sprite, float(spacing[0]), space ? space->fwidth : 6.0f,
                          float(spacing[1]), space ? space->fheight : 10.0f,
                          f == 4 ? Font::Latin : g.tableKind, high);
        }
    }
    // Stands outside the reload test because language 1 shares group 0: changing to or from it
    // reloads nothing, yet the caps mode must still follow.
    for (int32_t f = 1; f <= 3; ++f) fonts[f].SetCapsMode(language == CapsLanguage);
}

// The cursor stands just behind "#" on entry and behind the whole escape on return. The font is
// changed through the reference, so callers have to fetch their Font again afterwards. With
// drawing false no sprite is flushed or started, which lets the measuring methods use it in the
// middle of a batch.
const TextIcon* TextRenderer::ReadEscape(const char*& cursor, int32_t& font, bool drawing) {
    const char kind = *cursor;
    // A "#" at the very end of the text leaves the cursor on the terminating zero, so the caller's
    // loop stops there.
    if (kind == 0) return nullptr;
    ++cursor;
    const auto skip = [&](int32_t n) {
        // Stops at the terminating zero, so a cut-off escape such as "#d1" cannot carry the cursor
        // past the text.
        for (int32_t i = 0; i < n && *cursor; ++i) ++cursor;
    };
    switch (kind) {
    case 'f':
    case 'F': {
        if (!isdigit(static_cast<unsigned char>(*cursor))) {
            skip(1);
            return nullptr;
        }
        // The first digit picks the font and an optional second one its colour: "#f23" takes the
        // font for digit 2 in colour 3, while "#f2" followed by a letter takes colour 0. A digit
        // meant as text right after "#f2" is therefore read as a colour.
        const int32_t next = FontIndexFromEscape(*cursor++ - '0');
        if (drawing) {
            // Glyphs already batched for the old font are painted before the new font's sprite
            // takes over.
            if (GlesSprite* old = GetFontSprite(font)) old->Flush();
            if (GlesSprite* now = GetFontSprite(next)) now->BeginPaint();
        }
        font = next;
        Font* f = GetFont(font);
        if (isdigit(static_cast<unsigned char>(*cursor))) {
            if (f) f->SetColor(*cursor - '0');
            ++cursor;
        } else if (f) {
            f->SetColor(0);
        }
        return nullptr;
    }
    case 't':
    case 'T':
        while (isdigit(static_cast<unsigned char>(*cursor))) ++cursor;
        return nullptr;
    case 'c':
    case 'C':
    case 'p':
    case 'P':
        skip(1);
        return nullptr;
    case 'd':
    case 'D':
        skip(3);
        return nullptr;
    default:
        return FindTextIcon(kind); // unknown escapes are skipped
    }
}

int32_t TextRenderer::DrawString(const char* text, int32_t x, int32_t y, int32_t anchor,
                                 int32_t font, int32_t glyphAnchor, int32_t outline,
                                 int32_t shadow) {
    if (!text) return font;
    // The oldest entry leaves before the new one enters, so the list never exceeds the limit. The
    // entry is made before drawing, while colour and alpha are still those the text starts with,
    // and also when the font has no sprite.
    if (drawnTexts.size() >= DrawnTextLimit) drawnTexts.pop_front();
    const Font* style = GetFont(font);
    drawnTexts.push_back({text, x, y, anchor, font, glyphAnchor, outline, shadow,
                          style ? style->GetColor() : Font::NoColour,
                          style ? style->GetAlpha() : Font::OpaqueAlpha});
    return DrawSubString(text, 0, -1, x, y, anchor, font, glyphAnchor, false, outline != 0,
                         shadow != 0);
}

int32_t TextRenderer::DrawSubString(const char* text, int32_t start, int32_t end, int32_t x,
                                    int32_t y, int32_t anchor, int32_t font, int32_t glyphAnchor,
                                    bool keepColours, bool outline, bool shadow) {
    if (!text || !GetFontSprite(font)) return font;
    GetFontSprite(font)->BeginPaint();
    const int32_t last = DrawPasses(text, start, end, x, y, anchor, font, glyphAnchor, keepColours,
                                    outline, shadow, true);
    // Escapes may have changed the font, so the sprite to flush is that of the last font, not the
    // one begun above.
    if (GlesSprite* s = GetFontSprite(last)) s->Flush();
    return last;
}

int32_t TextRenderer::DrawPasses(const char* text, int32_t start, int32_t end, int32_t x, int32_t y,
                                 int32_t anchor, int32_t font, int32_t glyphAnchor,
                                 bool keepColours, bool outline, bool shadow, bool fixFonts) {
    const float fx = float(x), fy = float(y);
    // After a pass that ended in another font, the starting font's sprite takes over again.
    const auto pass = [&](float px, float py, bool shadowPass) {
        // Each pass starts again from the same font, as DrawLine works on its own copy of the
        // number.
        const int32_t last =
            DrawLine(text, start, end, px, py, anchor, font, glyphAnchor, keepColours, shadowPass);
        if (fixFonts && last != font) {
            if (GlesSprite* s = GetFontSprite(last)) s->Flush();
            if (GlesSprite* s = GetFontSprite(font)) s->BeginPaint();
        }
    };
    // The outline is 20 copies, five along each side of a square 3 units away with offsets -2 to
    // 2, and one more in the middle.
    if (outline) {
        for (int32_t i = -OutlineSpread; i <= OutlineSpread; ++i)
            pass(fx + OutlineReach, fy + i, false);
        for (int32_t i = -OutlineSpread; i <= OutlineSpread; ++i)
            pass(fx - OutlineReach, fy + i, false);
        for (int32_t i = -OutlineSpread; i <= OutlineSpread; ++i)
            pass(fx + i, fy + OutlineReach, false);
        for (int32_t i = -OutlineSpread; i <= OutlineSpread; ++i)
            pass(fx + i, fy - OutlineReach, false);
        pass(fx, fy, false);
    }
    if (shadow) {
        pass(fx + 0.5f, fy + 0.5f, true);
        pass(fx + 1.0f, fy + 1.0f, true);
    }
    // Drawn last so that the text lies over its outline and shadow; its final font is the one the
    // callers carry on with.
    return DrawLine(text, start, end, fx, fy, anchor, font, glyphAnchor, keepColours, false);
}

void TextRenderer::DrawWrappedText(const char* text, int32_t x, int32_t y, int32_t boxHeight,
                                   int32_t anchor, const TextLayout* layout, int32_t font,
                                   int32_t lineAnchor, int32_t maxLines, bool shadow) {
    if (!text || !layout || !GetFontSprite(font)) return;
    constexpr int32_t Vertical = TextAnchor::VCenter | TextAnchor::Bottom;
    // The box is shifted as a whole here and the vertical flags are then removed. Left in place,
    // they would make DrawLine shift every single line by its own height again.
    if (anchor & TextAnchor::VCenter)
        y -= boxHeight / 2;
    else if (anchor & TextAnchor::Bottom)
        y -= boxHeight;
    anchor &= ~Vertical;
    y += layout->scrollOffset;
    int32_t saved[FontCount];
    // Colour escapes are meant to last from one line into the next, so the passes run without
    // keepColours and the colours are put back once, after the last line.
    for (int32_t f = 0; f < FontCount; ++f) saved[f] = fonts[f].GetColor();
    const int32_t lineCount = std::min(layout->lineCount, TextLayout::MaxLines);
    int32_t first = 0, last = lineCount;
    if (layout->firstLine != TextLayout::NotPaged) {
        first = std::clamp(layout->firstLine, 0, lineCount);
        last = std::min(first + maxLines, lineCount);
    }
    if (korean && last > 2 && font == SmallFont) y -= 3;
    int32_t start = first > 0 ? layout->lineEnds[first - 1] : 0;
    GetFontSprite(font)->BeginPaint();
    // The last line's end is LastLine, -1. DrawPasses takes it as "to the end of the text", and as
    // the next start it ends this loop.
    for (int32_t i = first; i < last && start >= 0; ++i) {
        const int32_t height = layout->lineHeights[i];
        int32_t lineY = y;
        if (lineAnchor & TextAnchor::VCenter)
            lineY = y + height / 2;
        else if (lineAnchor & TextAnchor::Bottom)
            lineY = y + height;
        // The font a line ends in is the font the next one starts in, matching the way WrapText
        // measured them.
        font = DrawPasses(text, start, layout->lineEnds[i], x, lineY, anchor, font, lineAnchor,
                          false, false, shadow, false);
        start = layout->lineEnds[i];
        y += height + (korean ? 2 : 0);
    }
    if (GlesSprite* s = GetFontSprite(font)) s->Flush();
    for (int32_t f = 0; f < FontCount; ++f) fonts[f].SetColor(saved[f]);
}

void TextRenderer::ScrollLayoutToEnd(int32_t visibleHeight, TextLayout* layout) {
    constexpr int32_t ScrollStep = 32768;
    if (!layout || layout->paged || layout->totalHeight <= visibleHeight) return;
    // A negative offset moves the text up. With a total height of 500 and 200 visible, the offset
    // goes from 0 to -300, which puts the last line at the bottom of the box; the large step is
    // limited by that value.
    layout->scrollOffset =
        std::max(layout->scrollOffset - ScrollStep, visibleHeight - layout->totalHeight);
}

int32_t TextRenderer::DrawLine(const char* text, int32_t start, int32_t end, float x, float y,
                               int32_t anchor, int32_t font, int32_t glyphAnchor, bool keepColours,
                               bool shadowPass) {
    if (!text || text[0] == 0) return font;
    if (end < 0) end = NoEnd;
    const char* cursor = text + start;
    // Measures only up to the next line break and in the current font, so it is called again for
    // each line: every line of a centred or right-aligned text gets its own left edge.
    const auto lineStart = [&](const char* from) {
        const int32_t left = end - int32_t(from - text);
        if (anchor & TextAnchor::Right) return x - GetLineWidth(from, left, font);
        if (anchor & TextAnchor::HCenter) return x - GetLineWidth(from, left, font) / 2;
        return x;
    };
    const bool zoomed = ZoomActive();
    const float base = highResolution ? HighResolutionScale : 1.0f;
    // The measuring below needs the sprite at its normal scale; the zoom scale is set only after
    // the anchors are resolved.
    if (zoomed)
        if (GlesSprite* sprite = GetFontSprite(font)) sprite->SetScale(base, base, 1.0f);
    if (anchor & TextAnchor::Bottom)
        y -= GetTextHeight(cursor, end - start, font);
    else if (anchor & TextAnchor::VCenter)
        y -= GetTextHeight(cursor, end - start, font) / 2;
    float x0 = lineStart(cursor);
    float pen = 0;
    int32_t saved[FontCount];
    if (keepColours)
        for (int32_t f = 0; f < FontCount; ++f) saved[f] = fonts[f].GetColor();
    Font* current = GetFont(font);
    const int32_t a0 = current ? current->GetAlpha() : Font::OpaqueAlpha;
    float spread = 0;
    int32_t glyphs = 0, n = 1;
    if (zoomed) {
        const float z = highResolution ? zoom : 2 * zoom;
        if (GlesSprite* sprite = GetFontSprite(font)) sprite->SetScale(z, z, 1.0f);
        // Counts the bytes from the start to the terminating zero, at least 1 to keep the division
        // valid. The third glyph of a ten-byte text gets t = 2 / 10 = 0.2.
        n = std::max<int32_t>(1, int32_t(strlen(cursor)));
        Renderer* renderer = GetSpriteRenderer();
        const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
        // In high resolution a viewport 1000 wide gives 1000 * 0.1 * 0.5 * 1.5 = 75.
        spread = (viewport ? float(viewport->Width()) : 0.0f) * ZoomSpreadShare * base *
                 ZoomSpreadFactor;
    }
    while (*cursor && int32_t(cursor - text) < end) {
        const uint32_t cp = DecodeUtf8Char(&cursor);
        if (cp == 0) break; // a broken sequence ends the text
        current = GetFont(font);
        if (cp == uint32_t(LineBreak)) {
            if (current)
                y +=
                    current->GetLineHeight() + current->GetHalfFactor() * current->GetLineSpacing();
            pen = 0;
            x0 = lineStart(cursor);
            continue;
        }
        if (cp == uint32_t(BreakBar)) continue;
        if (cp == uint32_t(Escape)) {
            if (const TextIcon* icon = ReadEscape(cursor, font, true)) {
                if (const Font* f = GetFont(font)) DrawIcon(*icon, *f, x0 + pen, y, shadowPass);
                pen += float(GetTextIconWidth(*icon));
            }
            continue;
        }
        // Without a sprite the glyph is passed over and the pen stays. Escapes are handled
        // earlier, so a later "#f" can still bring in a font that draws.
        if (!current || !current->GetSprite()) continue;
        if (zoomed) {
            pen += DrawZoomedChar(*current, Shown(cp), x0 + pen, y, glyphAnchor,
                                  float(glyphs++) / float(n), spread, a0, shadowPass);
            pen += current->GetHalfFactor() * current->GetLetterSpacing();
            continue;
        }
        const int32_t a = current->GetAlpha();
        if (shadowPass) {
            // The shadow fades with its text: alpha 255 gives 136 and alpha 128 gives 68. The
            // font's own alpha is put back after each glyph, otherwise the reduction would
            // multiply along the line.
            current->SetAlpha(a * ShadowAlphaNumerator / Font::OpaqueAlpha);
            current->SetRGB(Black);
        } else {
            // A shadow pass leaves the font's RGB black, so the colour of its index is applied
            // anew.
            current->SetColor(current->GetColor());
        }
        // The flag is static and reaches every GlesSprite, so it is raised for this one glyph
        // only.
        GlesSprite::tallGlyphs = font == SmallFont && korean;
        const float advance = current->DrawChar(Shown(cp), x0 + pen, y, glyphAnchor);
        GlesSprite::tallGlyphs = false;
        pen += advance + current->GetHalfFactor() * current->GetLetterSpacing();
        current->SetAlpha(a);
    }
    if (Font* f = GetFont(font)) f->SetAlpha(a0);
    if (keepColours)
        for (int32_t f = 0; f < FontCount; ++f) fonts[f].SetColor(saved[f]);
    return font;
}

void TextRenderer::DrawIcon(const TextIcon& icon, const Font& font, float x, float y,
                            bool shadowPass) {
    GlesSprite* sprite = GetTextIconSprite();
    GlesSprite* fontSprite = font.GetSprite();
    if (!sprite) return;
    // The icon takes the font's alpha but no text colour: alpha 128 gives 0x80FFFFFF.
    sprite->colour = uint32_t(font.GetAlpha()) << 24 | IconRgb;
    sprite->SetScale(icon.scale, icon.scale, 1.0f);
    if (fontSprite) {
        // Paints the glyphs batched so far before the icon's sprite uses the batch.
        fontSprite->Flush();
        fontSprite->BeginPaint();
    }
    sprite->BeginPaint();
    if (!shadowPass)
        sprite->PaintFrameF(icon.frame, x + float(GetTextIconWidth(icon) / 2),
                            y + font.GetLineHeight() / 2, 0);
    sprite->Flush();
    sprite->BeginPaint();
    // The sprite belongs to the sprite bank and serves the interface too, so the icon's scale and
    // alpha must not stay on it.
    sprite->SetScale(HighResolutionScale, HighResolutionScale, 1.0f);
    sprite->colour = Sprite::DefaultColour;
    // The batch is shared: the font's sprite takes it back before its next glyph.
    if (fontSprite) fontSprite->BeginPaint();
}

float TextRenderer::DrawZoomedChar(Font& font, uint32_t cp, float x, float y, int32_t glyphAnchor,
                                   float t, float spread, int32_t a0, bool shadowPass) {
    GlesSprite* sprite = font.GetSprite();
    sprite->hasScale = false;
    // Read before the zoom scale is set: this width gives the glyph's centre and the pen's
    // advance, while the one read again below centres the enlarged glyph on that point.
    const float width = font.GetCharWidth(cp), height = font.GetLineHeight();
    // With zoomStart 1 and zoom 2, a glyph halfway along the text (t = 0.5) gets 1.5.
    const float s = std::min(zoom, std::max(zoomStart, zoomStart + t * (zoom - zoomStart)));
    const float scaled = highResolution ? s : 2 * s;
    const float base = highResolution ? HighResolutionScale : 1.0f;
    // Glyphs before the middle move left and later ones right, the further the larger they are.
    // With spread 75 and scaled - base = 1, the first glyph moves by -0.5 * 75 = -37.5.
    const float cx = x + width / 2 + (t - 0.5f) * spread * (scaled - base);
    const float cy = y + height / 2;
    const int32_t restore = font.GetAlpha();
    int32_t a = restore;
    // The alpha runs from a0 at the first glyph towards a0 * zoomStart / zoom. For a0 255,
    // zoomStart 1, zoom 2 and t 0.5 it is 255 + 0.5 * (127 - 255) = 191. The test keeps a zoom of
    // 0 out of the division.
    if (zoom > 0) a = int32_t(float(a0) + t * float(int32_t(float(a0) * zoomStart / zoom) - a0));
    if (shadowPass) {
        font.SetAlpha(a * ShadowAlphaNumerator / Font::OpaqueAlpha);
        font.SetRGB(Black);
    } else {
        font.SetAlpha(a);
        font.SetColor(font.GetColor());
    }
    sprite->SetScale(scaled, scaled, 1.0f);
    const float w = font.GetCharWidth(cp), h = font.GetLineHeight();
    font.DrawChar(cp, cx - w / 2, cy - h / 2, glyphAnchor);
    font.SetAlpha(restore);
    return width;
}

float TextRenderer::GetLineWidth(const char* text, int32_t len, int32_t font) {
    if (!text) return 0;
    const char* cursor = text;
    float width = 0;
    while (*cursor && int32_t(cursor - text) < len) {
        const uint32_t cp = DecodeUtf8Char(&cursor);
        if (cp == 0 || cp == uint32_t(LineBreak)) break;
        if (cp == uint32_t(BreakBar)) continue;
        if (cp == uint32_t(Escape)) {
            if (const TextIcon* icon = ReadEscape(cursor, font, false)) {
                const Font* f = GetFont(font);
                width += float(GetTextIconWidth(*icon)) +
                         (f ? f->GetHalfFactor() * f->GetLetterSpacing() : 0.0f);
            }
            continue;
        }
        // A trailing space at the range's end is not counted.
        if (cp == Space && int32_t(cursor - text) >= len) break;
        const Font* f = GetFont(font);
        if (!f || !f->GetSprite()) continue;
        width += f->GetCharWidth(Shown(cp)) + f->GetHalfFactor() * f->GetLetterSpacing();
    }
    return width;
}

float TextRenderer::GetTextHeight(const char* text, int32_t len, int32_t font) {
    const Font* f = GetFont(font);
    if (!text || !f) return 0;
    float cur = f->GetLineHeight(), total = 0;
    bool firstLine = true;
    const char* cursor = text;
    while (*cursor && int32_t(cursor - text) < len) {
        const uint32_t cp = DecodeUtf8Char(&cursor);
        if (cp == 0) break;
        f = GetFont(font);
        if (cp == uint32_t(LineBreak)) {
            // A line break as the last byte of the range opens no new line, so a wrapped line that
            // includes its break is measured as one line.
            if (int32_t(cursor - text) < len && f) {
                total += cur;
                // Lines after the first carry the line spacing: with height 10, spacing 2 and a
                // half factor of 1, three lines take 10 + 12 + 12 = 34.
                cur = f->GetLineHeight() + f->GetHalfFactor() * f->GetLineSpacing();
                firstLine = false;
            }
            continue;
        }
        if (cp == uint32_t(Escape)) {
            ReadEscape(cursor, font, false);
            if (const Font* g = GetFont(font)) {
                const float h =
                    g->GetLineHeight() + (firstLine ? 0 : g->GetHalfFactor() * g->GetLineSpacing());
                // A line is as high as the tallest font it names, and a change to a smaller font
                // does not lower it.
                cur = std::max(cur, h);
            }
        }
    }
    return total + cur;
}

int32_t TextRenderer::WrapText(const char* text, int32_t width, TextLayout* layout, int32_t font,
                               bool paged, int32_t linesPerPage) {
    if (!text || !*text || !layout) return -1;
    const Font* f = GetFont(font);
    int32_t line = 0;
    float cur = f ? f->GetLineHeight() : 0;
    float run = 0;
    const char* breakAt = nullptr;
    float breakHeight = 0;
    // Lines past the table's end stay on its last line.
    const auto endLine = [&](int32_t end, float height) {
        layout->lineEnds[line] = end;
        layout->lineHeights[line] = int32_t(height);
        if (line < TextLayout::MaxLines - 1) ++line;
    };
    const auto nextLineHeight = [&]() {
        const Font* g = GetFont(font);
        return g ? g->GetLineHeight() + g->GetHalfFactor() * g->GetLineSpacing() : 0.0f;
    };
    const char* cursor = text;
    while (*cursor) {
        const uint32_t cp = DecodeUtf8Char(&cursor);
        if (cp == 0) break;
        f = GetFont(font);
        const float h = f ? f->GetHalfFactor() : 1.0f;
        const float spacing = f ? h * f->GetLetterSpacing() : 0.0f;
        bool mayBreak = false;
        if (cp == uint32_t(LineBreak)) {
            endLine(int32_t(cursor - text), cur);
            cur = nextLineHeight();
            run = 0;
            breakAt = nullptr;
            continue;
        }
        if (cp == uint32_t(Escape)) {
            if (const TextIcon* icon = ReadEscape(cursor, font, false)) {
                run += float(GetTextIconWidth(*icon)) + spacing;
                continue;
            }
            if (const Font* g = GetFont(font)) {
                const float lh =
                    g->GetLineHeight() + (line == 0 ? 0 : g->GetHalfFactor() * g->GetLineSpacing());
                cur = std::max(cur, lh);
            }
            continue;
        }
        // Just a real space or a bar allows a break. A "_" is drawn as a space but takes the other
        // branch, so it holds two words together.
        if (cp == Space || cp == uint32_t(BreakBar)) {
            if (cp == Space && f) run += f->GetCharWidth(Space) + spacing;
            if (!(breakAt && run >= float(width))) {
                breakAt = cursor;
                breakHeight = cur;
                continue;
            }
            mayBreak = true;
        } else {
            if (f && f->GetSprite()) run += f->GetCharWidth(Shown(cp)) + spacing;
            mayBreak = breakAt && run >= float(width);
        }
        if (mayBreak && breakAt) {
            // Takes the height noted at the break, so a taller font met after it counts for the
            // next line only.
            endLine(int32_t(breakAt - text), breakHeight);
            cursor = breakAt;
            cur = nextLineHeight();
            run = 0;
            // Ensures progress: a further break needs a new opportunity beyond this one, so the
            // walk cannot return to the same byte forever.
            breakAt = nullptr;
        }
    }
    layout->lineEnds[line] = TextLayout::LastLine;
    layout->lineHeights[line] = int32_t(cur);
    layout->scrollOffset = 0;
    layout->lineCount = line + 1;
    layout->firstLine = TextLayout::NotPaged;
    layout->paged = 0;
    layout->totalHeight = 0;
    for (int32_t i = 0; i < layout->lineCount; ++i) layout->totalHeight += layout->lineHeights[i];
    if (paged && linesPerPage > 0) {
        layout->firstLine = 0;
        layout->paged = 1;
        layout->linesPerPage = linesPerPage;
        // Rounds up: 7 lines at 3 per page give (7 + 2) / 3 = 3 pages. The page height is that of
        // the tallest page, so a short last page does not shrink it.
        layout->pageCount = (layout->lineCount + linesPerPage - 1) / linesPerPage;
        layout->pageHeight = 0;
        for (int32_t p = 0; p < layout->pageCount; ++p) {
            int32_t height = 0;
            for (int32_t i = p * linesPerPage;
                 i < std::min((p + 1) * linesPerPage, layout->lineCount); ++i)
                height += layout->lineHeights[i];
            layout->pageHeight = std::max(layout->pageHeight, height);
        }
    }
    return layout->totalHeight;
}
