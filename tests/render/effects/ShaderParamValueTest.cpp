/*
 * Pins down how a shader parameter value takes its type, clamps, parses text, counts changes and
 * compares. The first test is a table of named lambdas, and each one builds its own values, so the
 * cases share no state and can run in any order. The other two tests cover the text parsers, then
 * the setters with the tolerance comparisons. Bounds belong to the destination: parsing text sets
 * them, while assignment and the vector setters clamp against them.
 */
#include "render/effects/ShaderParamValue.h"
#include "render/driver/Renderer.h"
#include "render/effects/ShaderParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A renderer that knows one semantic, "fog.color", a vec3 of semantic id 7.
class SemanticRenderer : public Renderer {
public:
    void CreateDefaultGeometry() override {}
    void LoadOwnTechnique(const char*) override {}
    const Rect* GetViewport() override { return &viewport; }
    void ReleaseGeometryBuffer(GeometryBuffer*) override {}
    bool GetUniformSemantic(ShaderParamValue& out, const PooledString& name) override {
        // On false the value stays untouched and ParseText goes on to read the text as a number,
        // as the "12" case below shows.
        if (name != PooledString("fog.color")) return false;
        // Replaces whatever type the caller gave the value, so a float that names this semantic
        // ends up as a vec3 with the default vec3 bounds.
        out.SetType(ParamVec3);
        out.semantic = FogColorSemantic;
        out.isSemantic = true;
        return true;
    }

    static constexpr int32_t FogColorSemantic = 7;
    // GetViewport returns the address of this member, so that pointer is good only while the
    // renderer lives.
    Rect viewport;
};

ShaderParamValue Typed(uint32_t type) {
    ShaderParamValue v;
    v.SetType(type);
    return v;
}

ShaderParamValue Vec3Value(float x, float y, float z) {
    ShaderParamValue v;
    v.SetVec3(x, y, z);
    return v;
}

// Reads only as many floats as the list holds: a short list leaves later components unchecked, and
// a longer one than the value has would read past its data. The index is printed with a mismatch.
void ExpectFloats(const float* actual, std::vector<float> expected) {
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << i;
}

struct EdgeCase {
    const char* what;
    // An ASSERT_ macro returns from the function it stands in, so a fatal failure inside a lambda
    // ends that case only and the table goes on.
    std::function<void()> check;
};

} // namespace

TEST(ShaderParamValue, EdgeCases) {
    const std::vector<EdgeCase> cases = {
        {"a type name in capitals is found",
         [] {
             ShaderParamValue v;
             v.SetTypeByName("VEC3");
             EXPECT_EQ(v.Type(), uint32_t(ParamVec3));
             // 36 bytes are three times 12: the three floats, their lower bounds and their upper
             // bounds.
             EXPECT_EQ(v.Size(), 36u);
         }},
        {"an unknown type name leaves the value",
         [] {
             ShaderParamValue v = Typed(ParamFloat);
             v.SetTypeByName("double");
             EXPECT_EQ(v.Type(), uint32_t(ParamFloat));
         }},
        {"setting the current type keeps the data",
         [] {
             ShaderParamValue v = Vec3Value(1, 2, 3);
             // Data survives because the type does not change; a reset here would leave zeros.
             v.SetType(ParamVec3);
             ExpectFloats(v.Floats(), {1, 2, 3});
         }},
        {"another type resets data and bounds",
         [] {
             ShaderParamValue v;
             v.SetType(ParamVec2);
             // These numbers and bounds are there to be lost: after the change to a vec4 no 0 or 5
             // may remain as a bound.
             v.ParseText(nullptr, PooledString("1 2"), "0 0", "5 5");
             v.SetType(ParamVec4);
             ExpectFloats(v.Floats(), {0, 0, 0, 0});
             ExpectFloats(v.VecMin(), {-1e8f, -1e8f, -1e8f, -1e8f});
             ExpectFloats(v.VecMax(), {1e8f, 1e8f, 1e8f, 1e8f});
             v.SetType(ParamMatrix);
             // A matrix starts as the identity instead of zeros, and it has no bounds, hence the
             // null minimum.
             ExpectFloats(v.Floats(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
             EXPECT_EQ(v.VecMin(), nullptr);
         }},
        {"an int stops at the range's end",
         [] {
             ShaderParamValue src = Typed(ParamInt);
             // The raw setter stores without clamping, which is how the source can hold a number
             // outside the range. The clamp happens on assignment, and the range ends at
             // 2147483640, so 2147483647 loses 7.
             src.SetRawInt(std::numeric_limits<int32_t>::max());
             ShaderParamValue dst = Typed(ParamInt);
             dst = src;
             EXPECT_EQ(dst.IntValue(), 2147483640);
             src.SetRawInt(std::numeric_limits<int32_t>::min());
             dst = src;
             EXPECT_EQ(dst.IntValue(), -2147483640);
         }},
        {"a float stops at 1e8, and NaN stores the upper bound",
         [] {
             ShaderParamValue src = Typed(ParamFloat);
             src.SetRawFloat(3e9f);
             // Copy construction clamps as assignment does, here from 3e9 to 1e8.
             ShaderParamValue dst(src);
             EXPECT_FLOAT_EQ(dst.FloatValue(), 1e8f);
             // NaN fails every ordered comparison, so the outcome depends on how the clamp is
             // written. One that returns its input when neither bound is crossed would let NaN
             // through.
             src.SetRawFloat(std::nanf(""));
             dst = src;
             EXPECT_FLOAT_EQ(dst.FloatValue(), 1e8f);
         }},
        {"a vec3 clamps each component",
         [] {
             ShaderParamValue dst = Typed(ParamVec3);
             // Empty text leaves the data alone and only the bounds change. With 0 to 1 on each
             // component, -1 becomes 0, 0.5 stays and 2 becomes 1.
             dst.ParseText(nullptr, PooledString(), "0 0 0", "1 1 1");
             dst = Vec3Value(-1, 0.5f, 2);
             ExpectFloats(dst.Floats(), {0, 0.5f, 1});
         }},
        {"when min exceeds max the int stores max",
         [] {
             ShaderParamValue dst = Typed(ParamInt);
             // The upper bound has the last word: 7 is raised to 10 by the minimum, then cut to 5
             // by the maximum. Applying the bounds the other way round would store 10.
             dst.ParseText(nullptr, PooledString(), "10", "5");
             ShaderParamValue src = Typed(ParamInt);
             src.SetRawInt(7);
             dst = src;
             EXPECT_EQ(dst.IntValue(), 5);
         }},
        {"a copy has its type's default range",
         [] {
             ShaderParamValue v = Typed(ParamFloat);
             v.ParseText(nullptr, PooledString("5"), "2", "3");
             EXPECT_FLOAT_EQ(v.FloatValue(), 5.0f); // parsing does not clamp
             // The copy does not take over the range 2 to 3. Had it done so before clamping, the 5
             // would have become 3.
             const ShaderParamValue copy(v);
             EXPECT_FLOAT_EQ(copy.FloatValue(), 5.0f);
             EXPECT_FLOAT_EQ(copy.FloatMin(), -1e8f);
             EXPECT_FLOAT_EQ(copy.FloatMax(), 1e8f);
         }},
        {"a partial vec3 text writes the leading numbers",
         [] {
             ShaderParamValue v = Vec3Value(9, 9, 9);
             // Two of three numbers are read and stored, and the third component keeps its 9.
             v.ParseText(nullptr, PooledString("1 2"), "", "");
             ExpectFloats(v.Floats(), {1, 2, 9});
         }},
        {"a semantic name makes the value that semantic",
         [] {
             SemanticRenderer renderer;
             ShaderParamValue v = Typed(ParamFloat);
             // The bound texts are not applied to a semantic: the minimum ends at the vec3 default
             // of -1e8, not at 0.5.
             v.ParseText(&renderer, PooledString("fog.color"), "0.5", "0.75");
             EXPECT_TRUE(v.isSemantic);
             EXPECT_EQ(v.semantic, SemanticRenderer::FogColorSemantic);
             EXPECT_EQ(v.Type(), uint32_t(ParamVec3));
             ExpectFloats(v.VecMin(), {-1e8f, -1e8f, -1e8f});
         }},
        {"without a renderer's semantic the text is a number",
         [] {
             SemanticRenderer renderer;
             ShaderParamValue v = Typed(ParamInt);
             v.ParseText(&renderer, PooledString("12"), "-3", "40");
             EXPECT_FALSE(v.isSemantic);
             EXPECT_EQ(v.IntValue(), 12);
             EXPECT_EQ(v.IntMin(), -3);
             EXPECT_EQ(v.IntMax(), 40);
         }},
        {"a name added in other letter cases keeps both entries",
         [] {
             // Names compare without regard to letter case, so the index has one entry and it
             // moves to the later position, 1. The earlier value stays in the list at position 0.
             ShaderParameters table;
             table.AddUniform(PooledString("u_Tint"), Vec3Value(1, 0, 0));
             table.AddUniform(PooledString("U_TINT"), Vec3Value(0, 1, 0));
             ASSERT_EQ(table.uniformValues.size(), 2u);
             EXPECT_EQ(table.uniformIndex.size(), 1u);
             EXPECT_EQ(table.uniformIndex.at(PooledString("u_tint")), 1);
             ExpectFloats(table.uniformValues[0].Floats(), {1, 0, 0});
         }},
        {"a grey opaque colour unpacks to 128 times the byte factor",
         [] {
             float rgb[3] = {};
             UnpackColorRgb(rgb, 0xFF808080u);
             ExpectFloats(rgb, {128 * 0.003922f, 128 * 0.003922f, 128 * 0.003922f});
             // The factor 0.003922 is a rounded 1/255. 128 times it is 0.502016, while 128/255 is
             // 0.501961, which this tolerance would reject; an exact division therefore fails
             // here.
             EXPECT_NEAR(rgb[0], 0.50202f, 1e-5f);
         }},
        {"assigning another type re-types the destination",
         [] {
             ShaderParamValue dst = Typed(ParamVec2);
             ShaderParamValue src = Typed(ParamMatrix);
             // Element 3 is 0 in the identity, so finding 4 afterwards proves that the data was
             // copied along with the type.
             src.Floats()[3] = 4.0f;
             dst = src;
             EXPECT_EQ(dst.Type(), uint32_t(ParamMatrix));
             EXPECT_EQ(dst.Size(), 64u);
             EXPECT_FLOAT_EQ(dst.Floats()[3], 4.0f);
         }},
        {"reset keeps the flags and the counter",
         [] {
             ShaderParamValue v = Vec3Value(1, 2, 3);
             v.isSemantic = true;
             v.semantic = 5;
             v.Reset();
             EXPECT_EQ(v.Type(), uint32_t(ParamUntyped));
             EXPECT_EQ(v.Size(), 0u);
             EXPECT_EQ(v.semantic, 0);
             EXPECT_TRUE(v.isSemantic);
             // The single change comes from SetVec3 inside Vec3Value. Writing the two semantic
             // fields directly does not count, and neither does Reset.
             EXPECT_EQ(v.changeCount, 1u);
             EXPECT_EQ(v.Floats(), nullptr);
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST(ShaderParamValue, TextParsersFollowScanf) {
    struct Case {
        const char* text;
        int count;
        bool ok;
        std::vector<float> written; // the rest of the destination stays -1
    };
    // Null and empty text succeed and write nothing, which lets an absent attribute keep the
    // default. Too few numbers is a failure, yet the numbers read before the end are already
    // stored: "1 2" for three leaves 1 and 2 behind.
    const std::vector<Case> cases = {
        {nullptr, 3, true, {}},
        {"", 2, true, {}},
        {"0.5", 1, true, {0.5f}},
        {"1 2 3 4", 4, true, {1, 2, 3, 4}},
        {"1 2", 3, false, {1, 2}},
        {"x 2", 2, false, {}},
        {"  -1.5e2 7", 2, true, {-150, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        float out[4] = {-1, -1, -1, -1};
        EXPECT_EQ(ParseFloatText(c.text, out, c.count), c.ok);
        // Compares all four slots, so a write beyond the numbers actually read shows up as a lost
        // -1.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(out[i], i < c.written.size() ? c.written[i] : -1.0f) << i;
        }
    }
    int32_t n = -1;
    EXPECT_TRUE(ParseIntText("", n));
    EXPECT_EQ(n, -1);
    EXPECT_FALSE(ParseIntText("seven", n));
    // Parsing stops at the first character that cannot belong to the number, and the rest of the
    // text is no failure.
    EXPECT_TRUE(ParseIntText("42 and more", n));
    EXPECT_EQ(n, 42);
}

TEST(ShaderParamValue, SettersClampAndCountAndDifferencesUseTheTolerance) {
    ShaderParamValue v = Typed(ParamVec4);
    v.ParseText(nullptr, PooledString(), "0 0 0 0", "1 1 1 1");
    // Taken after ParseText, so the check below counts the setter alone, whatever parsing adds.
    // One call counts once although it writes four components.
    const uint32_t before = v.changeCount;
    v.SetVec4(2, -2, 0.25f, 1);
    ExpectFloats(v.Floats(), {1, 0, 0.25f, 1});
    EXPECT_EQ(v.changeCount, before + 1);

    ShaderParamValue rows;
    EXPECT_TRUE(rows.Differs3Vec4(nullptr));
    float twelve[12] = {};
    EXPECT_TRUE(rows.Differs3Vec4(twelve)); // no block yet
    for (int i = 0; i < 12; ++i) twelve[i] = 100.0f + static_cast<float>(i);
    rows.Set3Vec4(twelve); // rows are not clamped
    EXPECT_EQ(rows.Type(), uint32_t(Param3Vec4));
    EXPECT_FALSE(rows.Differs3Vec4(twelve));
    // Near 111 neighbouring floats lie about 7.6e-6 apart, so this adds roughly 3.8e-5, still
    // within the tolerance. The stored rows do not move, so the next step brings the total
    // difference to about 1e-3, which is outside it.
    twelve[11] += 4e-5f;
    EXPECT_FALSE(rows.Differs3Vec4(twelve));
    twelve[11] += 1e-3f;
    EXPECT_TRUE(rows.Differs3Vec4(twelve));
    EXPECT_TRUE(rows.Differs2Vec3(twelve)); // a value of another type never matches

    const float a[4] = {1, 2, 3, 4};
    const float b[4] = {1, 2, 3 + 1e-4f, 4};
    EXPECT_TRUE(NearEqualVec3(a, a));
    EXPECT_FALSE(NearEqualVec3(a, b));
    const float c[4] = {1, 2, 3, 4 + 1e-4f};
    EXPECT_TRUE(NearEqualVec3(a, c)); // the fourth component is not looked at
    EXPECT_FALSE(NearEqualVec4(a, c));
}
