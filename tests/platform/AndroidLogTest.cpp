/*
 * Checks that messages written through the Android log calls are recorded whole in an in-memory
 * capture, and that fatal ones are also printed to stderr line by line. The capture outlives a
 * single test, so each test clears it before writing and then reads its own entries from index 0.
 */
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(AndroidLog, CapturesEveryEntryPoint) {
    AndroidLogClearCapture();
    __android_log_write(ANDROID_LOG_INFO, "GAME", "GLUE: hello");
    __android_log_print(ANDROID_LOG_ERROR, "KESTRIN", "value %d", 42);
    const auto lines = AndroidLogCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].priority, ANDROID_LOG_INFO);
    EXPECT_EQ(lines[0].tag, "GAME");
    EXPECT_EQ(lines[1].text, "value 42");
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "value"));
    EXPECT_FALSE(AndroidLogContains("GAME", "value"));
    AndroidLogClearCapture();
    EXPECT_TRUE(AndroidLogCapture().empty());
}

TEST(AndroidLog, LongMessagesAreKeptWhole) {
    AndroidLogClearCapture();
    // The 5000 characters and the format's '!' must come out as 5001, which a fixed-size
    // formatting buffer would cut short.
    std::string text(5000, 'q');
    __android_log_print(ANDROID_LOG_DEBUG, "KESTRIN", "%s!", text.c_str());
    EXPECT_EQ(AndroidLogCapture().at(0).text.size(), 5001u);
}

TEST(AndroidLog, NullTagAndTextAreEmpty) {
    AndroidLogClearCapture();
    __android_log_write(ANDROID_LOG_WARN, nullptr, nullptr);
    EXPECT_EQ(AndroidLogCapture().at(0).text, "");
}

// Fatal lines reach stderr at every level but silent.
TEST(AndroidLog, EachLineOfATextReachesStderrTaggedAndBlankLinesAreLeftOut) {
    const char* level = getenv("TARNWICK_LOG_LEVEL");
    if (level && atoi(level) > ANDROID_LOG_FATAL) GTEST_SKIP() << "the log is silent";
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"one", "F/GAME: one\n"},
        {"\n\nGLUE: appPause\n\n", "F/GAME: GLUE: appPause\n"},
        {"Send() [time:5]\n[225]\n", "F/GAME: Send() [time:5]\nF/GAME: [225]\n"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        AndroidLogClearCapture();
        // Stderr is captured around a single write, so the comparison sees just that text's lines.
        testing::internal::CaptureStderr();
        __android_log_write(ANDROID_LOG_FATAL, "GAME", c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown) << c.text;
        // Splitting and dropping blank lines affects stderr alone: a lone newline prints nothing
        // but is still stored as one entry.
        EXPECT_EQ(AndroidLogCapture().at(0).text, c.text) << "the capture keeps the text whole";
    }
}
