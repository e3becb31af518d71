/*
 * Drives the printf-style log functions and the assertion reporter, then reads back what reached
 * the Android log through a capture buffer. A test logs one line and fetches it with OnlyLine to
 * compare priority, tag and text. Captured lines add up, so a test that logs again must clear the
 * capture in between. The last test covers a path helper that logs nothing.
 */
#include "engine/core/Log.h"

#include "engine/core/System.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidLogClearCapture(); }

    // The one line logged since SetUp.
    static AndroidLogLine OnlyLine() {
        const auto lines = AndroidLogCapture();
        EXPECT_EQ(lines.size(), 1u);
        // EXPECT_EQ above records a wrong count without stopping, so the empty case must be
        // handled here: back() on an empty container is undefined.
        return lines.empty() ? AndroidLogLine{} : lines.back();
    }
};

} // namespace

// None of these needs a System: logging works before start-up.
TEST_F(LogTest, BothChannelsWriteDebugLinesTaggedKestrin) {
    ASSERT_EQ(System::GetInstance(), nullptr);
    LogPrintf("value %d of %s", 7, "seven");
    AndroidLogLine line = OnlyLine();
    EXPECT_EQ(line.priority, ANDROID_LOG_DEBUG);
    EXPECT_EQ(line.tag, "KESTRIN");
    EXPECT_EQ(line.text, "value 7 of seven");

    AndroidLogClearCapture();
    LogErrorPrintf("upload of %s failed", "tex.tga");
    line = OnlyLine();
    // The error channel shares the debug priority of LogPrintf; error priority is what the
    // assertion test expects.
    EXPECT_EQ(line.priority, ANDROID_LOG_DEBUG);
    EXPECT_EQ(line.tag, "KESTRIN");
    EXPECT_EQ(line.text, "upload of tex.tga failed");
}

TEST_F(LogTest, TheVerboseAndStdoutChannelsWriteAtTheirOwnPriorityAndTag) {
    const struct {
        void (*log)(const char*, ...);
        int priority;
        const char* tag;
    } cases[] = {
        {LogVerbosePrintf, ANDROID_LOG_VERBOSE, "KESTRIN"},
        {LogStdoutPrintf, ANDROID_LOG_INFO, "stdout"},
    };
    for (const auto& c : cases) {
        AndroidLogClearCapture();
        c.log("FILE %s NOT FOUND!\n", "/data/save_a");
        const AndroidLogLine line = OnlyLine();
        EXPECT_EQ(line.priority, c.priority) << c.tag;
        EXPECT_EQ(line.tag, c.tag);
        EXPECT_EQ(line.text, "FILE /data/save_a NOT FOUND!\n") << "the text is kept as written";
    }
}

TEST_F(LogTest, FormattedTextIsWrittenUnchangedEvenWithPercentSigns) {
    // The percent signs arrive as an argument, not as the format. A second formatting pass over
    // the finished text would take %d, %s and %n for conversions with no arguments behind them.
    LogPrintf("%s", "100% sure %d %s %n");
    EXPECT_EQ(OnlyLine().text, "100% sure %d %s %n");
}

TEST_F(LogTest, LongTextsAreCutAt8191Characters) {
    const std::string longText(20000, 'x');
    LogPrintf("%s", longText.c_str());
    EXPECT_EQ(OnlyLine().text, std::string(8191, 'x'));

    AndroidLogClearCapture();
    LogErrorPrintf("ab%s", longText.c_str());
    // The limit counts the whole formatted text: "ab" takes 2 characters, which leaves 8191 - 2 =
    // 8189 for the x's.
    EXPECT_EQ(OnlyLine().text, "ab" + std::string(8189, 'x'));

    AndroidLogClearCapture();
    LogPrintf("%s", std::string(8191, 'y').c_str()); // exactly at the limit: kept whole
    EXPECT_EQ(OnlyLine().text.size(), 8191u);
}

TEST_F(LogTest, DiscardedChannelWritesNothing) {
    LogDiscard("dropped %d %s", 1, std::string(10000, 'z').c_str());
    EXPECT_TRUE(AndroidLogCapture().empty());
}

TEST_F(LogTest, AssertionsAreReportedAtErrorPriorityAndExecutionContinues) {
    EXPECT_EQ(AssertFailed("count > 0", "src\\world\\World.cpp", 42, "count is %d", -1), 1);
    const AndroidLogLine line = OnlyLine();
    EXPECT_EQ(line.priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(line.tag, "KESTRIN");
    EXPECT_EQ(line.text, "Exp: count > 0, File: src\\world\\World.cpp, Line: 42, Msg: count is -1");
}

TEST_F(LogTest, LongAssertionMessagesStayWithinTheBuffer) {
    const std::string longText(9000, 'm');
    EXPECT_EQ(AssertFailed("x", "f", 1, "%s", longText.c_str()), 1);
    const AndroidLogLine line = OnlyLine();
    // The labels count toward the limit too: the 31 characters up to and including "Msg: " leave
    // room for 8160 of the 9000 m's.
    EXPECT_EQ(line.text.size(), 8191u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(line.text.rfind("Exp: x, File: f, Line: 1, Msg: mmm", 0), 0u);

    AndroidLogClearCapture();
    // Null texts are written as empty ones, so just the labels and the line number remain.
    EXPECT_EQ(System::ReportAssert(nullptr, nullptr, 3, nullptr), 1);
    EXPECT_EQ(OnlyLine().text, "Exp: , File: , Line: 3, Msg: ");
}

TEST(GetFileNamePart, SplitsAtTheLastBackslashOnly) {
    const struct {
        const char* path;
        const char* part;
    } cases[] = {
        {"C:\\work\\game\\World.cpp", "World.cpp"},
        {"engine/core/System.cpp", "engine/core/System.cpp"},
        {"mixed/dir\\name.cpp", "name.cpp"},
        {"System.cpp", "System.cpp"},
        {"folder\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(GetFileNamePart(c.path), c.part) << c.path;
    EXPECT_EQ(GetFileNamePart(nullptr), nullptr);
}
