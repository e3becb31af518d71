#pragma once
// The text renderer: the font sprites of the current script group. Languages 6 to 9 (ja,
// zh-Hans, ko, ru) each have their own group; the others share one.
#include "engine/core/InstanceHolder.h"
#include "gui/Font.h"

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
        int32_t outline;
        int32_t shadow;
        int32_t extra;
        // The colour index and alpha the font had when the text was drawn.
        int32_t colour = Font::NoColour;
        int32_t alpha = Font::OpaqueAlpha;
    };
    static constexpr int32_t FontCount = 5;
    // How many drawn texts are kept; a newer one pushes out the oldest.
    static constexpr size_t DrawnTextLimit = 256;

    // Draws the text at (x, y). The glyphs are painted with the font sprites, which come with
    // the sprite classes; until then the text renderer keeps the last DrawnTextLimit texts it
    // was asked to draw, with their place, anchor, font, outline and shadow. A null text draws
    // nothing.
    void DrawString(const char* text, int32_t x, int32_t y, int32_t anchor, int32_t font,
                    int32_t outline, int32_t shadow, int32_t extra);
    const std::deque<DrawnText>& GetDrawnTexts() const { return drawnTexts; }
    void ClearDrawnTexts() { drawnTexts.clear(); }

    // Fonts 0 to 4; null outside.
    Font* GetFont(int32_t index) {
        return index >= 0 && index < FontCount ? &fonts[index] : nullptr;
    }

    int32_t GetFontGroup() const { return fontGroup; }
    bool IsHighResolution() const { return highResolution; }
    int32_t GetLoadCount() const { return loadCount; }

private:
    int32_t fontGroup = -1; // none loaded
    bool highResolution = false;
    int32_t loadCount = 0;
    std::deque<DrawnText> drawnTexts;
    Font fonts[FontCount];
};
