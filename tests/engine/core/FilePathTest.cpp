/*
 * Checks path normalisation and the file helpers against a temporary directory. Only the part
 * after the last slash is lower-cased, so directories keep their spelling.
 */
#include "engine/core/FilePath.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(FilePath, NormalizeLowersOnlyTheFileName) {
    struct Case {
        const char* path;
        const char* normalized;
    } cases[] = {
        {"Data/Levels/Town.BQ", "Data/Levels/town.bq"},
        {"README.TXT", "readme.txt"},
        {"/A", "/a"},
        {"Dir/", "Dir/"},
        {"MiXeD/ÄB", "MiXeD/Äb"},
    };
    for (const Case& c : cases) {
        PooledString normalized = NormalizePath(c.path);
        EXPECT_STREQ(normalized.c_str(), c.normalized) << c.path;
    }
    EXPECT_TRUE(NormalizePath(PooledString::Empty).IsEmpty());
}

TEST(FilePath, ExistsDirectoryAndDelete) {
    TempDir dir;
    const std::string file = dir.Write("sub/file.bin", "x");
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(dir.Path().c_str()));
    EXPECT_FALSE(FileExists(dir.File("none").c_str()));

    EXPECT_TRUE(IsDirectory(dir.File("sub").c_str()));
    // A trailing slash or backslash is accepted, and the root, which is nothing but a slash, still
    // counts as a directory.
    EXPECT_TRUE(IsDirectory((dir.File("sub") + "/").c_str()));
    EXPECT_TRUE(IsDirectory((dir.File("sub") + "\\").c_str()));
    EXPECT_FALSE(IsDirectory(file.c_str()));
    EXPECT_FALSE(IsDirectory(PooledString::Empty));
    EXPECT_FALSE(IsDirectory(""));
    EXPECT_TRUE(IsDirectory("/"));

    // Deletion goes through the normalised path: the file name is lower-cased.
    dir.Write("Upper/save.dat", "y");
    EXPECT_TRUE(DeleteFile(dir.File("Upper/SAVE.DAT").c_str()));
    EXPECT_FALSE(FileExists(dir.File("Upper/save.dat").c_str()));
    // The second deletion fails because the file is already gone.
    EXPECT_FALSE(DeleteFile(dir.File("Upper/SAVE.DAT").c_str()));
}
