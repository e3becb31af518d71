/*
 * Runs the built makepack program on a temporary folder and opens its output with the engine's own
 * DataPack, so that the tool and the reader are held to the same format. The files differ in name
 * order, letter case of lookup and binary content.
 */
#include "engine/core/DataPack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// Gives the shell's status, which is 0 only when the tool itself succeeded; the tool's output is
// thrown away.
int RunMakepack(const std::string& arguments) {
    const std::string command =
        std::string(TARNWICK_TOOLS_DIR) + "/makepack " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}
} // namespace

TEST(Makepack, BuildsAPackFromAFolder) {
    TempDir folder;
    folder.Write("interface_level1.level", "layout one");
    folder.Write("interface_level2.level", "layout two");
    // The length is passed because the text starts with a NUL byte, which would otherwise end it
    // at once.
    folder.Write("3_moves.data", std::string("\x00\xFF", 2));
    TempDir out;
    ASSERT_EQ(RunMakepack(folder.Path() + " " + out.File("interface")), 0);

    DataPack pack;
    ASSERT_TRUE(pack.Open(out.File("interface")));
    // Three files give five: the name table at index 0 and the closing offset count too.
    EXPECT_EQ(pack.GetEntryCount(), 5);
    EXPECT_STREQ(pack.GetEntryName(1).c_str(), "3_moves.data");
    // The lookup ignores case. Files are sorted by name from index 1, which puts this one at 3.
    const int32_t index = pack.FindEntry("INTERFACE_LEVEL2.LEVEL");
    ASSERT_EQ(index, 3);
    MemLinkStream* stream = pack.OpenEntry(index);
    ASSERT_NE(stream, nullptr);
    std::string text(stream->GetSize(), '\0');
    stream->Read(text.data(), uint32_t(text.size()));
    EXPECT_EQ(text, "layout two");
    EXPECT_EQ(pack.GetEntrySize(1), 2);

    EXPECT_NE(RunMakepack(out.File("no-such-folder") + " " + out.File("x")), 0);
    EXPECT_NE(RunMakepack(""), 0);
}
