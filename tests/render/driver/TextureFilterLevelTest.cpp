/*
 * Sets each filter level and checks the stored default mode together with the warning printed when
 * anisotropy is unavailable.
 */
#include "render/driver/TextureFilterLevel.h"

#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextureFilterLevel, LevelsAndWarnings) {
    struct Case {
        unsigned level;
        int32_t stored;
        bool warns;
    };
    // No renderer supports anisotropy in this system, so 2..16 fall back to bilinear.
    for (const Case& c :
         {Case{4, 17, true}, Case{0, 0, false}, Case{17, 17, false}, Case{18, 18, false},
          Case{2, 17, true}, Case{16, 17, true}, Case{1, 1, false}}) {
        // Cleared per row, so a warning from an earlier level cannot count for this one.
        AndroidLogClearCapture();
        SetAnisotropicLevel(c.level);
        const std::string out = AndroidLogTexts("stdout");
        EXPECT_EQ(defaultFilterMode, c.stored) << c.level;
        EXPECT_EQ(out.find("Warning: Anisotropic unsupported, using bilinear instead") !=
                      std::string::npos,
                  c.warns)
            << c.level;
        if (!c.warns) {
            EXPECT_TRUE(out.empty()) << c.level;
        }
    }
    // The mode is global, so it is left at 17, the bilinear fallback, whatever row ran last.
    SetAnisotropicLevel(17);
}
