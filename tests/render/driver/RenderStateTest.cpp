/*
 * Checks how a render state block is filled from a "renderstate" element, compared, copied and
 * handed to GpuStateCache. Most tests send a short XML text through ReadState and then look at the
 * block's fields, which hold small table indices; Apply turns these into GL enums in
 * GpuStateCache::requested. Reading into the same block again builds on what the earlier read
 * left, so the order of reads inside a test matters. The requested state is static and outlives
 * the block that wrote it.
 */
#include "render/driver/RenderState.h"
#include "engine/core/XmlDocument.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderStateNames.h"

#include <gtest/gtest.h>

#include <string>

// Reads one "renderstate" element from text into the block.
static void ReadState(RenderState& state, const std::string& xml) {
    // A failed ASSERT returns from this helper alone, so the calling test goes on with a block
    // that was not read.
    XmlDocument doc;
    doc.Parse(xml, "renderstate");
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    state.ReadXml(doc.FirstChildElement("renderstate"));
}

TEST(RenderState, DefaultsAndInvertedDepth) {
    RenderState state;
    EXPECT_EQ(state.key, -1);
    EXPECT_EQ(state.flags, 0x34u);
    // Index 1 is the factor named "1" and index 0 the one named "0", so by default the source
    // replaces the destination.
    EXPECT_EQ(state.srcColor, 1);
    EXPECT_EQ(state.dstColor, 0);
    EXPECT_EQ(state.depthFunc, 0);
    EXPECT_EQ(state.stencilFunc, 1);
    EXPECT_EQ(state.winding, 1);
    EXPECT_EQ(state.stencilMask, 0xFFFFFFFFu);
    EXPECT_EQ(state.QueryReserved(), 0);
    // The flag is global and read while a block is constructed. It is put back before the checks,
    // and inverted still holds 3, so the choice is stored in the block. Left at 1, the flag would
    // change the default of blocks built later.
    InvertedDepthFlag = 1;
    RenderState inverted;
    InvertedDepthFlag = 0;
    EXPECT_EQ(inverted.depthFunc, 3);
}

TEST(RenderState, OtherVersionLeavesEveryField) {
    RenderState state;
    state.key = 7;
    // Both children would change the block if they were read; the version attribute alone turns
    // the whole element away. Equals ignores the key, so the key needs its own check: a read that
    // goes through would have set it to -1.
    ReadState(state, "<renderstate version='101'><blending val='true' src='srcAlpha'/>"
                     "<culling val='false'/></renderstate>");
    RenderState fresh;
    EXPECT_TRUE(state.Equals(fresh));
    EXPECT_EQ(state.key, 7);
}

TEST(RenderState, TrueIsCaseSensitiveOnlyForBlendingAndStencil) {
    RenderState state;
    state.key = 3;
    // Culling and alphaTest accept "true" in any letter case, while blending and stencil want the
    // exact lower-case word, so "TRUE" does not switch them on.
    ReadState(state, "<renderstate><culling val='TRUE'/><blending val='TRUE'/>"
                     "<stencil val='TRUE'/><alphaTest val='True'/><depthWrite val='FALSE'/>"
                     "</renderstate>");
    EXPECT_TRUE(state.HasFlag(RenderState::Culling));
    EXPECT_FALSE(state.HasFlag(RenderState::Blending));
    EXPECT_FALSE(state.HasFlag(RenderState::Stencil));
    EXPECT_TRUE(state.HasFlag(RenderState::AlphaTest));
    EXPECT_FALSE(state.HasFlag(RenderState::DepthWrite));
    // The key was 3 before; a read that goes through drops it to -1.
    EXPECT_EQ(state.key, -1);

    ReadState(state, "<renderstate><blending val='true'/><stencil val='true'/></renderstate>");
    EXPECT_TRUE(state.HasFlag(RenderState::Blending));
    EXPECT_TRUE(state.HasFlag(RenderState::Stencil));
}

TEST(RenderState, BlendNamesFallBackAndEquationNames) {
    struct Case {
        const char* attributes;
        int src, dst, equation;
    };
    // Factor names match in any letter case and give table indices, such as 6 for "srcAlpha" and 7
    // for "invSrcAlpha". On a fresh block an unknown or absent name ends at 1 for the source and 0
    // for the destination. The equation name the reader knows is "substract"; "subtract" counts as
    // unknown.
    const Case cases[] = {
        {"src='srcAlpha' dst='invSrcAlpha'", 6, 7, 0},
        {"src='SRCALPHA' dst='1'", 6, 1, 0},
        {"src='bogus' dst='bogus'", 1, 0, 0},
        {"src='0' dst='dstColor' eq='substract'", 0, 4, 1},
        {"eq='SUBSTRACT'", 1, 0, 1},
        {"eq='subtract'", 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh block: an unknown equation keeps the old value, so the 1 from the
        // fifth row would otherwise show up in the sixth, which expects 0.
        RenderState state;
        ReadState(state,
                  std::string("<renderstate><blending ") + c.attributes + "/></renderstate>");
        // One "src" sets both the colour and the alpha factor, and "dst" does the same for its
        // pair.
        EXPECT_EQ(state.srcColor, c.src) << c.attributes;
        EXPECT_EQ(state.srcAlpha, c.src) << c.attributes;
        EXPECT_EQ(state.dstColor, c.dst) << c.attributes;
        EXPECT_EQ(state.dstAlpha, c.dst) << c.attributes;
        EXPECT_EQ(state.blendEquation, c.equation) << c.attributes;
    }
    // "substract" then an unknown name keeps 1.
    RenderState state;
    ReadState(state, "<renderstate><blending eq='substract'/></renderstate>");
    ReadState(state, "<renderstate><blending eq='max'/></renderstate>");
    EXPECT_EQ(state.blendEquation, 1);
}

TEST(RenderState, StencilDefaultsToIncrementAndFacesSplit) {
    RenderState state;
    ReadState(state, "<renderstate><stencil val='true'/></renderstate>");
    const uint8_t ops[] = {state.frontPass, state.frontStencilFail, state.frontDepthFail,
                           state.backPass,  state.backStencilFail,  state.backDepthFail};
    // With no operation named, all six stay at index 4, which Apply turns into GL_INCR.
    for (uint8_t op : ops) EXPECT_EQ(op, 4);
    state.Apply();
    EXPECT_EQ(GpuStateCache::requested.stencilTest, 1);
    EXPECT_EQ(GpuStateCache::requested.frontPass, GLenum(GL_INCR));
    EXPECT_EQ(GpuStateCache::requested.backDepthFail, GLenum(GL_INCR));

    // "SFail" without a face prefix sets both faces, while "frontZFail" and "backZFail" set one
    // each, so the two depth-fail results differ: replace is 2 and invert is 3.
    ReadState(state, "<renderstate><stencil val='true' func='different' ref='3' mask='255' "
                     "SFail='zero' frontZFail='replace' backZFail='Invert' backPass='nonsense'/>"
                     "</renderstate>");
    EXPECT_EQ(state.stencilFunc, 5);
    EXPECT_EQ(state.stencilRef, 3);
    EXPECT_EQ(state.stencilMask, 255u);
    EXPECT_EQ(state.frontStencilFail, 1);
    EXPECT_EQ(state.backStencilFail, 1);
    EXPECT_EQ(state.frontDepthFail, 2);
    EXPECT_EQ(state.backDepthFail, 3);
    EXPECT_EQ(state.frontPass, 4); // absent
    EXPECT_EQ(state.backPass, 4);  // not a name
    state.Apply();
    EXPECT_EQ(GpuStateCache::requested.stencilFunc, GLenum(GL_NOTEQUAL));
    EXPECT_EQ(GpuStateCache::requested.frontDepthFail, GLenum(GL_REPLACE));

    // Stencil off leaves the requested stencil fields as they were.
    RenderState plain;
    // The plain block holds compare index 1, not 5, so GL_NOTEQUAL can only still be there if
    // Apply wrote the switched-off test and skipped the other stencil fields.
    plain.Apply();
    EXPECT_EQ(GpuStateCache::requested.stencilTest, 0);
    EXPECT_EQ(GpuStateCache::requested.stencilFunc, GLenum(GL_NOTEQUAL));
}

TEST(RenderState, CullWindingAlphaAndNumbers) {
    RenderState state;
    // Numbers are read from the leading part of the text, so "12abc" gives 12. A mask of -1
    // becomes all 32 bits set.
    ReadState(state, "<renderstate><winding val='CW'/><culling face='FRONT'/>"
                     "<alphaTest val='true' ref='0.5'/><depthTest val='false'/>"
                     "<stencil ref='12abc' mask='-1'/></renderstate>");
    EXPECT_EQ(state.winding, 0);
    EXPECT_EQ(state.cullFace, 1);
    EXPECT_FLOAT_EQ(state.alphaRef, 0.5f);
    EXPECT_FALSE(state.HasFlag(RenderState::DepthTest));
    EXPECT_FALSE(state.HasFlag(RenderState::Stencil)); // no "val": unchanged
    EXPECT_EQ(state.stencilRef, 12);
    EXPECT_EQ(state.stencilMask, 0xFFFFFFFFu);
    // Text with no leading number gives 0 and does not keep the old value: alphaRef goes from 0.5
    // to 0.
    ReadState(state, "<renderstate><winding val='ccw'/><alphaTest ref='x'/></renderstate>");
    EXPECT_EQ(state.winding, 1);
    EXPECT_EQ(state.alphaRef, 0.0f);
}

TEST(RenderState, QueueClass) {
    RenderState state;
    EXPECT_EQ(state.GetQueueClass(), 0);
    // Blending is switched off here and the class is still 2, so the class follows the blend
    // factors and not the flag.
    ReadState(state, "<renderstate><blending val='false' src='srcAlpha'/></renderstate>");
    EXPECT_EQ(state.GetQueueClass(), 2);

    RenderState tested;
    ReadState(tested, "<renderstate><alphaTest val='true' ref='1.0'/></renderstate>");
    EXPECT_EQ(tested.GetQueueClass(), 0);
    // Without "val" the alpha test stays on from the first read and just the reference changes:
    // 1.0 gave class 0, 0.5 gives class 1.
    ReadState(tested, "<renderstate><alphaTest ref='0.5'/></renderstate>");
    EXPECT_EQ(tested.GetQueueClass(), 1);
}

TEST(RenderState, CopyAndCompareIgnoreTheKey) {
    RenderState a;
    ReadState(a, "<renderstate><blending val='true' src='srcAlpha' dst='invSrcAlpha'/>"
                 "<stencil val='true' func='always'/></renderstate>");
    a.key = 5;
    RenderState b;
    b.key = 9;
    EXPECT_FALSE(b.Equals(a));
    b.CopyFrom(a);
    // The copy takes neither the 5 of its source nor keeps its own 9; it ends with no key, as
    // after a read.
    EXPECT_EQ(b.key, -1);
    EXPECT_TRUE(b.Equals(a));
    // The reserved flag takes part in the comparison, unlike the key.
    b.reservedFlag = 1;
    EXPECT_FALSE(b.Equals(a));
}

TEST(RenderState, NoElementReadsNothing) {
    // A document that fails to parse gives its reader no element to hand on.
    RenderState state;
    state.ReadXml(nullptr);
    state.Parse(nullptr);
    // A version that is not a number is refused like a wrong one, although a missing version is
    // accepted.
    ReadState(state, "<renderstate version='abc'><blending val='true'/></renderstate>");
    EXPECT_TRUE(state.Equals(RenderState()));
}

TEST(RenderStateNames, Tables) {
    EXPECT_TRUE(EqualsNoCase("GEqual", "gequal"));
    // A prefix is not a match: the comparison must also see that both texts end together.
    EXPECT_FALSE(EqualsNoCase("gequa", "gequal"));
    EXPECT_EQ(ParseCompareFunc("NotEqual", 0), 5);
    EXPECT_EQ(ParseCompareFunc("never", 0), 7);
    // The second argument is what an unknown name returns, here 2. Below, "clear" gives the same
    // index 1 that "zero" gives in an element.
    EXPECT_EQ(ParseCompareFunc("sometimes", 2), 2);
    EXPECT_EQ(ParseStencilOp("clear", 4), 1);
    EXPECT_EQ(ParseStencilOp("DecrementWrap", 4), 7);
    EXPECT_EQ(BlendFactorToGL(10), GLenum(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(CompareFuncToGL(6), GLenum(GL_ALWAYS));
    EXPECT_EQ(StencilOpToGL(6), GLenum(GL_INCR_WRAP));
}
