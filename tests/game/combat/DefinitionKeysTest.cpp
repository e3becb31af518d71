// A table of fields read by DefinitionKeys from an object of a level written at run time: each
// kind's conversion, the fields that keep their values when their keys are missing, and the
// missing keys' log lines in the order of the table.
#include "game/combat/DefinitionKeys.h"
#include "platform/AndroidLog.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "world/Entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace definition_level;

namespace {

// Read adds its object under this id and looks it up by the same id after the load.
constexpr int32_t HolderId = 100;

// Fields with initial values that no key below holds.
struct Fields {
    // The first test writes 3 here, so a field that was left alone cannot pass for one that was
    // read. The same holds for the fields below.
    int32_t count = 7;
    float speed = 2.5f;
    // Already a fraction. If the percent conversion ran on a kept value, 0.5 would turn into
    // 0.005, which the second test would catch.
    float share = 0.5f;
    bool enabled = true;
    PooledString label{"kept"};
    PooledString model{"kept.zor"};
    // Filled together with longest by a single row of the table: the base goes here and base plus
    // random goes to longest.
    int32_t shortest = 1;
    int32_t longest = 2;
};

// The order of the rows is also the order of the log lines that the second test expects, so a
// moved row needs its name moved there too.
constexpr DefinitionField<Fields> Table[] = {
    {"Count", &Fields::count},
    {"Speed", &Fields::speed},
    {"Share", &Fields::share, PercentToFraction},
    {"Enabled", &Fields::enabled},
    {"Label", &Fields::label},
    {"Model", &Fields::model, DefinitionFieldKind::ResourceName},
    {"DelayBase", "DelayRandom", &Fields::shortest, &Fields::longest},
};

class DefinitionKeysTest : public ::testing::Test {
protected:
    // Reads the table from an object that holds the keys.
    Fields Read(const Keys& keys) {
        level.Add(EffectType, HolderId, "Holder", keys);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand
        // in a function that returns Fields.
        EXPECT_TRUE(level.LoadInto(world));
        Fields fields;
        const Entity* holder = Find<Entity>(world, HolderId);
        // After a failed load there is no holder, and the fields go back with their initial
        // values. "TestDef" becomes the start of the log lines.
        if (holder) DefinitionKeys(*holder, "TestDef").Read(fields, Table);
        return fields;
    }

    DefinitionLevel level;
    World world;
};

TEST_F(DefinitionKeysTest, EveryKindReadsAndConvertsItsKey) {
    const Fields fields = Read(Keys()
                                   .Int("Count", 3)
                                   .Float("Speed", 4.0)
                                   .Float("Share", 40.0)
                                   .Int("Enabled", 0)
                                   .Text("Label", "shout")
                                   .Text("Model", "horse.zor")
                                   .Int("DelayBase", 5)
                                   .Int("DelayRandom", 3));
    EXPECT_EQ(fields.count, 3);
    EXPECT_FLOAT_EQ(fields.speed, 4.0f);
    EXPECT_FLOAT_EQ(fields.share, 0.4f);
    EXPECT_FALSE(fields.enabled);
    EXPECT_EQ(fields.label, PooledString("shout"));
    EXPECT_EQ(fields.model, PooledString("horse.zor"));
    EXPECT_EQ(fields.shortest, 5);
    // Base 5 plus random 3.
    EXPECT_EQ(fields.longest, 8);
}

TEST_F(DefinitionKeysTest, MissingKeysKeepTheValuesAndAreLoggedInTheOrderOfTheTable) {
    // Must come before Read, or lines captured earlier would be counted with those of this read.
    AndroidLogClearCapture();
    // The one key that is present. Its path is refused, so the field keeps its value, but the key
    // does not count as missing.
    const Fields fields = Read(Keys().Text("Model", "../outside.zor"));
    const Fields initial;
    EXPECT_EQ(fields.count, initial.count);
    EXPECT_FLOAT_EQ(fields.speed, initial.speed);
    // Not scaled when the key is missing.
    EXPECT_FLOAT_EQ(fields.share, initial.share);
    EXPECT_EQ(fields.enabled, initial.enabled);
    EXPECT_EQ(fields.label, initial.label);
    EXPECT_EQ(fields.model, initial.model);
    EXPECT_EQ(fields.shortest, initial.shortest);
    EXPECT_EQ(fields.longest, initial.longest);

    std::vector<std::string> missing;
    // Ends with the opening quote of the key, so the name runs from there to the next quote.
    const std::string prefix = "TestDef \"Holder\": no value for key \"";
    for (const AndroidLogLine& line : AndroidLogCapture()) {
        const size_t at = line.text.find(prefix);
        if (at == std::string::npos) continue;
        const size_t start = at + prefix.size();
        missing.push_back(line.text.substr(start, line.text.find('"', start) - start));
        EXPECT_EQ(line.priority, ANDROID_LOG_VERBOSE);
    }
    // Model is absent because its key was there. The row with two keys logs a line for both.
    EXPECT_EQ(missing, (std::vector<std::string>{"Count", "Speed", "Share", "Enabled", "Label",
                                                 "DelayBase", "DelayRandom"}));
    size_t refused = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        refused +=
            line.text.find("\"../outside.zor\", outside the game's folders") != std::string::npos;
    EXPECT_EQ(refused, 1u);
}

} // namespace
