/*
 * Runs a started renderer on a real OpenGL ES context and checks its frame cycle, its state
 * handling and its recovery from a lost context. The checks draw on three sources: the renderer's
 * own getters, direct GL queries, and the calls counted by GLApi. The counters and the state cache
 * are static and shared with the renderer, so a test resets the counts right before the step it
 * measures.
 */
#include "render/driver/GLES2Renderer.h"

#include "render/driver/GLApi.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"
#include "tests/support/GlTestBed.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class GLES2RendererTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test uses gl.renderer without
    // a valid context.
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.StartRenderer();
    }

    GlTestBed gl{64, 48};
};

} // namespace

TEST_F(GLES2RendererTest, InitReadsExtensionsAndLimitsOfTheContext) {
    EXPECT_GT(gl.renderer->GetMaxTextureUnits(), 0);
    EXPECT_GT(gl.renderer->GetMaxVertexAttribs(), 0);
    const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(names, nullptr);
    // Cuts the space-separated list at its first space: "GL_A GL_B" gives "GL_A".
    std::string first(names, strcspn(names, " "));
    if (first.empty()) GTEST_SKIP() << "the context reports no extension";
    EXPECT_TRUE(gl.renderer->HasExtension(first));
    for (char& c : first) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(gl.renderer->HasExtension(first)); // names match without regard to case
    EXPECT_FALSE(gl.renderer->HasExtension("GL_no_such_extension"));
    // The empty string is contained in any string, so a bare substring search would report it as
    // present.
    EXPECT_FALSE(gl.renderer->HasExtension(""));
}

TEST_F(GLES2RendererTest, ViewportIsStoredAndReachesGlOnlyWithPositiveSize) {
    // Half the size given to the test bed, so 32 and 24 cannot be left over from the context's
    // initial viewport.
    gl.renderer->SetViewport({0, 0, 32, 24});
    GLint applied[4] = {};
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[2], 32);
    EXPECT_EQ(applied[3], 24);
    const Rect* stored = gl.renderer->GetViewport();
    EXPECT_EQ(stored->Width(), 32);
    EXPECT_EQ(stored->Height(), 24);

    gl.renderer->SetViewport({0, 0, 0, 10}); // stored, but GL keeps the last usable viewport
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[2], 32);
    EXPECT_EQ(gl.renderer->GetViewport()->Width(), 0);
    EXPECT_EQ(gl.renderer->GetViewport()->Height(), 10);
}

// A refused BeginFrame does not nest: one EndFrame closes the frame, and the refused EndFrame
// before it adds nothing, so the count ends at 1.
TEST_F(GLES2RendererTest, FramesOpenOnceAndAreCountedWhenClosed) {
    EXPECT_FALSE(gl.renderer->EndFrame()); // nothing open
    EXPECT_EQ(gl.renderer->GetFrameNumber(), 0u);
    EXPECT_TRUE(gl.renderer->BeginFrame());
    EXPECT_FALSE(gl.renderer->BeginFrame()); // already open, stays open
    EXPECT_TRUE(gl.renderer->IsFrameOpen());
    EXPECT_TRUE(gl.renderer->EndFrame());
    EXPECT_FALSE(gl.renderer->IsFrameOpen());
    EXPECT_EQ(gl.renderer->GetFrameNumber(), 1u);
}

TEST_F(GLES2RendererTest, EndFrameLeavesTheDefaultGlState) {
    // These raw calls bypass the cache, so the defaults seen afterwards must come from the frame
    // itself and not from a state that was never changed.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    ASSERT_TRUE(gl.renderer->BeginFrame());
    ASSERT_TRUE(gl.renderer->EndFrame());
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_FALSE);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // Deleted only after the binding check, because deleting a bound buffer resets the binding to
    // 0 by itself.
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLES2RendererTest, ReleasingTheShaderCompilerIsHarmless) {
    gl.renderer->ReleaseShaderCompiler();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // A shader still compiles afterwards: the compiler is only a hint to free resources.
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    const char* source = "void main() { gl_Position = vec4(0.0); }";
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE);
    glDeleteShader(shader);
}

TEST_F(GLES2RendererTest, EachFrameStartsByResendingTheState) {
    RenderState block;
    ASSERT_TRUE(gl.renderer->BeginFrame());
    block.Apply();
    GpuStateCache::Flush();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    ASSERT_TRUE(gl.renderer->EndFrame());

    // Between frames the cache mirrors what EndFrame left: nothing bound.
    GLApi::ResetCounts();
    GpuStateCache::BindArrayBuffer(0);
    GpuStateCache::BindElementBuffer(0);
    EXPECT_EQ(GLApi::TotalCount(), 0u);

    ASSERT_TRUE(gl.renderer->BeginFrame());
    EXPECT_EQ(gl.renderer->GetDrawCallCount(), 0u);
    // The same block as in the first frame, yet depth test, culling and depth mask must be sent
    // again, since EndFrame switched them off. Counting starts after Apply, so the figures are
    // those of Flush alone.
    block.Apply();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::Count(GLApi::kEnable), 2u); // depth test and culling again
    EXPECT_EQ(GLApi::Count(GLApi::kDepthMask), 1u);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    ASSERT_TRUE(gl.renderer->EndFrame());
}

TEST_F(GLES2RendererTest, RestoreWithoutReleaseDoesNothing) {
    GeometryBuffer* quad = gl.renderer->QuadGeometry();
    ASSERT_NE(quad, nullptr);
    const GLuint before = quad->VertexBuffer();
    GLApi::ResetCounts();
    gl.renderer->RestoreGpuResources();
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    EXPECT_EQ(quad->VertexBuffer(), before);
}

TEST_F(GLES2RendererTest, AfterALostContextTheDriverSetsItsStartStateAgain) {
    gl.renderer->SetLineWidth(2.0f);
    ASSERT_FALSE(glIsEnabled(GL_DITHER));
    // The order matters: the renderer lets go of its objects before the context is replaced, and
    // rebuilds them only once the new one exists.
    gl.renderer->ReleaseGpuResources();
    ASSERT_TRUE(gl.surface.RecreateContext());
    ASSERT_TRUE(glIsEnabled(GL_DITHER)); // a new context starts with OpenGL's defaults
    gl.renderer->RestoreGpuResources();
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, gl.renderer->GetLineWidth());
    // glIsBuffer answers for the current context, so the quad must have been rebuilt there, not
    // just remembered by name.
    EXPECT_TRUE(glIsBuffer(gl.renderer->QuadGeometry()->VertexBuffer()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
