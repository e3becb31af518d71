/*
 * Tests the application object's property store, its time records, its save folder and its quit
 * flag through TestApplication. Every test builds its own application, so no property or time
 * carries over from one to the next. The property tests cover lookup, defaults, number conversion
 * and the order of the keys.
 */
#include "engine/core/Application.h"

#include "platform/HostFolders.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

TEST(Application, KeysNameOnePropertyWhateverTheirCase) {
    TestApplication app;
    app.SetProperty("level", "a04");
    EXPECT_EQ(app.GetPropertyString("LEVEL"), "a04");
    app.SetProperty("LEVEL", "b01"); // replaces, does not add
    EXPECT_EQ(app.GetPropertyString("level"), "b01");
    EXPECT_EQ(app.GetPropertyString("Level"), "b01");
    // A key that merely begins with another is a separate property.
    app.SetProperty("levels", "other");
    EXPECT_EQ(app.GetPropertyString("level"), "b01");
    EXPECT_EQ(app.GetPropertyString("LEVELS"), "other");
}

TEST(Application, AbsentKeysGiveTheDefaultAndAreNotInserted) {
    TestApplication app;
    app.SetProperty("present", "1");
    EXPECT_EQ(app.GetPropertyString("missing"), "");
    EXPECT_EQ(app.GetPropertyInt("missing", 17), 17); // the string lookup added nothing
    EXPECT_FLOAT_EQ(app.GetPropertyFloat("missing", 2.5f), 2.5f);
}

// Whole numbers read like atoi within the int range; other text gives the default (99).
TEST(Application, ValuesConvertLikeAtoiAndStrtod) {
    // The two conversions part in several rows. "0x10" is 0 as an int, which stops at the x, but
    // 16 as a float. "abc" gives the int default of 99 but a float of 0, so the float default is
    // not used for text that is present. 4294967296 is beyond int and gives 99, yet fits a float.
    const struct {
        const char* value;
        int asInt;
        float asFloat;
    } cases[] = {
        {"42", 42, 42.0f},      {"-7", -7, -7.0f},  {"3.75", 3, 3.75f},
        {"  12abc", 12, 12.0f}, {"abc", 99, 0.0f},  {"", 99, 0.0f},
        {"1e2", 1, 100.0f},     {"0x10", 0, 16.0f}, {"4294967296", 99, 4294967296.0f},
    };
    TestApplication app;
    for (const auto& c : cases) {
        app.SetProperty("value", c.value);
        EXPECT_EQ(app.GetPropertyInt("value", 99), c.asInt) << c.value;
        EXPECT_FLOAT_EQ(app.GetPropertyFloat("value", 99.0f), c.asFloat) << c.value;
    }
}

// Keys that differ only in case must order before each other in neither direction, which is how an
// ordered container sees them as one key.
TEST(Application, KeyOrderFoldsOnlyAsciiCapitals) {
    const struct {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"apple", "banana", true}, {"Banana", "apple", false}, {"LEVEL", "level", false},
        {"level", "LEVEL", false}, {"lev", "level", true},     {"level", "lev", false},
        {"_x", "ax", true},        {"Zed", "_x", false}, // 'z' folds above '_', 'Z' would not
        {"", "a", true},           {"a", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::ComparePropertyKeys(c.a, c.b), c.before) << c.a << " / " << c.b;
    // Bytes above 0x7F are signed: they order before every ASCII letter.
    EXPECT_TRUE(Application::ComparePropertyKeys("\xC3\xA9t\xC3\xA9", "a"));
}

TEST(Application, TimeStepsHoldFourFormsOfOneCount) {
    TestApplication app;
    EXPECT_EQ(app.GetStepTime().ms, 0u); // all records start at zero
    // 40 ms is 40 / 1000 = 0.04 seconds, and the inverse is per millisecond: 1 / 40 = 0.025.
    app.SetStepTime(40);
    EXPECT_EQ(app.GetStepTime().ms, 40u);
    EXPECT_FLOAT_EQ(app.GetStepTime().msFloat, 40.0f);
    EXPECT_FLOAT_EQ(app.GetStepTime().seconds, 0.04f);
    EXPECT_FLOAT_EQ(app.GetStepTime().inverse, 0.025f);

    // Zero has no reciprocal, so the expected inverse is 1 and not an infinity.
    app.SetFrameTime(0);
    EXPECT_FLOAT_EQ(app.GetFrameTime().seconds, 0.0f);
    EXPECT_FLOAT_EQ(app.GetFrameTime().inverse, 1.0f);

    app.SetBaseTime(120);
    EXPECT_FLOAT_EQ(app.GetBaseTime().seconds, 0.12f);
    EXPECT_EQ(app.GetStepTime().ms, 40u); // each setter fills its own record
}

TEST(Application, SaveFolderIsCopiedFromTheDataFolderAtConstruction) {
    SetHostDataFolder("/tmp/saves");
    TestApplication app;
    // Changing the host's folder after construction shows that the application holds on to the one
    // it started with.
    SetHostDataFolder(nullptr);
    EXPECT_EQ(app.GetSaveFolder(), "/tmp/saves");
    EXPECT_FALSE(app.IsQuitRequested());
    app.RequestQuit();
    EXPECT_TRUE(app.IsQuitRequested());
}
