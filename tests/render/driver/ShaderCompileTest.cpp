/*
 * Compiles small shaders through the renderer on a live GL context and reads their source back to
 * see what was really handed to GL. The renderer's global defines are put in front of each source,
 * so they decide which branch of the fragment shader below is compiled. A successful compile gives
 * a shader that the caller deletes; a failed one gives 0.
 */
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/RenderStateBase.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

static const char* kVertex = "attribute vec4 a_position;\n"
                             "void main() { gl_Position = vec4(a_position.xy, 0.0, 1.0); }\n";
// FOG is used as a number inside its branch, so that branch compiles only when the define carries
// a value.
static const char* kFragment = "precision mediump float;\n"
                               "void main() {\n"
                               "#ifdef FOG\n"
                               "    gl_FragColor = vec4(float(FOG), 0.0, 0.0, 1.0);\n"
                               "#else\n"
                               "    gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);\n"
                               "#endif\n"
                               "}\n";

class ShaderCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.StartRenderer();
    }

    static std::string SourceOf(GLuint shader) {
        GLint length = 0;
        glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
        // The length GL reports includes the closing null character, so the text is cut at the
        // first null before it is compared.
        std::string text(static_cast<size_t>(length), '\0');
        glGetShaderSource(shader, length, nullptr, text.data());
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        return text;
    }

    GlTestBed gl{8, 8};
};

TEST_F(ShaderCompileTest, ATrivialProgramCompilesAndLinks) {
    const GLuint vs = gl.renderer->CompileVertexShader(kVertex);
    const GLuint fs = gl.renderer->CompileFragmentShader(kFragment);
    ASSERT_NE(vs, 0u);
    ASSERT_NE(fs, 0u);
    EXPECT_EQ(SourceOf(vs), kVertex); // no defines: the first source string is empty
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    glDeleteProgram(program);
    // Deleting the program detaches the shaders but does not delete them, so each still needs its
    // own call.
    glDeleteShader(vs);
    glDeleteShader(fs);
}

TEST_F(ShaderCompileTest, GlobalDefinesGoInFrontInNameOrder) {
    // SKIN is added first and comes out second, since the defines are written in name order. Its
    // empty value gives a bare "#define SKIN" with no trailing space.
    gl.renderer->globalDefines[PooledString("SKIN")] = PooledString();
    gl.renderer->globalDefines[PooledString("FOG")] = PooledString("1");
    const GLuint fs = gl.renderer->CompileFragmentShader(kFragment);
    ASSERT_NE(fs, 0u);
    EXPECT_EQ(SourceOf(fs), std::string("#define FOG 1\n#define SKIN\n") + kFragment);
    glDeleteShader(fs);
}

TEST_F(ShaderCompileTest, AFailedCompileGivesZeroAndDeletesTheShader) {
    GLApi::ResetCounts();
    EXPECT_EQ(gl.renderer->CompileVertexShader("void main() { this is not glsl }"), 0u);
    // The failed shader object is deleted inside the call, as the caller gets 0 and has no name
    // left to delete.
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteShader), 1u);
    EXPECT_EQ(gl.renderer->CompileShader(GL_FRAGMENT_SHADER, nullptr), 0u);
}

TEST_F(ShaderCompileTest, DriverIdentity) {
    // Pooled strings compare without regard to letter case, while c_str below shows the stored
    // spelling.
    EXPECT_EQ(gl.renderer->GetTargetName(), PooledString("gles2.0"));
    EXPECT_STREQ(gl.renderer->GetTargetName().c_str(), "GLES2.0");
    EXPECT_TRUE(gl.renderer->IsAvailable());
    EXPECT_EQ(gl.renderer->GetLineWidth(), 3.0f);
    EXPECT_EQ(gl.renderer->maxAnisotropy, 1.0f);
    RenderStateBase* state = gl.renderer->CreateRenderState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->flags, 0x34u);
    // The state belongs to the caller and is deleted through its base type.
    delete state;
}
