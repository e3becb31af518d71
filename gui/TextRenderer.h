#pragma once
// The text renderer: the font sprites of the current script group and the drawing, measuring
// and wrapping of UTF-8 texts with their escapes ("#f" font and colour changes, "|" break
// opportunities, "_" and "~"), shadow and outline. Languages 6 to 9 (ja, zh-Hans, ko, ru) each
// have their own group; the others share one.
#include "engine/core/InstanceHolder.h"
#include "gui/Font.h"
#include "gui/TextIcons.h"
#include "gui/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class TextRenderer : public InstanceHolder<TextRenderer> {
public:
    // Reloads the fonts when the script group or the resolution changes.
    void LoadFonts(int32_t language, bool highResolution);
    // The script group of a language: 6..9 their own, every other language 0.
    static int32_t FontGroupOf(int32_t language);

    // One call of DrawString: the text, where it goes and how.
    struct DrawnText {
        std::string text;
        int32_t x;
        int32_t y;
        int32_t anchor;
        int32_t font;
        int32_t glyphAnchor;
        int32_t outline;
        int32_t shadow;
        // The colour index and alpha the font had when the text was drawn.
        int32_t colour = Font::NoColour;
        int32_t alpha = Font::OpaqueAlpha;
    };
    static constexpr int32_t FontCount = 5;
    // How many drawn texts are kept; a newer one pushes out the oldest.
    static constexpr size_t DrawnTextLimit = 256;

    // Draws the text at (x, y) with the font sprites, and keeps the last DrawnTextLimit texts
    // it was asked to draw, with their place, anchor, font, outline and shadow. A null text
    // draws nothing. Returns the font in effect at the end.
    int32_t DrawString(const char* text, int32_t x, int32_t y, int32_t anchor, int32_t font,
                       int32_t glyphAnchor, int32_t outline, int32_t shadow);
    int32_t DrawSubString(const char* text, int32_t start, int32_t end, int32_t x, int32_t y,
                          int32_t anchor, int32_t font, int32_t glyphAnchor, bool keepColours,
                          bool outline, bool shadow);
    // One run of [start, end) (end < 0: to the text's end); a shadow pass draws black.
    int32_t DrawLine(const char* text, int32_t start, int32_t end, float x, float y, int32_t anchor,
                     int32_t font, int32_t glyphAnchor, bool keepColours, bool shadowPass);
    // The width of the first line of the first len bytes, and the height of the len bytes.
    float GetLineWidth(const char* text, int32_t len, int32_t font);
    float GetTextHeight(const char* text, int32_t len, int32_t font);
    // Wraps the text into lines no wider than width at its break opportunities; the total
    // height, or -1 (layout untouched) for a null or empty text.
    int32_t WrapText(const char* text, int32_t width, TextLayout* layout, int32_t font, bool paged,
                     int32_t linesPerPage);
    // Draws a wrapped text line by line in a box: all lines, or a page of maxLines from the
    // layout's first line; lineAnchor aligns each line and its glyphs.
    void DrawWrappedText(const char* text, int32_t x, int32_t y, int32_t boxHeight, int32_t anchor,
                         const TextLayout* layout, int32_t font, int32_t lineAnchor,
                         int32_t maxLines, bool shadow);
    static void ScrollLayoutToEnd(int32_t visibleHeight, TextLayout* layout);
    const std::deque<DrawnText>& GetDrawnTexts() const { return drawnTexts; }
    void ClearDrawnTexts() { drawnTexts.clear(); }

    // Fonts 0 to 4; null outside.
    Font* GetFont(int32_t index) {
        return index >= 0 && index < FontCount ? &fonts[index] : nullptr;
    }
    // The font sprite of font i, or null.
    GlesSprite* GetFontSprite(int32_t index) const;
    static constexpr int32_t SpriteCount = 22;
    static const char* const SpriteNames[SpriteCount];
    ~TextRenderer();

    // Interface sprites and fonts made for high resolution paint at half scale.
    static constexpr float HighResolutionScale = 0.5f;
    // The zoom effect of an animated text: glyphs scale from zoomStart (first) to zoom (last)
    // and spread from the centre. Set around a draw, 1.0 otherwise.
    float zoom = 1.0f;
    float zoomStart = 1.0f;

    int32_t GetFontGroup() const { return fontGroup; }
    bool IsHighResolution() const { return highResolution; }
    int32_t GetLoadCount() const { return loadCount; }

private:
    int32_t fontGroup = -1; // none loaded
    bool highResolution = false;
    int32_t loadCount = 0;
    // Reads one escape after "#"; a font change switches font and its sprite. Answers the
    // inline icon the escape names, or null.
    const TextIcon* ReadEscape(const char*& cursor, int32_t& font, bool drawing);
    // Paints an inline icon at the pen (not in a shadow pass); the font's sprite is restarted
    // around it.
    void DrawIcon(const TextIcon& icon, const Font& font, float x, float y, bool shadowPass);
    // A glyph of the zoom effect: the glyph-th of n, growing from zoomStart to zoom along the
    // text. Answers the pen's advance without the letter spacing.
    float DrawZoomedChar(Font& font, uint32_t codePoint, float x, float y, int32_t glyphAnchor,
                         float t, float spread, int32_t a0, bool shadowPass);
    bool ZoomActive() const { return zoom != 1.0f || zoomStart != 1.0f; }
    void FreeSprites();
    // The passes of DrawSubString without its begin and flush.
    int32_t DrawPasses(const char* text, int32_t start, int32_t end, int32_t x, int32_t y,
                       int32_t anchor, int32_t font, int32_t glyphAnchor, bool keepColours,
                       bool outline, bool shadow, bool fixFonts);

    std::deque<DrawnText> drawnTexts;
    Font fonts[FontCount];
    GlesSprite* sprites[SpriteCount] = {}; // owned
};
