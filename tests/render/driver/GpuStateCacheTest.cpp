/*
 * Checks which GL calls the state cache lets through, using a live context from the test bed. A
 * test fills a RenderState, hands it to the cache with Apply, and lets Flush send what differs
 * from the record of the last flush; buffer binds and vertex arrays go through calls of their own.
 * Results are read from two sides: GLApi's counters show what was sent, and glGet shows what the
 * driver holds. Cache and counters are static, so the fixture starts both afresh for each test,
 * and a test zeroes the counters again before the step it measures.
 */
#include "render/driver/GpuStateCache.h"
#include "render/driver/GLApi.h"
#include "render/driver/RenderState.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

class GpuStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp before Init, and gtest then skips the test body, so no test
        // issues GL calls without a context.
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        GpuStateCache::Init(8);
        // Init sends its start state to GL, so the counters are zeroed after it.
        GLApi::ResetCounts();
    }
    void TearDown() override { GpuStateCache::Shutdown(); }

    static GLint Get(GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the context is still
    // there when Shutdown runs.
    GlTestBed gl{32, 32};
};

TEST_F(GpuStateCacheTest, InitSetsTheStartState) {
    EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(Get(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(Get(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(Get(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(GpuStateCache::requested.depthFunc, GLenum(GL_LEQUAL));
    EXPECT_EQ(GpuStateCache::currentUnit, &GpuStateCache::requested.units[0]);
    // The applied record starts with values that ordinary requests do not have, 100 for a switch
    // and the largest GLuint for a buffer name, so the first comparison finds a difference and
    // sends the state.
    EXPECT_EQ(GpuStateCache::applied.blend, 100);
    EXPECT_EQ(GpuStateCache::applied.arrayBuffer, GLuint(-1));

    // Init reads this global. It is put back before the checks, so a failed one cannot leave it
    // set for later tests.
    InvertedDepthFlag = 1;
    GpuStateCache::Init(8);
    InvertedDepthFlag = 0;
    EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_GEQUAL);
    // GL clamps the clear depth to 0..1, so -1 can only remain if the query wrote nothing.
    GLfloat clearDepth = -1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 0.0f);
}

TEST_F(GpuStateCacheTest, SecondIdenticalFlushSendsNothing) {
    RenderState state;
    state.SetFlag(RenderState::Blending, true);
    state.SetFlag(RenderState::Stencil, true);
    // The factors are indices, not GL enums: 6 reads back below as GL_SRC_ALPHA and 7 as
    // GL_ONE_MINUS_SRC_ALPHA.
    state.srcColor = state.srcAlpha = 6;
    state.dstColor = state.dstAlpha = 7;
    state.Apply();
    GpuStateCache::Flush();
    EXPECT_GT(GLApi::TotalCount(), 0u);
    EXPECT_EQ(Get(GL_BLEND), GL_TRUE);
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Get(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Get(GL_STENCIL_TEST), GL_TRUE);
    // The stencil function, the stencil operation and culling are not set in this test; these are
    // RenderState's defaults.
    EXPECT_EQ(Get(GL_STENCIL_FUNC), GL_LEQUAL);
    EXPECT_EQ(Get(GL_STENCIL_BACK_PASS_DEPTH_PASS), GL_KEEP);
    EXPECT_EQ(Get(GL_CULL_FACE), GL_TRUE);

    GLApi::ResetCounts();
    // The counters are zeroed before Apply, so the total of 0 covers Apply as well as Flush.
    state.Apply();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::TotalCount(), 0u);
}

TEST_F(GpuStateCacheTest, DepthFunctionGoesOutOnlyWhileWriting) {
    RenderState state;
    state.Apply();
    GpuStateCache::Flush();

    state.SetFlag(RenderState::DepthWrite, false);
    state.depthFunc = 4; // greater
    state.Apply();
    GLApi::ResetCounts();
    // Only the mask goes out. The driver keeps GL_LESS, RenderState's default from the first
    // flush, while GL_GREATER stays pending.
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::Count(GLApi::kDepthMask), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kDepthFunc), 0u);
    EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LESS);

    state.SetFlag(RenderState::DepthWrite, true);
    // depthFunc has not changed since the last Apply; the function held back then goes out
    // together with the mask.
    state.Apply();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::Count(GLApi::kDepthMask), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kDepthFunc), 1u);
    EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_GREATER);
}

TEST_F(GpuStateCacheTest, ResetAppliedResendsSwitchesButNoStencil) {
    RenderState state;
    state.SetFlag(RenderState::Blending, true);
    state.SetFlag(RenderState::Stencil, true);
    state.Apply();
    GpuStateCache::Flush();

    // This forgets what was applied but keeps what was requested, so the next Flush resends
    // without another Apply. The stencil test is on here too, yet is not among the three enables:
    // stencil state changed behind the cache does not come back this way.
    GpuStateCache::ResetApplied();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::Count(GLApi::kEnable), 3u); // depth test, cull, blend
    EXPECT_EQ(GLApi::Count(GLApi::kDepthMask), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kDepthFunc), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kCullFace), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kBlendFuncSeparate), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kStencilFunc), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kStencilOpSeparate), 0u);
}

TEST_F(GpuStateCacheTest, StencilFacesGoOutOnlyWhenChanged) {
    RenderState state;
    state.SetFlag(RenderState::Stencil, true);
    state.Apply();
    GpuStateCache::Flush();

    // Index 2 reads back as GL_REPLACE. The operations are recorded per face, so only the back
    // face is sent and the front stays at GL_KEEP.
    state.backPass = 2;
    state.Apply();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::Count(GLApi::kStencilOpSeparate), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kStencilFunc), 0u);
    EXPECT_EQ(Get(GL_STENCIL_BACK_PASS_DEPTH_PASS), GL_REPLACE);
    EXPECT_EQ(Get(GL_STENCIL_PASS_DEPTH_PASS), GL_KEEP);

    // Stencil off: one glDisable, nothing else of the stencil.
    state.SetFlag(RenderState::Stencil, false);
    state.Apply();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::TotalCount(), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kDisable), 1u);
}

TEST_F(GpuStateCacheTest, ANewContextForgetsTheStencilOfTheOldOne) {
    RenderState state;
    state.SetFlag(RenderState::Stencil, true);
    state.frontPass = 4;
    state.Apply();
    GpuStateCache::Flush();
    EXPECT_EQ(Get(GL_STENCIL_PASS_DEPTH_PASS), GL_INCR);

    // The new context has GL's default stencil operations, while the cache still records GL_INCR.
    // If Init kept that record, the same state would compare equal and GL_INCR would never reach
    // the new context.
    ASSERT_TRUE(gl.surface.RecreateContext());
    const uint32_t before = GpuStateCache::Generation();
    GpuStateCache::Init(8);
    EXPECT_EQ(GpuStateCache::Generation(), before + 1);
    state.Apply();
    GpuStateCache::Flush();
    EXPECT_EQ(Get(GL_STENCIL_TEST), GL_TRUE);
    EXPECT_EQ(Get(GL_STENCIL_PASS_DEPTH_PASS), GL_INCR);
}

TEST_F(GpuStateCacheTest, BindsSkipTheBoundNameAndForgetDeletedOnes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    GpuStateCache::BindArrayBuffer(buffer);
    GpuStateCache::BindArrayBuffer(buffer);
    EXPECT_EQ(GLApi::Count(GLApi::kBindBuffer), 1u);

    glDeleteBuffers(1, &buffer);
    // GL may hand out the deleted name again, and deleting a bound buffer sets the binding to 0.
    // With the old name still recorded, binding the new buffer would be skipped and the query
    // would return 0.
    GpuStateCache::ForgetBuffer(buffer);
    GLuint again = 0;
    glGenBuffers(1, &again);
    GpuStateCache::BindArrayBuffer(again);
    EXPECT_EQ(Get(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(again));
    glDeleteBuffers(1, &again);
}

TEST_F(GpuStateCacheTest, VertexArraysAreSentOnlyWhenTheirRecordDiffers) {
    auto enabled = [](GLuint location) {
        GLint on = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    };
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    GpuStateCache::BindArrayBuffer(buffer);
    auto point = [](GLuint location, const void* offset) {
        GpuStateCache::EnableVertexArray(location, 3, GL_FLOAT, GL_FALSE, 12, offset);
    };
    // Draw one reads arrays 0 and 2; draw two reads 0 the same way and 2 no more.
    point(0, nullptr);
    point(2, nullptr);
    GpuStateCache::FlushVertexArrays();
    EXPECT_EQ(GLApi::Count(GLApi::kEnableVertexAttribArray), 2u);
    GLApi::ResetCounts();
    // The flush turns off arrays not named since the previous flush. Array 0 matches its record
    // and costs nothing.
    point(0, nullptr);
    GpuStateCache::FlushVertexArrays();
    EXPECT_EQ(GLApi::TotalCount(), 1u); // the disable of 2
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(2));

    // Another offset, or another buffer of the same name after a delete, is pointed again.
    struct Case {
        const char* what;
        bool deleteBuffer;
        const void* offset;
        unsigned pointers;
    };
    // The cases build on each other: the last uses the same offset, 12, as the one before, so its
    // one pointer call comes from the new buffer alone.
    const Case cases[] = {{"same", false, nullptr, 0},
                          {"other offset", false, reinterpret_cast<const void*>(12), 1},
                          {"buffer made again", true, reinterpret_cast<const void*>(12), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.deleteBuffer) {
            glDeleteBuffers(1, &buffer);
            GpuStateCache::ForgetBuffer(buffer);
            glGenBuffers(1, &buffer);
            GpuStateCache::BindArrayBuffer(buffer);
        }
        GLApi::ResetCounts();
        point(0, c.offset);
        GpuStateCache::FlushVertexArrays();
        EXPECT_EQ(GLApi::Count(GLApi::kVertexAttribPointer), c.pointers);
        EXPECT_EQ(GLApi::Count(GLApi::kEnableVertexAttribArray), 0u);
    }

    // Set around the cache, then forgotten: enabled and pointed again; an array this context
    // enabled once is turned off even though the record had it off.
    glDisableVertexAttribArray(0);
    glEnableVertexAttribArray(2);
    GpuStateCache::ResetApplied();
    GpuStateCache::BindArrayBuffer(buffer);
    GLApi::ResetCounts();
    point(0, reinterpret_cast<const void*>(12));
    GpuStateCache::FlushVertexArrays();
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(2));
    EXPECT_EQ(GLApi::Count(GLApi::kVertexAttribPointer), 1u);

    // A new context starts with every array off and nothing recorded.
    GpuStateCache::Init(8);
    GLApi::ResetCounts();
    // Init ran on the same context, so array 0 is still on in the driver; nothing is sent because
    // the record is empty.
    GpuStateCache::FlushVertexArrays();
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    GpuStateCache::BindArrayBuffer(buffer);
    point(0, reinterpret_cast<const void*>(12));
    // Counted before the flush: EnableVertexArray sends the enable and the pointer at once, and
    // the flush is left with the disables.
    EXPECT_EQ(GLApi::Count(GLApi::kEnableVertexAttribArray), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kVertexAttribPointer), 1u);
    GpuStateCache::FlushVertexArrays();
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
