#include "gui/TextRenderer.h"

int32_t TextRenderer::FontGroupOf(int32_t language) {
    return language >= 6 && language <= 9 ? language : 0;
}

void TextRenderer::LoadFonts(int32_t language, bool high) {
    int32_t group = FontGroupOf(language);
    if (group == fontGroup && high == highResolution) return;
    fontGroup = group;
    highResolution = high;
    ++loadCount;
}

void TextRenderer::DrawString(const char* text, int32_t x, int32_t y, int32_t anchor, int32_t font,
                              int32_t outline, int32_t shadow, int32_t extra) {
    if (!text) return;
    if (drawnTexts.size() >= DrawnTextLimit) drawnTexts.pop_front();
    const Font* style = GetFont(font);
    drawnTexts.push_back({text, x, y, anchor, font, outline, shadow, extra,
                          style ? style->GetColor() : Font::NoColour,
                          style ? style->GetAlpha() : Font::OpaqueAlpha});
}
