// Body-part lists read from levels written at run time: the record's fields and conversions,
// list order, replacement of earlier records, and lists with missing keys or no objects.
#include "game/characters/BodyPartRecord.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "world/Entity.h"
#include "world/EntityProperty.h"

#include <gtest/gtest.h>

#include <string>

using namespace definition_level;

namespace {

// Matches the "id": 10 written into the JSON in Load; if the two differ, FindById finds nothing
// and Load returns null.
constexpr int32_t HolderId = 10;

// Writes a complete body part, so a test that reads it back meets no missing key. Radius 0.25 and
// length 0.5 are values a float holds exactly.
Keys Part(const std::string& dummy0, const std::string& dummy1, double spheric, double mult) {
    Keys part;
    part.Text("Dummy0", dummy0)
        .Text("Dummy1", dummy1)
        .Float("Spheric", spheric)
        .Float("Radius", 0.25)
        .Float("Length", 0.5)
        .Float("DamageMult", mult);
    // Each reaction gets a label built from its own key, such as "meleeFront_state" for
    // "meleeFront", so a value read into the wrong slot shows up as a mismatch.
    for (const char* key : BodyPartRecord::ReactionKeys)
        part.Raw(key, "labels", std::string("[[\"hurt_sm\", \"") + key + "_state\"]]");
    return part;
}

// Keeps the world as a member because the list that Load returns belongs to one of its entities
// and is read after Load has returned.
class BodyPartRecordTest : public ::testing::Test {
protected:
    // A level with one plain object that holds the list under "BodyParts".
    const EntityProperty* Load(const std::vector<Keys>& parts) {
        Keys holder;
        holder.Embedded("BodyParts", 2, parts);
        const std::string json =
            "{\"types\": [{\"id\": 1, \"name\": \"Holder\"}, {\"id\": 2, \"name\": "
            "\"BodyPart\"}], \"roots\": [{\"scene\": \"main\", \"folder\": {\"id\": 1, \"name\": "
            "\"Root\", \"children\": [{\"entity\": {\"type\": 1, \"id\": 10, \"name\": \"H\", "
            "\"properties\": [" +
            holder.Json() + "]}}]}}]}";
        StreamWriter out;
        WriteLevel(out, CompileLevelDescription(json));
        bytes = out.Data();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/b.bquarn"));
        EXPECT_TRUE(world.Load(stream));
        // A null result can mean a lost entity as well as a lost property.
        const Entity* found = world.entities.FindById(HolderId);
        return found ? found->FindProperty("BodyParts") : nullptr;
    }

    std::vector<uint8_t> bytes;
    World world;
};

} // namespace

TEST_F(BodyPartRecordTest, ReadsEveryFieldInListOrder) {
    const EntityProperty* list =
        Load({Part("Head_Dummy", "", 1.0, 250), Part("Spine_A", "Spine_B", 0.9, 100)});
    ASSERT_NE(list, nullptr);
    std::vector<BodyPartRecord> parts;
    ReadBodyParts(parts, list);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_STREQ(parts[0].dummy0.c_str(), "Head_Dummy");
    EXPECT_TRUE(parts[0].dummy1.IsEmpty());
    EXPECT_TRUE(parts[0].spheric);
    EXPECT_FLOAT_EQ(parts[0].damageMult, 250.0f);
    // Names keep their spelling.
    EXPECT_STREQ(parts[1].dummy0.c_str(), "Spine_A");
    EXPECT_STREQ(parts[1].dummy1.c_str(), "Spine_B");
    EXPECT_FALSE(parts[1].spheric);
    EXPECT_FLOAT_EQ(parts[1].radius, 0.25f);
    EXPECT_FLOAT_EQ(parts[1].length, 0.5f);
    for (int32_t i = 0; i < BodyPartRecord::ReactionCount; ++i) {
        EXPECT_STREQ(parts[1].reactions[i].stateMachine.c_str(), "hurt_sm");
        EXPECT_EQ(std::string(parts[1].reactions[i].stateLabel.c_str()),
                  std::string(BodyPartRecord::ReactionKeys[i]) + "_state");
    }
    // The loop above compares with the same key table the level was written from, so it would pass
    // with the names in any order. These two checks pin positions 0 and 11.
    EXPECT_STREQ(BodyPartRecord::ReactionKeys[0], "meleeFront");
    EXPECT_STREQ(BodyPartRecord::ReactionKeys[11], "bulletBackKill");
}

// The float becomes an integer first and must then be above zero: 0.9 gives 0 and false, 2.7 gives
// 2 and true, while -3.0 stays nonzero and is still false.
TEST_F(BodyPartRecordTest, SphericTruncatesTowardZero) {
    const double values[] = {1.0, 0.9, 0.5, -3.0, 2.7};
    const bool expected[] = {true, false, false, false, true};
    std::vector<Keys> keys;
    for (double v : values) keys.push_back(Part("A", "B", v, 100));
    std::vector<BodyPartRecord> parts;
    ReadBodyParts(parts, Load(keys));
    ASSERT_EQ(parts.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(parts[i].spheric, expected[i]) << values[i];
}

TEST_F(BodyPartRecordTest, AListReplacesEarlierRecordsAndAnEmptyListLeavesNone) {
    std::vector<BodyPartRecord> parts(3);
    parts[2].dummy0 = PooledString("Template_Only");
    ReadBodyParts(parts, Load({Part("Own", "", 1.0, 100)}));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_STREQ(parts[0].dummy0.c_str(), "Own");

    // A null property, which is what a missing key gives, also clears the record left by the read
    // before.
    ReadBodyParts(parts, nullptr);
    EXPECT_TRUE(parts.empty());
}

// Here the key is present but holds no objects, and the two records from before must still go.
TEST_F(BodyPartRecordTest, AnEmptyListLeavesNoRecord) {
    std::vector<BodyPartRecord> parts(2);
    ReadBodyParts(parts, Load({}));
    EXPECT_TRUE(parts.empty());
}

// A part with one usable key still yields a record. "meleeFront" holds an int where labels are
// expected, so its reaction stays empty instead of taking the 7.
TEST_F(BodyPartRecordTest, MissingOrMistypedKeysLeaveEmptyFields) {
    Keys bare;
    bare.Text("Dummy0", "Only").Raw("meleeFront", "int", "[7]");
    std::vector<BodyPartRecord> parts;
    ReadBodyParts(parts, Load({bare}));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_STREQ(parts[0].dummy0.c_str(), "Only");
    EXPECT_TRUE(parts[0].dummy1.IsEmpty());
    EXPECT_EQ(parts[0].radius, 0.0f);
    EXPECT_TRUE(parts[0].reactions[0].stateLabel.IsEmpty());
}
