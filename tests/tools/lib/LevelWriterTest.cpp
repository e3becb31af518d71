#include "tools/lib/LevelWriter.h"

#include "tools/lib/StreamWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

FolderChildDesc Child(uint8_t tag, size_t pairs = 0) {
    FolderChildDesc child;
    child.tag = tag;
    child.movie.pairs.resize(pairs);
    return child;
}

} // namespace

TEST(LevelWriter, TheSmallestLevelHasOneEmptyRootFolder) {
    LevelDesc level;
    level.strings.Index("");
    level.strings.Index("main");
    RootRecordDesc root;
    root.sceneName = 1;
    level.roots = {root};
    StreamWriter out;
    WriteLevel(out, level);
    const std::vector<uint8_t> expected = {
        0, 0, 0,   0,                           // ignored
        2, 0, 0,   0,                           // two strings
        0, 0,                                   // ""
        4, 0, 'm', 'a', 'i', 'n',               // "main"
        0, 0,                                   // no name lists
        0, 0,                                   // no types
        0, 0,                                   // one root record more than 0
        0, 0, 0,   0,   1,   0,   0, 0, 'f',    // ignored, scene name, folder tag
        0, 0, 0,   0,   0,   0,   0, 0, 0,   0, // folder id, name, no children
    };
    EXPECT_EQ(out.Data(), expected);

    level.roots.clear();
    EXPECT_THROW(WriteLevel(out, level), std::invalid_argument);
}

TEST(LevelWriter, ChildCountsLeaveOutMoviePairs) {
    EXPECT_EQ(FolderChildCount({}), 0);
    EXPECT_EQ(FolderChildCount({Child('e'), Child('x')}), 2);
    // The movie's three pairs stand for three of the children after it.
    EXPECT_EQ(FolderChildCount({Child('m', 3), Child('e'), Child('e'), Child('e'), Child('e')}), 2);
    // A movie after the count has run out, or with more pairs than children, cannot be read.
    EXPECT_FALSE(FolderChildCount({Child('e'), Child('e'), Child('m', 2)}));
    EXPECT_FALSE(FolderChildCount({Child('m', 5), Child('e')}));
    FolderRecordDesc folder;
    folder.children = {Child('e'), Child('m', 1)};
    StreamWriter out;
    EXPECT_THROW(WriteFolderRecord(out, folder), std::invalid_argument);
    folder.childCount = 2; // written as given
    WriteFolderRecord(out, folder);
    EXPECT_EQ(out.Data()[8], 2);
}
