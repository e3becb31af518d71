/*
 * Two threads open, read and close twenty shared files while a third keeps mounting, rescanning,
 * listing and unmounting another folder. The base folder is mounted before the threads start and
 * stays mounted, so a null stream or wrong text is a failure. Failures go into an atomic counter
 * that is checked after all threads have joined.
 */
#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// The worker thread opens textures while the game thread opens models and mounts a level's
// folder: the mount list's lock, then each source's own.
TEST(FileSystemThreads, OpensFromTwoThreadsWhileAnotherMounts) {
    TempDir base;
    for (int i = 0; i < 20; ++i) base.Write("file" + std::to_string(i) + ".bin", std::to_string(i));
    TempDir level;
    level.Write("level.bin", "level");
    FileSystem* fs = FileSystem::GetInstance();
    ASSERT_NE(fs->MountDirectory(base.Path().c_str(), "*"), nullptr);

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    auto opener = [&](int offset) {
        for (int round = 0; round < 300; ++round) {
            // The offset of 7 starts the two threads on different files, though both go through
            // all twenty.
            const int i = (round + offset) % 20;
            Stream* stream = fs->Open(("FILE" + std::to_string(i) + ".BIN").c_str());
            if (!stream) {
                ++failures;
                continue;
            }
            stream->Open();
            char text[8] = {};
            const int32_t got = stream->Read(text, sizeof text);
            if (std::string(text, size_t(got)) != std::to_string(i)) ++failures;
            stream->Close();
            fs->Close(stream);
        }
    };
    std::thread mounter([&] {
        while (!stop) {
            fs->MountDirectory(level.Path().c_str(), "lvl");
            fs->RescanAll();
            fs->ListFiles("bin");
            fs->Unmount(level.Path().c_str());
        }
    });
    std::thread a(opener, 0);
    std::thread b(opener, 7);
    a.join();
    b.join();
    // Set after both openers have finished, so mounting goes on for as long as they run.
    stop = true;
    mounter.join();
    EXPECT_EQ(failures.load(), 0);
    FileSystem::DestroyInstance();
}
