/*
 * Loads shader techniques through a test bed and checks how a pass turns its sources into a base
 * program and flavour programs. A fixture test writes technique text to a file, takes the
 * ShaderProgram of the first pass and asks it for a flavour with two value lists, the material's
 * and the engine's. FindFlavor matches those values against the option lists, turns the matched
 * options into a key and returns the program kept under that key, compiling it if there is none
 * yet. The plain TEST cases build a ShaderFlavor or parameter values by hand, without the bed. The
 * log capture is shared, so tests that read it clear it before the load they judge.
 */
#include "render/effects/ShaderProgram.h"

#include "platform/AndroidLog.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderTargetBase.h"
#include "render/effects/ShaderFlavor.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A lit technique: a render-target declaration, an include, a pass for this driver and one for
// another, and a flavour FOG {0, 1} x SKIN {0, 1, 2} with the combination (1, 2) precompiled.
const char* const Common = "vec4 Tint(vec4 c) { return c * u_tint; }\n";
// Several details here are edge cases that the tests count on. SKIN's "0 1,,2" must still give
// three options, "fog" must find FOG, NONE is no variable of the flavour and FOG 3 is no option.
// The sampler s_unused is declared but never sampled, so the linker can drop it. The include
// stands below the uniforms because Tint in common.glsl reads u_tint, and GLSL wants a name
// declared before its use.
const char* const Lit = R"(<technique name="Lit">
  <rendertargets><target name="_glow" format="T8888" width="16" height="16"/></rendertargets>
  <pass name="main">
    <uniforms>
      <var name="u_wvp" val="matrix.worldViewProj"/>
      <var name="u_tint" type="vec4" val="1 1 1 1"/>
      <var name="FOG" type="int" val="0"/>
      <var name="SKIN" type="int" val="0"/>
    </uniforms>
    <attributes><var name="a_position" val="mesh.positions"/></attributes>
    <samplers>
      <var name="s_base"/>
      <var name="s_unused"/>
      <var name="s_detail"/>
    </samplers>
    <shader>
      <vshader><![CDATA[attribute vec4 a_position;
uniform mat4 u_wvp;
void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }
]]></vshader>
      <fshader><![CDATA[precision mediump float;
uniform vec4 u_tint;
uniform int FOG;
uniform int SKIN;
uniform sampler2D s_base;
uniform sampler2D s_unused;
uniform sampler2D s_detail;
#include "common.glsl"
void main() {
  vec4 c = texture2D(s_base, vec2(0.5)) + texture2D(s_detail, vec2(0.5));
  gl_FragColor = Tint(c) + vec4(float(FOG + SKIN));
}
]]></fshader>
      <flavor>
        <var name="FOG" val="0, 1"/>
        <var name="SKIN" val="0 1,,2"/>
        <precompiled>
          <flavor><var name="fog" val="1"/><var name="SKIN" val="2"/></flavor>
          <flavor><var name="FOG" val="1"/><var name="SKIN" val="2"/><var name="NONE" val="1"/></flavor>
          <flavor><var name="FOG" val="3"/><var name="SKIN" val="0"/></flavor>
        </precompiled>
      </flavor>
    </shader>
  </pass>
  <pass name="other" target="DX9"/>
</technique>)";

// gtest builds a new fixture object for each test, so every test gets its own bed and the files
// one test writes come from its own calls and SetUp.
class ShaderProgramTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a bed
    // that has no working renderer. The include file has to be there before Lit is loaded, because
    // loading is what resolves the #include.
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.Write("common.glsl", Common);
    }
    // The material values of a pass: its material table's uniforms, FOG and SKIN set.
    static std::vector<ShaderParamValue> Values(const ShaderPass& pass, int fog, int skin) {
        // This is a copy, so setting FOG and SKIN below leaves the pass's own table as it was
        // loaded. The positions come from the table's name index, which keeps the helper
        // independent of the order of the variables in the XML.
        std::vector<ShaderParamValue> values = pass.MaterialParameters()->uniformValues;
        const ShaderNameIndex& index = pass.MaterialParameters()->uniformIndex;
        values[size_t(index.at(PooledString("FOG")))].SetRawInt(fog);
        values[size_t(index.at(PooledString("SKIN")))].SetRawInt(skin);
        return values;
    }
    // This is a read-only view of the renderer's own values. A test that needs another engine
    // value copies the vector first and passes the copy.
    const std::vector<ShaderParamValue>& Engine() const { return bed.renderer->semanticValues; }

    TechniqueTestBed bed;
};

// Accepts null, so it can be put straight around a lookup or a compile. The status starts at 0,
// which is GL_FALSE, and OpenGL leaves it alone when the query fails, so a bad program name counts
// as not linked. Both the engine's own verdict and the driver's must agree.
bool Linked(const CompiledProgram* program) {
    GLint status = 0;
    if (program) glGetProgramiv(program->program, GL_LINK_STATUS, &status);
    return program && program->IsDrawable() && status == GL_TRUE;
}

} // namespace

TEST_F(ShaderProgramTest, ALitTechniqueLoadsOnceLinksAndCompilesFlavoursOnFirstUse) {
    // Cleared before the load, so that the check for an empty link log further down covers the
    // base program, the precompiled one and the one compiled on demand.
    AndroidLogClearCapture();
    Technique* lit = bed.Load("lit.xml", Lit);
    ASSERT_NE(lit, nullptr);
    // The same pointer for another letter case shows that the second call did not build a second
    // technique.
    EXPECT_EQ(TechniqueRegistry::GetInstance()->Load(PooledString("LIT")), lit);
    ASSERT_EQ(lit->GetPassCount(), 1u); // the DX9 pass is dropped
    ShaderPass& pass = *lit->GetPass(0);
    EXPECT_NE(bed.renderer->FindRenderTarget(PooledString("_glow")), nullptr);
    ShaderProgram& program = *pass.Program();
    // The directive must be gone from the source. That u_tint can be found is not proof of the
    // include alone, since the shader declares that name itself; the link check below is what
    // needs Tint to be defined.
    EXPECT_EQ(program.FragmentSource().find("#include"), std::string::npos);
    EXPECT_NE(program.FragmentSource().find("u_tint"), std::string::npos);

    // The base program and the one valid precompiled combination are built at load.
    CompiledProgram* base = program.BaseProgram();
    ASSERT_TRUE(Linked(base));
    const std::string baseSource = ShaderSourceOf(base->vertexShader);
    // The text is matched exactly, with the tab after BASE_FLAVOR and the blank lines, so a change
    // to the header's spacing fails here too.
    EXPECT_NE(baseSource.find("#define BASE_FLAVOR\t1\n#define IS_FLAVOR 0\n\n\n\n"),
              std::string::npos);
    // The flavours declared in the XML are numbered from 1. Of the three precompiled entries two
    // give options (1, 2) and share a key, and the third is skipped, which leaves one program.
    ShaderFlavor& flavor = program.Flavor(1);
    ASSERT_EQ(flavor.ProgramCount(), 1u);
    // FOG 1 is option 1 and SKIN 2 is option 2, which gives 1 + 2 * 1 + 3 * 13 = 42 by the key
    // rule that ShaderFlavorKeys checks.
    CompiledProgram* precompiled = flavor.Find(42);
    ASSERT_TRUE(Linked(precompiled));
    const std::string header = "#define IS_FLAVOR 1\n#define DU_FOG 1\n#define DU_SKIN 2\n\n\n\n";
    EXPECT_NE(ShaderSourceOf(precompiled->vertexShader).find(header), std::string::npos);
    EXPECT_NE(ShaderSourceOf(precompiled->fragmentShader).find(header), std::string::npos);
    EXPECT_EQ(ShaderSourceOf(precompiled->vertexShader).find("BASE_FLAVOR"), std::string::npos);

    // Finding reuses the precompiled program and compiles a new combination once.
    EXPECT_EQ(program.FindFlavor(Values(pass, 1, 2), Engine()), precompiled);
    // FOG 0 and SKIN 0 are both the first option, so the key is 1 + 1 + 13 = 15. Nothing was
    // precompiled for it, so this call has to compile, and the repeat below must return the same
    // pointer.
    CompiledProgram* plain = program.FindFlavor(Values(pass, 0, 0), Engine());
    ASSERT_TRUE(Linked(plain));
    EXPECT_EQ(flavor.Find(15), plain);
    EXPECT_EQ(program.FindFlavor(Values(pass, 0, 0), Engine()), plain);
    // The number after IS_FLAVOR is not the flavour's index. Both programs belong to flavour 1,
    // yet the precompiled one carries 1 and this later one carries 2.
    EXPECT_NE(ShaderSourceOf(plain->vertexShader)
                  .find("#define IS_FLAVOR 2\n#define DU_FOG 0\n#define DU_SKIN 0\n\n\n\n"),
              std::string::npos);
    // A value no option has falls back to the base program.
    EXPECT_EQ(program.FindFlavor(Values(pass, 0, 7), Engine()), base);
    // Still two, the precompiled program and the plain one: the value 7 must not leave an entry
    // behind.
    EXPECT_EQ(flavor.ProgramCount(), 2u);
    EXPECT_EQ(AndroidLogTexts("stdout"), ""); // no link log

    // Samplers the linker kept get units in table order; the dropped one uses no number.
    ASSERT_EQ(base->samplerSlots.size(), 3u);
    EXPECT_EQ(base->samplerSlots[0].unit, 0);
    EXPECT_FALSE(base->samplerSlots[1].present);
    EXPECT_EQ(base->samplerSlots[1].unit, -1);
    EXPECT_EQ(base->samplerSlots[2].unit, 1);
    EXPECT_EQ(base->samplerUnits, 2u);
    // Every program of the pass has the same slot for a record.
    const ShaderParameters& bound = *pass.BoundParameters();
    // The first record of the table is u_wvp. Its slot is stored once, in the pass's parameters,
    // and then used as an index into the slot list of whichever program is drawn, so the lists of
    // the base and flavour programs must line up.
    const ShaderParamValue& wvp = bound.uniformValues[0];
    ASSERT_TRUE(wvp.hasSlot);
    EXPECT_STREQ(plain->uniformSlots[wvp.slot].name.c_str(), "u_wvp");
    EXPECT_STREQ(base->uniformSlots[wvp.slot].name.c_str(), "u_wvp");
    EXPECT_TRUE(plain->attributeSlots[0].found);
}

TEST_F(ShaderProgramTest, PrecompiledCombinationsThatNameNoOptionAreSkippedAndKeysKeepTheFirst) {
    AndroidLogClearCapture();
    std::string twice = Lit;
    // A second combination of key 42 after the first.
    const std::string first =
        R"(<flavor><var name="fog" val="1"/><var name="SKIN" val="2"/></flavor>)";
    // The added entry lists SKIN before FOG. Combinations are kept in the order of the flavour's
    // variables, not of the XML, so it still becomes key 42 and adds no second program.
    twice.replace(twice.find(first), first.size(),
                  first +
                      R"(<flavor><var name="SKIN" val="2"/><var name="FOG" val="1"/></flavor>)");
    Technique* lit = bed.Load("twice.xml", twice);
    ASSERT_NE(lit, nullptr);
    ShaderFlavor& flavor = lit->GetPass(0)->Program()->Flavor(1);
    EXPECT_EQ(flavor.ProgramCount(), 1u);
    // The list keeps each parsed entry, duplicates and the skipped one included: (1, 2) three
    // times and then the one with FOG 3. Only the compiled programs are reduced to one per key.
    EXPECT_EQ(flavor.precompiled.size(), 4u);
    // The unknown variable NONE is ignored; FOG 3 is no option and the combination is skipped.
    EXPECT_EQ(flavor.precompiled[2], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(flavor.precompiled[3], (std::vector<int32_t>{NoIndex, 0}));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "names no option for a variable; skipped"));
}

// With two options for A and three for B, the key is 1 + (a + 1) + 13 * (b + 1), where a variable
// without an option adds nothing. So (1, 0) is 1 + 2 + 13 = 16, and (0, NoIndex) is 1 + 1 = 2.
// Counting from one keeps "no option" apart from "first option". A flavour without variables has
// the key 1.
TEST(ShaderFlavorKeys, CountEachVariableWithItsOptionsAndTheGap) {
    ShaderFlavor flavor;
    flavor.AddVariable(PooledString("A"), "0,1");
    flavor.AddVariable(PooledString("B"), "x y z");
    struct Case {
        std::vector<int32_t> combination;
        uint64_t key;
    };
    const Case cases[] = {
        {{0, 0}, 15}, {{1, 2}, 42}, {{NoIndex, 0}, 14}, {{0, NoIndex}, 2}, {{1, 0}, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(flavor.ComputeKey(c.combination), c.key);
    EXPECT_EQ(ShaderFlavor().ComputeKey({}), 1u);
}

TEST(ShaderFlavorOptions, ListsSplitAtCommasAndSpacesAndNamesIgnoreCase) {
    ShaderFlavor flavor;
    flavor.AddVariable(PooledString("Fog"), "0, 1,,2");
    flavor.AddVariable(PooledString("Mode"), "  fast  Slow,");
    // Separators alone give no options at all, just as the trailing comma above adds no empty one
    // to Mode.
    flavor.AddVariable(PooledString("Empty"), " , ");
    ASSERT_EQ(flavor.options[0].size(), 3u);
    EXPECT_STREQ(flavor.options[0][2].c_str(), "2");
    EXPECT_EQ(flavor.options[1].size(), 2u);
    EXPECT_TRUE(flavor.options[2].empty());
    EXPECT_EQ(flavor.FindVariable(PooledString("FOG")), 0);
    EXPECT_EQ(flavor.FindVariable(PooledString("skin")), NoIndex);
    EXPECT_EQ(flavor.FindOption(1, "SLOW"), 1);
    EXPECT_EQ(flavor.FindOption(1, "medium"), NoIndex);
    // There is no variable 5, so a variable index past the end must answer NoIndex instead of
    // reading beyond the list.
    EXPECT_EQ(flavor.FindOption(5, "0"), NoIndex);
}

// The rule depends on the type: vec3 values may differ slightly, while float, int and matrix
// values must be equal. The vec3 rows put the limit between a difference of 0.00004, which passes,
// and about 0.0001, which does not. The order of the arguments matters, because an option without
// a type matches what it is compared with, but a current value without data does not match a vec3
// option.
TEST(ShaderFlavorOptions, EqualityFollowsTheOptionsType) {
    auto vec3 = [](float x) {
        ShaderParamValue v;
        v.SetVec3(x, 0.25f, -1.0f);
        return v;
    };
    auto scalar = [](uint32_t type, float x) {
        ShaderParamValue v;
        v.SetType(type);
        if (type == ParamInt)
            v.SetRawInt(int32_t(x));
        else
            v.SetRawFloat(x);
        return v;
    };
    ShaderParamValue matrix;
    matrix.SetType(ParamMatrix);
    ShaderParamValue nudged(matrix);
    // One element out of place by a millionth is enough to show that matrices get no tolerance.
    nudged.Floats()[5] += 1e-6f;
    struct Case {
        const char* what;
        ShaderParamValue option, current;
        bool equal;
    };
    const Case cases[] = {
        {"vec3 within the tolerance", vec3(0.5f), vec3(0.50004f), true},
        {"vec3 beyond it", vec3(0.5f), vec3(0.5001f), false},
        {"float exactly", scalar(ParamFloat, 0.5f), scalar(ParamFloat, 0.5f), true},
        {"float nearly", scalar(ParamFloat, 0.5f), scalar(ParamFloat, 0.50004f), false},
        {"int", scalar(ParamInt, 3), scalar(ParamInt, 3), true},
        {"int differs", scalar(ParamInt, 3), scalar(ParamInt, 4), false},
        {"matrix exactly", matrix, matrix, true},
        {"matrix nearly", matrix, nudged, false},
        {"another type", scalar(ParamInt, 0), scalar(ParamFloat, 0), false},
        {"untyped option", ShaderParamValue(), vec3(9.0f), true},
        {"current without data", vec3(0.5f), ShaderParamValue(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(OptionEquals(c.option, c.current), c.equal) << c.what;
}

TEST_F(ShaderProgramTest, FlavoursMatchInOrderAndAVariableWithoutAUniformNeverMatches) {
    // Flavour 1 names a variable no table has; flavour 2 has no variables and hides flavour 3.
    const char* text = R"(<technique name="Order"><pass name="p">
      <uniforms><var name="u_level" type="int" val="0"/><var name="u_lod" val="shader.lod"/></uniforms>
      <shader>
        <vshader>uniform int u_level; uniform int u_lod; void main() { gl_Position = vec4(float(u_level + u_lod)); }</vshader>
        <fshader>void main() { gl_FragColor = vec4(1.0); }</fshader>
        <flavor><var name="missing" val="0 1"/></flavor>
        <flavor><var name="u_lod" val="0 1 2"/></flavor>
        <flavor/>
        <flavor><var name="u_level" val="0"/></flavor>
      </shader></pass></technique>)";
    Technique* technique = bed.Load("order.xml", text);
    ASSERT_NE(technique, nullptr);
    ShaderPass& pass = *technique->GetPass(0);
    ShaderProgram& program = *pass.Program();
    // Four flavours are declared and the count is five, because the declared ones start at index
    // 1.
    ASSERT_EQ(program.FlavorCount(), 5u);
    const std::vector<ShaderParamValue> material = pass.MaterialParameters()->uniformValues;

    // The engine's shader.lod decides flavour 2, a bound variable.
    std::vector<ShaderParamValue> engine = Engine();
    // The changed value is in the engine's list, not the material's, since u_lod is bound to
    // shader.lod. The value 2 is the third option, so the only variable adds 3 and the key is 4.
    engine[76].SetRawInt(2);
    CompiledProgram* byLod = program.FindFlavor(material, engine);
    EXPECT_EQ(program.Flavor(2).Find(1 + 3 * 1), byLod);
    ASSERT_TRUE(Linked(byLod));
    // A level no option has: the flavour without variables (key 1) is next, and wins.
    engine[76].SetRawInt(5);
    CompiledProgram* empty = program.FindFlavor(material, engine);
    EXPECT_EQ(empty, program.Flavor(3).Find(1));
    // Flavours 1 and 4 must stay empty. Flavour 1 is tried and never matches, and flavour 4 is
    // never reached although its u_level 0 would match, so neither may have compiled anything.
    EXPECT_EQ(program.Flavor(1).ProgramCount(), 0u);
    EXPECT_EQ(program.Flavor(4).ProgramCount(), 0u);
    // Too few material values: the variable has no current value and does not match.
    EXPECT_EQ(program.FindFlavor({}, engine), empty);
}

TEST_F(ShaderProgramTest, AMidFrameCompileLeavesTheStateCacheAndOpenGlAgreeing) {
    Technique* lit = bed.Load("lit.xml", Lit);
    ASSERT_NE(lit, nullptr);
    ShaderPass& pass = *lit->GetPass(0);
    CompiledProgram* base = pass.Program()->BaseProgram();
    ASSERT_TRUE(Linked(base));
    // The base program is made current through the cache, so both the cache and OpenGL have a
    // known program before the compile.
    GpuStateCache::UseProgram(base->program);
    // FOG 1 with SKIN 1 has the key 1 + 2 + 26 = 29. The only precompiled key is 42, so this call
    // really compiles in the middle of the frame.
    CompiledProgram* fresh = pass.Program()->FindFlavor(Values(pass, 1, 1), Engine());
    ASSERT_TRUE(Linked(fresh));
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // If the cache still recorded one program while OpenGL had another, a later UseProgram could
    // be taken for a repeat and skipped, and the draw would run with the wrong shader.
    EXPECT_EQ(GLuint(current), GpuStateCache::applied.program);
    // So the next draw with the base program really switches back to it.
    GpuStateCache::UseProgram(base->program);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), base->program);
}

TEST_F(ShaderProgramTest, ProgramsThatDoNotLinkAreNotDrawable) {
    struct Case {
        const char* what;
        const char* shader;
    };
    const Case cases[] = {
        {"no shader element", ""},
        {"another shader version",
         R"(<shader version="101"><vshader>void main() {}</vshader></shader>)"},
        {"no sources", "<shader/>"},
        {"a source that does not compile",
         "<shader><vshader>void main() { gl_Position = nonsense; }</vshader>"
         "<fshader>void main() { gl_FragColor = vec4(1.0); }</fshader></shader>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs its own file name, because the registry would hand back the technique of
        // the first case for a repeated one.
        const std::string name = "broken" + std::to_string(n++) + ".xml";
        Technique* technique =
            bed.Load(name, std::string("<technique name='Broken'><pass name='p'>") + c.shader +
                               "</pass></technique>");
        ASSERT_NE(technique, nullptr) << c.what;
        ASSERT_EQ(technique->GetPassCount(), 1u) << c.what;
        ShaderProgram* program = technique->GetPass(0)->Program();
        ASSERT_NE(program, nullptr) << c.what;
        CompiledProgram* base = program->FindFlavor({}, Engine());
        // A failed program is still an object, not null. Callers have to ask IsDrawable before
        // they draw with what FindFlavor returns.
        ASSERT_NE(base, nullptr) << c.what;
        EXPECT_FALSE(base->IsDrawable()) << c.what;
    }
}

TEST_F(ShaderProgramTest, TheGamesOwnTechniquesLinkWithoutALinkLog) {
    bed.CopyGameShaders();
    // Cleared after the files are copied and before the loads, so the last check judges only what
    // loading the two techniques wrote.
    AndroidLogClearCapture();
    for (const char* name : {"_primitive.xml", "_default3d.xml"}) {
        Technique* technique = TechniqueRegistry::GetInstance()->Load(PooledString(name));
        ASSERT_NE(technique, nullptr) << name;
        ASSERT_EQ(technique->GetPassCount(), 1u) << name;
        CompiledProgram* base = technique->GetPass(0)->Program()->BaseProgram();
        EXPECT_TRUE(Linked(base)) << name;
        // Each variable that these files declare must survive the linker. One that the shader does
        // not use would be dropped and fail here, even though the program links.
        for (const UniformSlot& slot : base->uniformSlots)
            EXPECT_TRUE(slot.present) << name << " " << slot.name.c_str();
        for (const AttributeSlot& slot : base->attributeSlots)
            EXPECT_TRUE(slot.found) << name << " " << slot.name.c_str();
    }
    EXPECT_EQ(AndroidLogTexts("stdout"), "");
}
