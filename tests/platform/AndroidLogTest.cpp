#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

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
    std::string text(5000, 'q');
    __android_log_print(ANDROID_LOG_DEBUG, "KESTRIN", "%s!", text.c_str());
    EXPECT_EQ(AndroidLogCapture().at(0).text.size(), 5001u);
}

TEST(AndroidLog, NullTagAndTextAreEmpty) {
    AndroidLogClearCapture();
    __android_log_write(ANDROID_LOG_WARN, nullptr, nullptr);
    EXPECT_EQ(AndroidLogCapture().at(0).text, "");
}
