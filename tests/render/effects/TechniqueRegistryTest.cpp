/*
 * Checks how techniques are found, cached, unloaded, reloaded and destroyed by the registry, and
 * how the renderer shares them. Tests write small XML files through the bed and load them by name;
 * the name is first turned into a file name, which decides whether a cached technique is returned.
 * Unloading drops the passes but keeps the Technique objects, so pointers stay good across a
 * reload and end only with Destroy. Render targets take another path: the techniques declare them,
 * but the renderer keeps them, so they outlast an unload.
 */
#include "render/effects/TechniqueRegistry.h"

#include "app/android/EngineHooks.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/RenderTargetBase.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A technique file with passes for no target, for the GLES2 driver (in another letter case) and
// for another driver.
const char* const Water = R"(<technique version="100" name="Water">
  <pass/>
  <pass target="gles2.0"/>
  <pass target="DX9"/>
</technique>)";

// Holds a bed for each test. Tests go through the registry's single instance, not through one of
// their own, because the renderer in the bed uses that same instance.
class TechniqueRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.IsValid()) << bed.Error(); }

    // Asks for the instance each time instead of keeping the pointer, because Destroy deletes it
    // and the next call then makes a new, empty registry.
    TechniqueRegistry* Registry() { return TechniqueRegistry::GetInstance(); }
    void Write(const char* name, const char* text) { bed.Write(name, text); }

    TechniqueTestBed bed;
};

} // namespace

// A name with a dot anywhere is kept and other names get ".xml", so even the empty name becomes
// ".xml". The substitution compares the whole name and ignores letter case: "CHAR_NPCHARACTER.XML"
// is swapped, "char_npcharacter2" is not.
TEST(TechniqueFileNames, ADotKeepsTheNameAndTheQuirkSwapsTheCharacterTechnique) {
    struct Case {
        const char* name;
        bool quirk;
        const char* file;
    };
    const Case cases[] = {
        {"water", false, "water.xml"},
        {"fx/glow.fx", false, "fx/glow.fx"},
        {"_default3d.xml", false, "_default3d.xml"},
        {"", false, ".xml"},
        {"char_npcharacter", false, "char_npcharacter.xml"},
        {"char_npcharacter", true, "char_npcharacter_motorola.xml"},
        {"CHAR_NPCHARACTER.XML", true, "char_npcharacter_motorola.xml"},
        {"char_npcharacter2", true, "char_npcharacter2.xml"},
    };
    for (const Case& c : cases) {
        // Set for every row, so that no row depends on the one before it.
        TechniqueRegistry::SetCharacterTechniqueSubstitution(c.quirk);
        EXPECT_STREQ(TechniqueRegistry::FileNameOf(PooledString(c.name)).c_str(), c.file)
            << c.name << " " << c.quirk;
    }
    // The switch belongs to the class, not to an instance, so it is put back to off for whatever
    // runs next.
    TechniqueRegistry::SetCharacterTechniqueSubstitution(false);
}

TEST_F(TechniqueRegistryTest, LoadsAFileOnceAndSharesItWhateverTheLetterCase) {
    Write("water.xml", Water);
    Technique* water = Registry()->Load(PooledString("water"));
    ASSERT_NE(water, nullptr);
    // The two names differ: GetName is the file name that serves as the cache key, and
    // GetTechniqueName comes from the XML attribute.
    EXPECT_STREQ(water->GetName().c_str(), "water.xml");
    EXPECT_STREQ(water->GetTechniqueName().c_str(), "Water");
    EXPECT_EQ(water->GetPassCount(), 2u); // no target, and "gles2.0" for "GLES2.0"
    EXPECT_EQ(Registry()->Load(PooledString("Water")), water);
    EXPECT_EQ(Registry()->Load(PooledString("WATER.XML")), water);
    // "water", "Water" and "WATER.XML" all lead to water.xml, so three loads leave one entry.
    EXPECT_EQ(Registry()->GetCount(), 1u);

    TechniqueRegistry::SetCharacterTechniqueSubstitution(true);
    // Only the substitute file is written. As a missing file loads as null, the non-null result
    // below already shows that the other name was opened.
    Write("char_npcharacter_motorola.xml", R"(<technique name="Motorola"><pass/></technique>)");
    Technique* character = Registry()->Load(PooledString("char_npcharacter"));
    ASSERT_NE(character, nullptr);
    EXPECT_STREQ(character->GetTechniqueName().c_str(), "Motorola"); // no version: 100
    EXPECT_EQ(character->GetPassCount(), 1u);
}

// A file that is not there gives null and leaves no entry, so the next load looks on disk again. A
// file that exists but cannot be read is treated differently, as the next test shows.
TEST_F(TechniqueRegistryTest, AMissingFileIsNotCachedSoALaterLoadFindsIt) {
    EXPECT_EQ(Registry()->Load(PooledString("glow")), nullptr);
    EXPECT_EQ(Registry()->GetCount(), 0u);
    Write("glow.xml", Water);
    ASSERT_NE(Registry()->Load(PooledString("glow")), nullptr);
    EXPECT_EQ(Registry()->GetCount(), 1u);
}

// These loads return a technique with no passes instead of null, and the result is cached. Callers
// therefore have to cope with a pass count of 0, and a bad file is not parsed again on each load.
TEST_F(TechniqueRegistryTest, FilesItCannotReadAreCachedWithoutPasses) {
    Write("future.xml", R"(<technique version="101" name="Future"><pass/></technique>)");
    Write("broken.xml", R"(<technique name="Broken"><pass></technique>)");
    Write("other.xml", R"(<material name="Other"><pass/></material>)");
    Write("empty.xml", "");
    // The number is 2^32 + 100. Cut to 32 bits it would read as 100, a version the registry
    // accepts, so the full value has to be compared.
    Write("huge.xml", R"(<technique version="4294967396" name="Huge"><pass/></technique>)");
    std::string deep = "<technique name='Deep'>";
    // The 5000 elements are opened and never closed. The reader must stop at its limit of 64
    // levels, not follow the nesting to the end of the file.
    for (int i = 0; i < 5000; ++i) deep += "<pass>";
    Write("deep.xml", deep.c_str());
    AndroidLogClearCapture();
    for (const char* name : {"future", "broken", "other", "empty", "huge", "deep"}) {
        Technique* technique = Registry()->Load(PooledString(name));
        ASSERT_NE(technique, nullptr) << name;
        EXPECT_EQ(technique->GetPassCount(), 0u) << name;
    }
    EXPECT_EQ(Registry()->GetCount(), 6u);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "Technique future.xml: version 101 is not read"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "Technique broken.xml: no technique in the file"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "Technique empty.xml: no technique in the file"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "Technique huge.xml: version 4294967396 is not"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "XML deep.xml: elements nested deeper than 64"));
}

TEST_F(TechniqueRegistryTest, UnloadAllThenReloadFromTheCursorReadsTheKeptStreamsAgain) {
    Write("a.xml", R"(<technique name="A"><pass/></technique>)");
    Write("b.xml", R"(<technique name="B"><pass/></technique>)");
    Write("c.xml", R"(<technique name="C"><pass/></technique>)");
    Technique* a = Registry()->Load(PooledString("a"));
    Technique* b = Registry()->Load(PooledString("b"));
    Technique* c = Registry()->Load(PooledString("c"));
    ASSERT_TRUE(a && b && c);
    // Techniques are numbered in the order they were loaded, so b is 1, and an index equal to the
    // count gives null. The reload cursor below uses the same numbers.
    EXPECT_EQ(Registry()->GetAt(1), b);
    EXPECT_EQ(Registry()->GetAt(3), nullptr);

    Registry()->UnloadAll();
    // The objects are still there and can be asked; only their contents are gone.
    for (Technique* t : {a, b, c}) EXPECT_EQ(t->GetPassCount(), 0u);

    // A cursor at the end reloads nothing.
    uint32_t cursor = 3;
    EXPECT_TRUE(Registry()->ReloadFrom(cursor, 0));
    EXPECT_EQ(cursor, 3u);
    EXPECT_EQ(a->GetPassCount(), 0u);

    // The files changed on disk meanwhile: the reload reads them again.
    Write("a.xml", R"(<technique name="A2"><pass/><pass/></technique>)");
    Write("c.xml", R"(<technique name="C2"><pass/><pass/><pass/></technique>)");
    // The cursor is both input and output: it names the first technique to reload and ends at the
    // count, here going from 1 to 3. The file of b was not rewritten, so b comes back with its
    // single pass.
    cursor = 1;
    EXPECT_TRUE(Registry()->ReloadFrom(cursor, 10000));
    EXPECT_EQ(cursor, 3u);
    EXPECT_EQ(a->GetPassCount(), 0u); // before the cursor: left alone
    EXPECT_EQ(b->GetPassCount(), 1u);
    EXPECT_EQ(c->GetPassCount(), 3u);
    EXPECT_STREQ(c->GetTechniqueName().c_str(), "C2");

    cursor = 0;
    // A second argument of 0 does not stop the work at once; all three techniques are still
    // reloaded in this one call.
    EXPECT_TRUE(Registry()->ReloadFrom(cursor, 0));
    EXPECT_EQ(cursor, 3u);
    EXPECT_EQ(a->GetPassCount(), 2u);
}

TEST_F(TechniqueRegistryTest, DestroyHandsTheStreamsBackAndASecondRegistryStartsEmpty) {
    Write("water.xml", Water);
    ASSERT_NE(Registry()->Load(PooledString("water")), nullptr);
    TechniqueRegistry::Destroy(); // a stream left open would be a leak the sanitizer reports
    // PeekInstance is used because GetInstance would create a registry and so spoil the check.
    EXPECT_EQ(TechniqueRegistry::PeekInstance(), nullptr);
    // The second call finds no instance and must simply do nothing.
    TechniqueRegistry::Destroy();
    EXPECT_EQ(Registry()->GetCount(), 0u);
    EXPECT_NE(Registry()->Load(PooledString("water")), nullptr); // the file is still there
}

TEST_F(TechniqueRegistryTest, TheRendererReloadsItsOwnTechniqueWithTheOthers) {
    Write("water.xml", Water);
    Write("_primitive.xml", R"(<technique name="Primitive"><pass/></technique>)");
    Technique* water = Registry()->Load(PooledString("water"));
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetPassCount(), 2u); // no target, and "gles2.0" for "GLES2.0"

    EXPECT_EQ(bed.renderer->GetOwnTechnique(), nullptr);
    // The file has to be written before this call, because the renderer loads the technique
    // through the registry here. The check below gets the same pointer from the registry.
    bed.renderer->SetPrimitiveTechnique("_primitive.xml");
    Technique* own = bed.renderer->GetOwnTechnique();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, Registry()->Load(PooledString("_primitive.xml")));
    EXPECT_STREQ(own->GetTechniqueName().c_str(), "Primitive");

    // The renderer's reload reads every cached technique again.
    Registry()->UnloadAll();
    // Unlike ReloadFrom, this call takes no cursor.
    bed.renderer->ReloadTechniques();
    EXPECT_EQ(water->GetPassCount(), 2u);
    EXPECT_EQ(own->GetPassCount(), 1u);

    // The registry owns the technique the renderer borrows: destroying it leaves no dangling one.
    TechniqueRegistry::Destroy();
    // The local pointers own and water are no longer usable from here on, so only the renderer is
    // asked. It has to forget the technique in both places, in its own pointer and in its own
    // material.
    EXPECT_EQ(bed.renderer->GetOwnTechnique(), nullptr);
    EXPECT_EQ(bed.renderer->OwnMaterial().GetTechnique(), nullptr);
    EXPECT_EQ(bed.renderer->OwnMaterial().GetPassCount(), 0u);
}

TEST_F(TechniqueRegistryTest, DeclaredRenderTargetsAreMadeOnceAndKeptByTheRenderer) {
    Write("glow.xml", R"(<technique name="Glow"><rendertargets>
        <target name="_glow" format="T8888" width="64" height="32"/>
        <target format="T8888" width="8" height="8"/>
      </rendertargets><pass name="p"><rendertarget val="_glow"/></pass></technique>)");
    Write("bloom.xml", R"(<technique name="Bloom"><rendertargets>
        <target name="_GLOW" format="T8888" width="16" height="16"/>
      </rendertargets><pass name="p"><rendertarget val="_glow"/></pass></technique>)");
    // The renderer may already hold targets of its own, so the test compares with this count and
    // not with a fixed number.
    const size_t before = bed.renderer->RenderTargets().size();
    Technique* glow = Registry()->Load(PooledString("glow"));
    Technique* bloom = Registry()->Load(PooledString("bloom"));
    ASSERT_TRUE(glow && bloom);
    EXPECT_EQ(bed.renderer->RenderTargets().size(), before + 1); // the nameless one is skipped
    RenderTargetBase* target = bed.renderer->FindRenderTarget(PooledString("_glow"));
    ASSERT_NE(target, nullptr);
    // "_GLOW" in the second file names the same target in another letter case. Its 16 x 16 is
    // ignored and the 64 x 32 of the first file stays, so the order of loading decides the size.
    EXPECT_EQ(target->width, 64u); // the second declaration is not read again
    EXPECT_EQ(glow->GetPass(0)->GetRenderTarget(), target);
    EXPECT_EQ(bloom->GetPass(0)->GetRenderTarget(), target);

    // A reload keeps the target and points the new passes at it again.
    Registry()->UnloadAll();
    uint32_t cursor = 0;
    Registry()->ReloadFrom(cursor, 0);
    EXPECT_EQ(bed.renderer->RenderTargets().size(), before + 1);
    // The pass is fetched again, because the passes from before the unload are gone and the reload
    // made new ones.
    EXPECT_EQ(glow->GetPass(0)->GetRenderTarget(), target);
}
