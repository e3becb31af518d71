/*
 * Writes small device configuration files, reads them back into a table and checks which quirk
 * flags follow from the maker, model, graphics chip, screen class and game id. The writer makes
 * the file, ReadFile fills numbered slots from its lines, and DeviceQuirks::Apply turns the table
 * into static flags. Those flags outlive a table and a test, so they have to be cleared between
 * independent cases. The later tests cover the file format itself: line counts, line ends, cut
 * values and a missing file.
 */
#include "app/android/DeviceConfigTable.h"
#include "app/android/DeviceQuirks.h"
#include "app/android/DeviceSizeClass.h"
#include "game/ai/population/ProcArea.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DeviceConfigWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DeviceConfigTest : public ::testing::Test {
protected:
    // The flags are static, so one left set by an earlier test would otherwise show up in this
    // one.
    void SetUp() override { DeviceQuirks::Clear(); }
    void TearDown() override { DeviceQuirks::Clear(); }

    // Writes the sample, reads it back and applies the quirks with distinct game ids.
    DeviceConfigTable ReadAndApply(const DeviceConfigWriter& writer, bool otherSize = false) {
        std::string path = dir.File(DeviceConfigTable::FileName);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a table.
        EXPECT_TRUE(writer.SaveFile(path));
        DeviceConfigTable table;
        EXPECT_TRUE(table.ReadFile(path.c_str()));
        DeviceQuirks::Apply(table, "1851", "1852", otherSize);
        return table;
    }

    TempDir dir;
};

TEST_F(DeviceConfigTest, CaretsBecomeSpacesAndTheModelSetsThePopupQuirk) {
    DeviceConfigWriter writer;
    writer.SetRawLine(9, "model@DROID^X2");
    writer.SetManufacturer("motorola");
    writer.SetGraphicsChip("Mali-400 MP");
    DeviceConfigTable table = ReadAndApply(writer);
    EXPECT_STREQ(table.GetModel(), "DROID X2");
    EXPECT_STREQ(table.GetManufacturer(), "motorola");
    EXPECT_STREQ(table.GetGraphicsChip(), "Mali-400 MP");
    EXPECT_TRUE(DeviceQuirks::hidePopupElement24);
    EXPECT_TRUE(DeviceQuirks::gpuScatterMeshes);
    EXPECT_FALSE(DeviceQuirks::reversedDepth);
    EXPECT_FALSE(DeviceQuirks::altCharacterTechnique);
    EXPECT_FALSE(DeviceQuirks::altGameIdVariant);
    // The scatter areas take the chip's flag as a setting of their own.
    DeviceQuirks::PushRenderSettings();
    EXPECT_TRUE(ProcArea::scatterEnabled);
    DeviceQuirks::Clear();
    DeviceQuirks::PushRenderSettings();
    EXPECT_FALSE(ProcArea::scatterEnabled);
}

TEST_F(DeviceConfigTest, SampleDevicesSetTheirFlags) {
    struct Case {
        const char* maker;
        const char* model;
        bool popup, alternativeTechnique, reversed;
    };
    // The popup flag can depend on maker and model together: PG41200 sets it for HTC but not for
    // Other, while the reversed depth is set for that model under both makers.
    const Case cases[] = {
        {"SHARP", "anything", true, false, false},
        {"HTC", "PG41200", true, false, true},
        {"Other", "PG41200", false, false, true},
        {"HTC", "HTC Flyer P512", true, false, true},
        {"HTC", "HTC Flyer p512", false, false, true},
        {"motorola", "DROID BIONIC", false, true, false},
        {"Sony", "ST15i", false, true, false},
        {"Samsung", "SHV-E120S", false, false, true},
        {"sharp", "droid x2", false, false, false}, // names are case-sensitive
    };
    for (const Case& c : cases) {
        // Set flags survive the next Apply; without this, the popup flag of the SHARP row would
        // still be true in the Other row.
        DeviceQuirks::Clear();
        DeviceConfigWriter writer;
        writer.SetManufacturer(c.maker);
        writer.SetModel(c.model);
        ReadAndApply(writer);
        SCOPED_TRACE(std::string(c.maker) + " / " + c.model);
        EXPECT_EQ(DeviceQuirks::hidePopupElement24, c.popup);
        EXPECT_EQ(DeviceQuirks::altCharacterTechnique, c.alternativeTechnique);
        EXPECT_EQ(DeviceQuirks::reversedDepth, c.reversed);
        EXPECT_FALSE(DeviceQuirks::gpuScatterMeshes);
    }
}

TEST_F(DeviceConfigTest, ScreenClassAndGameIdRules) {
    DeviceConfigWriter writer;
    // The last argument is enough to set the popup flag, as the test gives no maker or model.
    ReadAndApply(writer, true);
    EXPECT_TRUE(DeviceQuirks::hidePopupElement24);

    // An empty table will do here, because the flag comes from the two equal game ids.
    DeviceConfigTable table;
    DeviceQuirks::Apply(table, "1852", "1852", false);
    EXPECT_TRUE(DeviceQuirks::altGameIdVariant);

    EXPECT_EQ(DeviceSizeClassFor(1280, 752), DeviceSizeClass::Other);
    EXPECT_EQ(DeviceSizeClassFor(1000, 1000), DeviceSizeClass::Other);
    EXPECT_EQ(DeviceSizeClassFor(854, 480), DeviceSizeClass::S480x854);
    // The sides match in either order: this size is given shorter side first, the one above longer
    // side first.
    EXPECT_EQ(DeviceSizeClassFor(320, 480), DeviceSizeClass::Small);
}

TEST_F(DeviceConfigTest, FlagsOnceSetStayButTheChipFlagFollowsEachEvaluation) {
    DeviceConfigWriter writer;
    writer.SetModel("Xoom");
    writer.SetGraphicsChip("NVIDIA Tegra");
    ReadAndApply(writer);
    EXPECT_TRUE(DeviceQuirks::hidePopupElement24);
    EXPECT_TRUE(DeviceQuirks::gpuScatterMeshes);
    // No Clear comes between the two calls: the second Apply finds neither model nor chip, keeps
    // the popup flag and resets the chip flag.
    DeviceConfigTable empty;
    DeviceQuirks::Apply(empty, "1851", "1852", false);
    EXPECT_TRUE(DeviceQuirks::hidePopupElement24);
    EXPECT_FALSE(DeviceQuirks::gpuScatterMeshes);
}

TEST_F(DeviceConfigTest, LineCountsAndLineEnds) {
    // 31 lines: the last is ignored.
    DeviceConfigWriter longer;
    longer.Set(29, "chip");
    longer.Set(30, "ignored");
    DeviceConfigTable table = ReadAndApply(longer);
    EXPECT_STREQ(table.GetSlot(29), "chip");
    EXPECT_STREQ(table.GetSlot(30), "");

    // 5 lines: the rest are empty and the chip flag is cleared.
    DeviceQuirks::gpuScatterMeshes = true;
    DeviceConfigWriter shorter;
    shorter.Set(4, "four");
    shorter.Set(29, "Mali-400 MP");
    shorter.SetLineCount(5);
    table = ReadAndApply(shorter);
    EXPECT_STREQ(table.GetSlot(4), "four");
    for (int slot = 5; slot < DeviceConfigTable::SlotCount; ++slot)
        EXPECT_STREQ(table.GetSlot(slot), "");
    EXPECT_FALSE(DeviceQuirks::gpuScatterMeshes);

    // Windows line ends keep the '\r', so the model does not match.
    DeviceQuirks::Clear();
    DeviceConfigWriter windows;
    windows.SetModel("Xoom");
    windows.SetWindowsLineEnds(true);
    table = ReadAndApply(windows);
    EXPECT_STREQ(table.GetModel(), "Xoom\r");
    EXPECT_FALSE(DeviceQuirks::hidePopupElement24);

    // A line without '@' stores an empty value; only the first '@' splits.
    DeviceConfigWriter raw;
    raw.SetRawLine(3, "no separator");
    raw.SetRawLine(4, "a@b@c");
    table = ReadAndApply(raw);
    EXPECT_STREQ(table.GetSlot(3), "");
    EXPECT_STREQ(table.GetSlot(4), "b@c");
}

TEST_F(DeviceConfigTest, LongValuesAreCutAndOverlongLinesEndTheFile) {
    DeviceConfigWriter writer;
    std::string value(120, 'v');
    writer.Set(28, "before");
    writer.Set(29, value);
    DeviceConfigTable table = ReadAndApply(writer);
    EXPECT_EQ(std::string(table.GetSlot(29)), value.substr(0, 99));
    EXPECT_STREQ(table.GetSlot(28), "before");

    // A line of exactly 255 characters still counts whole; one of 300 ends the reading.
    DeviceConfigWriter exact;
    exact.SetRawLine(2, "k@" + std::string(253, 'x'));
    exact.Set(3, "three");
    table = ReadAndApply(exact);
    EXPECT_EQ(std::string(table.GetSlot(2)), std::string(99, 'x'));
    EXPECT_STREQ(table.GetSlot(3), "three");

    DeviceConfigWriter overlong;
    overlong.SetRawLine(2, "k@" + std::string(300, 'y'));
    overlong.Set(3, "three");
    overlong.SetModel("Xoom");
    table = ReadAndApply(overlong);
    EXPECT_EQ(std::string(table.GetSlot(2)), std::string(99, 'y'));
    EXPECT_STREQ(table.GetSlot(3), "");
    EXPECT_STREQ(table.GetModel(), "");
}

TEST_F(DeviceConfigTest, MissingFileLeavesEmptySlots) {
    DeviceConfigTable table;
    EXPECT_FALSE(table.ReadFile(dir.File("absent").c_str()));
    for (int slot = 0; slot < DeviceConfigTable::SlotCount; ++slot)
        EXPECT_STREQ(table.GetSlot(slot), "");
    // Indexes on either side of slots 0 to 29 give an empty string instead of reading outside the
    // table.
    EXPECT_STREQ(table.GetSlot(-1), "");
    EXPECT_STREQ(table.GetSlot(30), "");
}

} // namespace
