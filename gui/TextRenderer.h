#pragma once
// The text renderer: the font sprites of the current script group. Languages 6 to 9 (ja,
// zh-Hans, ko, ru) each have their own group; the others share one.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class TextRenderer : public InstanceHolder<TextRenderer> {
public:
    // Reloads the fonts when the script group or the resolution changes.
    void LoadFonts(int32_t language, bool highResolution);
    // The script group of a language: 6..9 their own, every other language 0.
    static int32_t FontGroupOf(int32_t language);

    int32_t GetFontGroup() const { return fontGroup; }
    bool IsHighResolution() const { return highResolution; }
    int32_t GetLoadCount() const { return loadCount; }

private:
    int32_t fontGroup = -1; // none loaded
    bool highResolution = false;
    int32_t loadCount = 0;
};
