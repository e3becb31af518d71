#include "render/effects/ExpandIncludes.h"

#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Case {
    const char* source;
    const char* expanded;
};

// The include files live in "shaders" of the temporary folder, which is the mounted one; a file
// beside that folder must stay out of reach.
class ExpandIncludesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::DestroyInstance();
        folder.Write("outside.glsl", "outside");
        Write("common.glsl", "float f;\n");
        Write("nolf.glsl", "float g;");
        Write("a", "A");
        Write("b", "B");
        Write("nested.glsl", "#include \"common.glsl\"\nvoid n();\n");
        Write("raw.glsl", "#include \"missing.glsl\"");
        Write("self.glsl", "s\n#include \"self.glsl\"\nt\n");
        Write("upper.glsl", "#include \"UPPER.GLSL\"\nu");
        Write("ping.glsl", "#include \"pong.glsl\"\nping\n");
        Write("pong.glsl", "#include \"ping.glsl\"\npong\n");
        ASSERT_NE(FileSystem::GetInstance()->MountDirectory(PooledString(Shaders().c_str()),
                                                            PooledString("*")),
                  nullptr);
        AndroidLogClearCapture();
    }
    // Every stream must be back with its source by now: one still out would leak here.
    void TearDown() override { FileSystem::DestroyInstance(); }

    std::string Shaders() const { return folder.File("shaders"); }
    void Write(const std::string& name, const std::string& text) {
        folder.Write("shaders/" + name, text);
    }
    void Rescan() { FileSystem::GetInstance()->RescanAll(); }

    TempDir folder;
};

TEST_F(ExpandIncludesTest, ReplacesEachDirectiveLineByTheFileItNames) {
    const Case cases[] = {
        // The directive's line feed goes: the next line follows the included text directly.
        {"#include \"common.glsl\"\nvoid main() {}\n", "float f;\nvoid main() {}\n"},
        {"#include \"nolf.glsl\"\nvoid main() {}\n", "float g;void main() {}\n"},
        // A comment marker applies to the first included line only.
        {"// #include \"nolf.glsl\"\nx\n", "// float g;x\n"},
        {"x #include \"a\"\ny", "x Ay"},
        {"#include \"a\"\n#include \"b\"\n", "AB"},
        {"x\n#include \"nolf.glsl\"", "x\nfloat g;"},
        {"#include \"nested.glsl\"\nmain", "float f;\nvoid n();\nmain"},
        // The included file's own failure stays in its text; the including source goes on.
        {"#include \"raw.glsl\"\nx", "#include \"missing.glsl\"x"},
        // The name taken literally, brackets or a second pair of quotes included, opens nothing.
        {"#include <common.glsl>\nx\n", "#include <common.glsl>\nx\n"},
        {"#include common.glsl\nx\n", "#include common.glsl\nx\n"},
        {"#include \"a\" // \"b\"\nx", "#include \"a\" // \"b\"\nx"},
        // A later file that opens nothing undoes the earlier expansions too.
        {"#include \"a\"\n#include \"missing.glsl\"\n",
         "#include \"a\"\n#include \"missing.glsl\"\n"},
        {"#includ", "#includ"},
        {"#INCLUDE \"a\"\n", "#INCLUDE \"a\"\n"},
        {"void main() {}\n", "void main() {}\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandIncludes(c.source), c.expanded) << c.source;
}

TEST_F(ExpandIncludesTest, AFileAlreadyBeingExpandedCountsAsNotFound) {
    const Case cases[] = {
        {"#include \"self.glsl\"\n", "s\n#include \"self.glsl\"\nt\n"},
        // Names compare as resource names do, whatever the letter case.
        {"#include \"upper.glsl\"\n", "#include \"UPPER.GLSL\"\nu"},
        {"#include \"ping.glsl\"\n", "#include \"ping.glsl\"\npong\nping\n"},
    };
    for (const Case& c : cases) {
        AndroidLogClearCapture();
        EXPECT_EQ(ExpandIncludes(c.source), c.expanded) << c.source;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "is already being expanded")) << c.source;
    }
}

TEST_F(ExpandIncludesTest, NestingStopsAfterSixteenFiles) {
    // d1 includes d2 and so on up to d17; the source itself is no file.
    for (int i = 1; i <= 17; ++i) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely on "literal" + std::string.
        std::string text = "deepest;";
        if (i < 17) {
            text.assign("#include \"d").append(std::to_string(i + 1)).append("\"\n");
            text.append(std::to_string(i)).append(";");
        }
        Write(std::string("d").append(std::to_string(i)), text);
    }
    Rescan();
    EXPECT_EQ(ExpandIncludes("#include \"d2\"\n"), "deepest;16;15;14;13;12;11;10;9;8;7;6;5;4;3;2;");
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "nests deeper"));
    EXPECT_EQ(ExpandIncludes("#include \"d1\"\n"),
              "#include \"d17\"\n16;15;14;13;12;11;10;9;8;7;6;5;4;3;2;1;");
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "d17 nests deeper than 16 files"));
}

TEST_F(ExpandIncludesTest, NamesThatLeaveTheMountedFoldersAreRefused) {
    for (const std::string& name : {std::string("../outside.glsl"), folder.File("outside.glsl")}) {
        AndroidLogClearCapture();
        const std::string source = "#include \"" + name + "\"\nx";
        EXPECT_EQ(ExpandIncludes(source), source);
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused resource name")) << name;
    }
}

TEST_F(ExpandIncludesTest, FilesIncludedManyTimesOverStopAtTheReadBound) {
    const std::string quarter(MaxIncludedBytes / 4, 'q');
    Write("quarter", quarter);
    Rescan();
    const std::string four = "#include \"quarter\"\n#include \"quarter\"\n"
                             "#include \"quarter\"\n#include \"quarter\"\n";
    EXPECT_EQ(ExpandIncludes(four).size(), MaxIncludedBytes);
    EXPECT_EQ(ExpandIncludes(four + "#include \"a\"\n"), four + "#include \"a\"\n");
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "would read past"));
}

TEST_F(ExpandIncludesTest, AnIncludedFileEndsAtItsFirstZeroByte) {
    Write("zero", std::string("kept\0dropped", 12));
    Rescan();
    EXPECT_EQ(ExpandIncludes("#include \"zero\"\nx"), "keptx");
}

TEST_F(ExpandIncludesTest, LeavesTheScratchBufferOfItsCallerAlone) {
    // Technique loading may still hold the file's text there.
    char* scratch = static_cast<char*>(System::GetScratchBuffer(0, 16));
    memset(scratch, 'z', 16);
    EXPECT_EQ(ExpandIncludes("#include \"nested.glsl\"\n"), "float f;\nvoid n();\n");
    EXPECT_EQ(System::GetScratchBuffer(0, 0), scratch);
    EXPECT_EQ(std::string(scratch, 16), std::string(16, 'z'));
    System::FreeScratchBuffer(0);
}

} // namespace
