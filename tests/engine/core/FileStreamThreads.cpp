#include "engine/core/FileStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// The host's UI thread saves the settings on pause while the game thread writes its own saves:
// keyed writes share no scratch memory.
TEST(FileStreamThreads, KeyedWritesFromTwoThreads) {
    TempDir dir;
    auto writer = [&dir](int t) {
        const std::string text(5000, char('A' + t));
        for (int round = 0; round < 50; ++round) {
            FileStream out;
            out.SetXorByte(uint8_t(0x40 + t));
            ASSERT_TRUE(out.OpenFile(dir.File("save" + std::to_string(t)).c_str(), 0x12));
            EXPECT_EQ(out.Write(text.data(), uint32_t(text.size())), 5000);
            out.CloseFile();

            FileStream in;
            in.SetXorByte(uint8_t(0x40 + t));
            ASSERT_TRUE(in.OpenFile(dir.File("save" + std::to_string(t)).c_str(), 0x01));
            std::string back(5000, '\0');
            EXPECT_EQ(in.Read(back.data(), 5000), 5000);
            EXPECT_EQ(back, text);
        }
    };
    std::thread a(writer, 0);
    std::thread b(writer, 1);
    a.join();
    b.join();
}
