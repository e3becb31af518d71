// The blocks the texture writers encode, decoded by the OpenGL driver: a texture of one block
// drawn over the whole surface and read back.
#include "tests/support/GlTestBed.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/Etc1Block.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Matches the 4 x 4 pixels of one block, so each texel covers one pixel of the surface.
constexpr int SurfaceSize = 4;

// The quad's corners run from -1 to 1 and are mapped to texture coordinates from 0 to 1, which
// spreads the block over the whole surface.
const char* VertexShader = "attribute vec2 position;\n"
                           "varying vec2 uv;\n"
                           "void main() {\n"
                           "    uv = position * 0.5 + 0.5;\n"
                           "    gl_Position = vec4(position, 0.0, 1.0);\n"
                           "}\n";
const char* FragmentShader = "precision mediump float;\n"
                             "uniform sampler2D image;\n"
                             "varying vec2 uv;\n"
                             "void main() { gl_FragColor = texture2D(image, uv); }\n";

// Needs a current GL context: without one glGetString gives null, and the answer is false. The
// tests therefore create their GlTestBed first.
bool HasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && std::strstr(list, name);
}

// The compile status is not asked for here. A shader that fails to compile makes the link fail,
// which DrawBlock checks. The caller deletes the shader.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Draws a 4 x 4 texture of one compressed block over the surface and reads the centre pixel.
Rgba8 DrawBlock(GLenum internalFormat, const uint8_t* block, GLsizei size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 4, 4, 0, size, block);
    // Shows whether the driver took the format and the block size; a wrong size for the format is
    // a GL error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const GLuint program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, FragmentShader);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Takes effect at the next link, so it has to come before glLinkProgram. The quad is then
    // supplied as attribute 0.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "image"), 0);

    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // With no buffer bound, the pointer below refers to the array in memory, which has to exist
    // until the draw call is done.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, SurfaceSize, SurfaceSize);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    uint8_t pixel[4] = {0, 0, 0, 0};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);

    glDisableVertexAttribArray(0);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteTextures(1, &texture);
    return Rgba8{pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The channels are promoted to int before subtracting, so a negative difference does not wrap.
// Alpha is left out for formats that do not store it.
void ExpectNear(Rgba8 actual, Rgba8 expected, int tolerance, bool alpha) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << int(actual.r);
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << int(actual.g);
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << int(actual.b);
    if (alpha) {
        EXPECT_LE(std::abs(actual.a - expected.a), tolerance) << int(actual.a);
    }
}

// The alpha values 255, 136 and 17 are multiples of 17, so they fit 4 bits without loss. The
// colours include the extremes of a channel as well as values that the blocks can only
// approximate.
const Rgba8 Colours[] = {{255, 0, 0, 255}, {0, 0, 0, 255}, {200, 40, 90, 136}, {17, 230, 61, 17}};

} // namespace

TEST(TextureBlocksOnGl, DxtBlocksDecodeToTheirColour) {
    GlTestBed gl(SurfaceSize, SurfaceSize);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    if (!HasExtension("GL_EXT_texture_compression_s3tc") &&
        !HasExtension("GL_EXT_texture_compression_dxt1"))
        GTEST_SKIP() << "the driver decodes no DXT blocks";
    // A driver may offer DXT1 alone. The loop then leaves out DXT3 and DXT5 rather than skipping
    // the whole test.
    const bool allFormats = HasExtension("GL_EXT_texture_compression_s3tc");
    struct Case {
        DxtFormat format;
        GLenum internalFormat;
        bool alpha;
    };
    const Case cases[] = {{DxtFormat::Dxt1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, false},
                          {DxtFormat::Dxt3, 0x83F2, true},  // GL_COMPRESSED_RGBA_S3TC_DXT3
                          {DxtFormat::Dxt5, 0x83F3, true}}; // GL_COMPRESSED_RGBA_S3TC_DXT5
    for (const Case& c : cases) {
        if (c.format != DxtFormat::Dxt1 && !allFormats) continue;
        for (const Rgba8& colour : Colours) {
            SCOPED_TRACE(testing::Message() << uint32_t(c.format) << " " << int(colour.r));
            // The drawn pixel may differ by 8 in each channel, or by 17 for DXT3, which is one
            // step of a 4-bit value (255 / 15).
            const std::vector<uint8_t> block = SolidDxtBlock(c.format, colour);
            // DXT3 keeps 4 bits of alpha.
            ExpectNear(DrawBlock(c.internalFormat, block.data(), GLsizei(block.size())), colour,
                       c.format == DxtFormat::Dxt3 ? 17 : 8, c.alpha);
        }
    }
}

TEST(TextureBlocksOnGl, Etc1BlocksDecodeAsTheWriterSays) {
    GlTestBed gl(SurfaceSize, SurfaceSize);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    if (!HasExtension("GL_OES_compressed_ETC1_RGB8_texture"))
        GTEST_SKIP() << "the driver decodes no ETC1 blocks";
    for (const Rgba8& colour : Colours) {
        SCOPED_TRACE(int(colour.r));
        const auto block = SolidEtc1Block(colour);
        const Rgba8 drawn = DrawBlock(GL_ETC1_RGB8_OES, block.data(), GLsizei(block.size()));
        // The driver has to agree exactly with the writer's own decoder. The comparison with the
        // wanted colour below allows 6, since the block stores colours with fewer bits. ETC1 has
        // no alpha, so it is not compared.
        ExpectNear(drawn, DecodeSolidEtc1Block(block), 0, false);
        ExpectNear(drawn, colour, 6, false);
    }
}
