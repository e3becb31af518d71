#include "render/driver/GLES2Renderer.h"

#include "host/native/EglSurface.h"
#include "render/driver/GLApi.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class GLES2RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = std::make_unique<EglSurface>(64, 48);
        ASSERT_TRUE(surface->IsValid()) << surface->Error();
        renderer = std::make_unique<GLES2Renderer>();
        renderer->Init();
    }

    std::unique_ptr<EglSurface> surface;
    std::unique_ptr<GLES2Renderer> renderer;
};

} // namespace

TEST_F(GLES2RendererTest, InitReadsExtensionsAndLimitsOfTheContext) {
    EXPECT_GT(renderer->GetMaxTextureUnits(), 0);
    EXPECT_GT(renderer->GetMaxVertexAttribs(), 0);
    const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(names, nullptr);
    std::string first(names, strcspn(names, " "));
    if (first.empty()) GTEST_SKIP() << "the context reports no extension";
    EXPECT_TRUE(renderer->HasExtension(first));
    for (char& c : first) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(renderer->HasExtension(first)); // names match without regard to case
    EXPECT_FALSE(renderer->HasExtension("GL_no_such_extension"));
    EXPECT_FALSE(renderer->HasExtension(""));
}

TEST_F(GLES2RendererTest, ViewportIsStoredAndReachesGlOnlyWithPositiveSize) {
    renderer->SetViewport({0, 0, 32, 24});
    GLint gl[4] = {};
    glGetIntegerv(GL_VIEWPORT, gl);
    EXPECT_EQ(gl[2], 32);
    EXPECT_EQ(gl[3], 24);
    const Rect* stored = renderer->GetViewport();
    EXPECT_EQ(stored->Width(), 32);
    EXPECT_EQ(stored->Height(), 24);

    renderer->SetViewport({0, 0, 0, 10}); // stored, but GL keeps the last usable viewport
    glGetIntegerv(GL_VIEWPORT, gl);
    EXPECT_EQ(gl[2], 32);
    EXPECT_EQ(renderer->GetViewport()->Width(), 0);
    EXPECT_EQ(renderer->GetViewport()->Height(), 10);
}

TEST_F(GLES2RendererTest, FramesOpenOnceAndAreCountedWhenClosed) {
    EXPECT_FALSE(renderer->EndFrame()); // nothing open
    EXPECT_EQ(renderer->GetFrameNumber(), 0u);
    EXPECT_TRUE(renderer->BeginFrame());
    EXPECT_FALSE(renderer->BeginFrame()); // already open, stays open
    EXPECT_TRUE(renderer->IsFrameOpen());
    EXPECT_TRUE(renderer->EndFrame());
    EXPECT_FALSE(renderer->IsFrameOpen());
    EXPECT_EQ(renderer->GetFrameNumber(), 1u);
}

TEST_F(GLES2RendererTest, EndFrameLeavesTheDefaultGlState) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->EndFrame());
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_FALSE);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLES2RendererTest, ReleasingTheShaderCompilerIsHarmless) {
    renderer->ReleaseShaderCompiler();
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
    ASSERT_TRUE(renderer->BeginFrame());
    block.Apply();
    GpuStateCache::Flush();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    ASSERT_TRUE(renderer->EndFrame());

    // Between frames the cache mirrors what EndFrame left: nothing bound.
    GLApi::ResetCounts();
    GpuStateCache::BindArrayBuffer(0);
    GpuStateCache::BindElementBuffer(0);
    EXPECT_EQ(GLApi::TotalCount(), 0u);

    ASSERT_TRUE(renderer->BeginFrame());
    EXPECT_EQ(renderer->GetDrawCallCount(), 0u);
    block.Apply();
    GLApi::ResetCounts();
    GpuStateCache::Flush();
    EXPECT_EQ(GLApi::Count(GLApi::kEnable), 2u); // depth test and culling again
    EXPECT_EQ(GLApi::Count(GLApi::kDepthMask), 1u);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    ASSERT_TRUE(renderer->EndFrame());
}

TEST_F(GLES2RendererTest, RestoreWithoutReleaseDoesNothing) {
    GeometryBuffer* quad = renderer->QuadGeometry();
    ASSERT_NE(quad, nullptr);
    const GLuint before = quad->VertexBuffer();
    GLApi::ResetCounts();
    renderer->RestoreGpuResources();
    EXPECT_EQ(GLApi::TotalCount(), 0u);
    EXPECT_EQ(quad->VertexBuffer(), before);
}
