/*
 * Checks that InitPaths enters the application folder and logs both base paths, and that names are
 * joined to the right one. Working directory and SD folder are process-wide, so the test puts them
 * back.
 */
#include "platform/GluePaths.h"
#include "platform/AndroidLog.h"
#include "platform/ApplicationPath.h"
#include "platform/HostFolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

TEST(GluePaths, ApplicationPathIsTheWorkingDirectory) {
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    char folder[] = "/tmp/glue_paths_XXXXXX";
    // mkdtemp writes the unique suffix into the array, which is why it is not a pointer to a
    // literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    AndroidLogClearCapture();
    SetHostSdGameFolder("/tmp/sd-game");
    EXPECT_TRUE(InitPaths(folder));
    EXPECT_EQ(GetApplicationPath(), std::string(folder) + "/");
    char now[PATH_MAX];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_STREQ(now, folder);
    EXPECT_TRUE(AndroidLogContains(
        "GAME",
        ("GLUE: initPath - appPath: " + std::string(folder) + "/, sdPath: /tmp/sd-game").c_str()));

    EXPECT_EQ(MakeSdCardPath("dynamic_pricing_cache"), "/tmp/sd-game/dynamic_pricing_cache");
    EXPECT_EQ(MakeDataPath("sns.cfg", true), "/tmp/sd-game/sns.cfg");
    // The application path already ends in a slash and the join adds another; the file system
    // reads both as one.
    EXPECT_EQ(MakeDataPath("sns.cfg", false), std::string(folder) + "//sns.cfg");
    SetHostSdGameFolder(nullptr);
    EXPECT_EQ(MakeSdCardPath("x"), "/sdcard/quorvel/games/QuorvRVDN/x");
    // Later tests may use relative paths, so the old folder is restored before this one goes.
    ASSERT_EQ(chdir(before), 0);
    rmdir(folder);
}

TEST(GluePaths, OverlongPathsAreRefused) {
    AndroidLogClearCapture();
    EXPECT_FALSE(InitPaths("/" + std::string(600, 'a')));
    EXPECT_TRUE(AndroidLogContains("GAME", "SD folder of 601 characters refused"));
    EXPECT_EQ(MakeSdCardPath(std::string(600, 'n').c_str()), "");
    EXPECT_TRUE(AndroidLogContains("GAME", "characters refused"));
}
