// The three definition writers, read back by the classes they describe.
#include "fx/effects/BurnEffectDef.h"
#include "fx/effects/Effect.h"
#include "fx/effects/TrailDef.h"
#include "tests/fx/effects/DefinitionFixture.h"
#include "tools/lib/BurnEffectDefWriter.h"
#include "tools/lib/EffectDefWriter.h"
#include "tools/lib/TrailDefWriter.h"

#include <gtest/gtest.h>

namespace {

// Load with the writer's records: the string table is filled after the writer ran.
void LoadWritten(DefinitionFixture& level, Entity& object, std::vector<PropertyRecordDesc> records,
                 int32_t id = 5) {
    // The records refer to strings by index, so the scene needs the table in the state the writer
    // left it in.
    level.strings.FillScene(level.scene);
    EntityRecordDesc record;
    record.id = id;
    record.properties = std::move(records);
    // A failed ASSERT here leaves this helper only; the calling test goes on with an object that
    // was not loaded.
    ASSERT_TRUE(level.ReadInto(object, record));
    object.LoadProperties();
}

} // namespace

TEST(DefinitionWriterTest, ATrailDefinitionReadsBackEveryKey) {
    DefinitionFixture level;
    TrailDefDesc desc;
    // Channels are given as floats from 0 to 255 and packed as 0xRRGGBB: 255, 16, 1 becomes
    // 0xFF1001.
    desc.color1 = {255.0f, 16.0f, 1.0f};
    desc.color2 = {0.0f, 0.0f, 128.0f};
    desc.redFadeSpeed = 1.0f;
    desc.lengthReductionSpeed = 2.0f;
    desc.startFadeLength = 0.75f;
    desc.material = DefinitionFixture::MaterialId;
    desc.textureLoop = true;
    desc.loopLength = 3.0f;
    std::vector<PropertyRecordDesc> records = TrailDefProperties(desc, level.strings);
    // Comes after the writer, which still adds names to the string table, and before the load,
    // which looks the material up by its id.
    level.InstallWithMaterial();
    TrailDef def;
    LoadWritten(level, def, std::move(records));
    EXPECT_EQ(def.color1, 0xFF1001u);
    EXPECT_EQ(def.color2, 0x000080u);
    // A fade speed of 1.0 is stored as FullFade; green was not set in the description and reads
    // back as 0.
    EXPECT_EQ(def.redFade, TrailDef::FullFade);
    EXPECT_EQ(def.greenFade, 0);
    EXPECT_EQ(def.lengthReductionSpeed, 2.0f);
    EXPECT_EQ(def.headFadeLength, 0.75f);
    EXPECT_EQ(def.GetMaterial(), &level.material->GetMaterial());
    EXPECT_TRUE(def.textureLoop);
    EXPECT_EQ(def.loopLength, 3.0f);
}

TEST(DefinitionWriterTest, AnEffectDefinitionReadsBackItsModelMaterialsSoundAndFlags) {
    DefinitionFixture level;
    EffectDefDesc desc;
    desc.model = "torch.zor";
    desc.animation = "burst.anim";
    desc.useLoop = true;
    desc.multiMaterials = true;
    // Id 40 is the fixture's material, while 0 and 41 match no object. Both still take a place in
    // the list, so the later entries keep their index.
    desc.materials = {DefinitionFixture::MaterialId, 0, 41};
    desc.impactSound = "whoosh";
    desc.light = DefinitionFixture::MaterialId; // any object of the scene
    desc.impostor = true;
    std::vector<PropertyRecordDesc> records = EffectDefProperties(desc, level.strings);
    level.InstallWithMaterial();
    Effect effect;
    LoadWritten(level, effect, std::move(records));
    EXPECT_STREQ(effect.GetModelName().c_str(), "torch.zor");
    EXPECT_STREQ(effect.GetAnimName().c_str(), "burst.anim");
    EXPECT_TRUE(effect.useLoop);
    ASSERT_EQ(effect.GetMaterials().size(), 3u);
    EXPECT_NE(effect.GetMaterials()[0], nullptr);
    EXPECT_EQ(effect.GetMaterials()[2], nullptr);
    EXPECT_STREQ(effect.impactSoundLabel.c_str(), "whoosh");
    EXPECT_EQ(effect.light, level.material);
    EXPECT_TRUE(effect.isImpostor);
    // The description names no particle template, so there is no pool to find.
    EXPECT_EQ(effect.particlePool, nullptr);
}

TEST(DefinitionWriterTest, ABurnDefinitionReadsBackItsEmbeddedTrailsAndParticles) {
    DefinitionFixture level;
    BurnEffectDefDesc desc;
    // The first entry refers to the trail definition added below, the second to none.
    desc.trails = {{700, "Dummy1", "Dummy2"}, {0, "Dummy3", "Dummy4"}};
    desc.particles = {{80, "Dummy5"}};
    desc.objectTypeId = 16;
    std::vector<PropertyRecordDesc> burnRecords = BurnEffectDefProperties(desc, level.strings);
    std::vector<PropertyRecordDesc> trailRecords = TrailDefProperties({}, level.strings);
    // Registers type 16, the objectTypeId given to the writer. Both writers have run by now, so
    // their names are in the table.
    level.Install({{16, level.S("BurnPart"), 0}});
    auto* trail = new TrailDef;
    // The level takes ownership at once, so the trail is freed even if a later check ends the
    // test.
    level.owned.emplace_back(trail);
    LoadWritten(level, *trail, std::move(trailRecords), 700);
    // The burn definition finds its trail by id among the scene's entities when it loads, so the
    // trail must have id 700 and be in the scene before that.
    trail->SetId(700);
    level.scene.entities.Add(trail);
    BurnEffectDef burn;
    LoadWritten(level, burn, std::move(burnRecords));
    ASSERT_EQ(burn.trailEntries.size(), 2u);
    EXPECT_EQ(burn.trailEntries[0].trailDef, trail);
    EXPECT_STREQ(burn.trailEntries[0].dummy0.c_str(), "Dummy1");
    EXPECT_STREQ(burn.trailEntries[0].dummy1.c_str(), "Dummy2");
    // Without a trail definition the entry is kept with a null pointer, and its dummy names are
    // still read.
    EXPECT_EQ(burn.trailEntries[1].trailDef, nullptr);
    EXPECT_STREQ(burn.trailEntries[1].dummy1.c_str(), "Dummy4");
    ASSERT_EQ(burn.particleEntries.size(), 1u);
    EXPECT_STREQ(burn.particleEntries[0].dummy.c_str(), "Dummy5");
    EXPECT_EQ(burn.particleEntries[0].pool, nullptr); // no template 80 in this scene
}
