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
