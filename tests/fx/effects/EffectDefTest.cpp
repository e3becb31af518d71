/*
 * Loads Effect definitions from hand-written property records and checks how the materials list
 * and the keys around it are read. The fixture registers the key names and one material, Load
 * passes the records through the entity reader, and the tests look at the fields of the effect.
 */
#include "fx/effects/Effect.h"

#include "tests/fx/effects/DefinitionFixture.h"

#include <gtest/gtest.h>

namespace {

// The property types used in these records: a label carries a string index as its value's second
// number, an integer uses the first.
constexpr int LabelType = 1, IntType = 2;

// Member initialisers run before the constructor body, so the S calls have added their names by
// the time InstallWithMaterial installs the string table.
struct EffectDefFixture : DefinitionFixture {
    int32_t model = S("Model"), multi = S("UseMultiMaterials"), materials = S("Materials"),
            sound = S("ImpactSoundEventLabel"), impostor = S("isImpostor"), torch = S("torch.zor"),
            whoosh = S("whoosh");

    EffectDefFixture() { InstallWithMaterial(); }
};

} // namespace

// Without UseMultiMaterials just the first value counts, so {40, 41} gives one entry. With it,
// {40, 0, 41} gives three, of which 0 and 41 are null because no object has these ids.
TEST(EffectDefTest, MaterialsGiveOneEntryPerValueNullsIncluded) {
    const struct {
        bool multi;
        std::vector<int32_t> ids;
        std::vector<bool> resolved;
    } cases[] = {
        {false, {41}, {false}},
        {false, {40, 41}, {true}},
        {true, {40, 0, 41}, {true, false, false}},
    };
    for (const auto& c : cases) {
        EffectDefFixture level;
        std::vector<PropertyValueDesc> values;
        for (int32_t id : c.ids) values.push_back(IntValue(id));
        Effect effect;
        level.Load(effect, {Property(level.multi, IntType, {IntValue(c.multi ? 1 : 0)}),
                            Property(level.materials, IntType, values)});
        ASSERT_EQ(effect.GetMaterials().size(), c.resolved.size()) << c.ids.size();
        for (size_t i = 0; i < c.resolved.size(); ++i) {
            EXPECT_EQ(effect.GetMaterials()[i] != nullptr, c.resolved[i]) << i;
        }
    }
}

TEST(EffectDefTest, WithoutMaterialsTheLaterKeysAreStillRead) {
    EffectDefFixture level;
    Effect effect;
    // Multiple materials are switched on but no Materials record follows; the sound and impostor
    // keys behind it must still be reached.
    level.Load(effect, {Property(level.model, LabelType, {IntValue(0, level.torch)}),
                        Property(level.multi, IntType, {IntValue(1)}),
                        Property(level.sound, LabelType, {IntValue(0, level.whoosh)}),
                        Property(level.impostor, IntType, {IntValue(1)})});
    EXPECT_STREQ(effect.GetModelName().c_str(), "torch.zor");
    EXPECT_TRUE(effect.GetMaterials().empty());
    EXPECT_STREQ(effect.impactSoundLabel.c_str(), "whoosh");
    EXPECT_TRUE(effect.isImpostor);
    EXPECT_EQ(effect.particlePool, nullptr);
    EXPECT_STREQ(effect.GetTypeName()->c_str(), "effect");
}
