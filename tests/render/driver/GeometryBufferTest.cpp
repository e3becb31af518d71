/*
 * Builds geometry buffers, draws them into a 32 x 32 surface and reads the pixels back to learn
 * which data reached the shader. The usual path is MakeProgram, then MakeQuad, then DrawAndRead,
 * which dereferences the program and so needs MakeProgram, or a program put in its place, first.
 * The shader turns attributes into colour channels, so a wrong source shows up as a wrong colour.
 * Where ownership matters, the tests instead watch GL object names, the count of GL calls and the
 * running total of GeometryBuffer::MemoryTotal.
 */
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderParameters.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Positions come as x, y, z, w; w is forced to 1 so that the driver's quad (w = 0) draws too.
static const char* kVertexShader = "attribute vec4 a_position;\n"
                                   "attribute vec2 a_uv;\n"
                                   "attribute vec4 a_color;\n"
                                   "varying vec2 v_uv;\n"
                                   "varying vec4 v_color;\n"
                                   "void main() {\n"
                                   "    v_uv = a_uv;\n"
                                   "    v_color = a_color;\n"
                                   "    gl_Position = vec4(a_position.xy, 0.0, 1.0);\n"
                                   "}\n";
// Red and green show the texture coordinates and blue shows the vertex colour. With the
// coordinates 1.0, 0.5 used below, a covered pixel reads 255 in red and about 128 in green, while
// an untouched one keeps the cleared 0.
static const char* kFragmentShader = "precision mediump float;\n"
                                     "varying vec2 v_uv;\n"
                                     "varying vec4 v_color;\n"
                                     "void main() {\n"
                                     "    gl_FragColor = vec4(v_uv.x, v_uv.y, v_color.b, 1.0);\n"
                                     "}\n";

// Two triangles over the whole surface.
static const float Positions[16] = {-1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1, 1, -1, 0, 1};
// Both triangles run counter-clockwise and share the diagonal from corner 0 (bottom left) to
// corner 2 (top right).
static const uint16_t Indices[6] = {0, 2, 1, 0, 3, 2};
// Every corner the same coordinates: the surface reads back one colour.
static const float Uv[8] = {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f};

// Holds the attribute list and the program built from it as a pair: BindAttributes takes both, so
// a test that replaces one must replace the other to match.
class GeometryBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        gl.StartRenderer().SetViewport({0, 0, 32, 32});
    }

    // A pass whose attributes read positions, one texture-coordinate set and colours.
    void MakeProgram(uint32_t uvSemantic = AttribUv0) {
        // Starts from an empty list, so a second call, as after a lost context, does not add the
        // attributes twice.
        pass = ShaderParameters();
        pass.AddAttribute(PooledString("a_position"), {false, 0, AttribPositions});
        // The semantic picks the texture-coordinate set that a_uv asks for: AttribUv0 + 3 asks for
        // set 3, whether or not the drawn buffer has one.
        pass.AddAttribute(PooledString("a_uv"), {false, 0, uvSemantic});
        pass.AddAttribute(PooledString("a_color"), {false, 0, AttribColors});
        program = std::make_unique<CompiledProgram>();
        ASSERT_TRUE(program->Build(*gl.renderer, kVertexShader, kFragmentShader, {&pass}));
    }

    GeometryBuffer* MakeQuad(int positions, int texCoords) {
        // The flags stand for positions, normals, colours, texture coordinates and indices, in
        // that order. 0 puts the group in a GL buffer, 1 leaves it in client memory. Indices are 0
        // here, so this quad has an index buffer whatever the arguments are.
        GeometryBuffer* g = gl.renderer->CreateGeometryBuffer(positions, 0, 0, texCoords, 0);
        // Mask and counts come before Build, which lays out the vertex from the mask and sizes the
        // data from the counts. A group whose mask bit is missing is ignored even if its array is
        // set.
        g->attributeMask = GeometryBuffer::Positions | GeometryBuffer::TexCoords0;
        g->vertexCount = 4;
        g->drawCount = 6;
        // The setters keep the caller's pointer, so the arrays must outlive the buffer; the static
        // ones do. The caller deletes the returned buffer.
        g->SetPositions(Positions);
        g->SetTexCoords(0, Uv);
        g->SetIndices(Indices);
        g->Build();
        return g;
    }

    // Draws g with the program as the driver does, and returns the centre pixel.
    std::vector<uint8_t> DrawAndRead(GeometryBuffer& g) {
        const std::vector<uint8_t> pixels = DrawAndReadAll(g);
        // Row 16, column 16, four bytes per pixel: (16 * 32 + 16) * 4 = byte 2112.
        const size_t centre = (16 * 32 + 16) * 4;
        return {pixels.begin() + static_cast<long>(centre),
                pixels.begin() + static_cast<long>(centre) + 4};
    }

    // The same, every pixel, rows from the top.
    std::vector<uint8_t> DrawAndReadAll(GeometryBuffer& g) {
        // Clearing to 0 makes a pixel that no triangle covers read 0 in all channels.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GpuStateCache::UseProgram(program->program);
        RenderState state;
        // Culling is off because the shapes wind both ways: Indices runs counter-clockwise, while
        // corners 0, 1, 2 taken in array order run clockwise and could be dropped.
        state.SetFlag(RenderState::Culling, false);
        state.Apply();
        GpuStateCache::Flush();
        // Emptied before each draw, so the size a test checks afterwards belongs to this draw
        // alone.
        enabled.clear();
        g.BindAttributes(pass, enabled, *program);
        // Must come between binding and drawing: the draw call reads whichever vertex arrays GL
        // has enabled at that moment.
        GpuStateCache::FlushVertexArrays();
        g.Draw();
        return gl.surface.ReadPixels();
    }

    // The red value at column x, row y (from the top) of a 32 x 32 read-back.
    static uint8_t RedAt(const std::vector<uint8_t>& pixels, int x, int y) {
        // Column 8, row 12 is pixel 12 * 32 + 8 = 392, so its red value is byte 1568.
        return pixels[size_t(y * 32 + x) * 4];
    }

    // Declared first and therefore destroyed last, so program goes away while the test bed is
    // still there.
    GlTestBed gl{32, 32};
    ShaderParameters pass;
    std::unique_ptr<CompiledProgram> program;
    // Locations that the last draw fed from an array. An attribute that got a constant instead is
    // not listed.
    std::vector<int> enabled;
};

TEST_F(GeometryBufferTest, PositionsInTheBufferTexCoordsFromClientMemory) {
    MakeProgram();
    const uint64_t before = GeometryBuffer::MemoryTotal();
    GeometryBuffer* g = MakeQuad(0, 1);
    EXPECT_NE(g->VertexBuffer(), 0u);
    EXPECT_NE(g->IndexBuffer(), 0u);
    // The vertex holds just the position, four floats or 16 bytes. Texture coordinates stay in
    // client memory, so they have no offset and report -1.
    EXPECT_EQ(g->Stride(), 16u);
    EXPECT_EQ(g->PositionOffset(), 0);
    EXPECT_EQ(g->TexCoordOffset(0), -1);
    // Four vertices of 16 bytes and six 2-byte indices: 64 + 12 = 76 bytes. Client arrays do not
    // count.
    EXPECT_EQ(GeometryBuffer::MemoryTotal(), before + 4 * 16 + 6 * 2);

    GLApi::ResetCounts();
    const std::vector<uint8_t> pixel = DrawAndRead(*g);
    EXPECT_EQ(pixel[0], 255);
    // 0.5 * 255 is 127.5, which may be rounded either way, hence the tolerance of 1.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0); // colours: no data, so a constant 0
    EXPECT_EQ(GLApi::Count(GLApi::kDrawElements), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kVertexAttrib4f), 1u);
    // Positions and texture coordinates; the colour attribute got the one constant counted above.
    EXPECT_EQ(enabled.size(), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    delete g;
    EXPECT_EQ(GeometryBuffer::MemoryTotal(), before);
}

TEST_F(GeometryBufferTest, AnAttributeWithoutDataGetsAConstantNotAStalePointer) {
    MakeProgram();
    GeometryBuffer* g = MakeQuad(1, 1); // everything in client memory, no colours
    GLint colorLocation = glGetAttribLocation(program->program, "a_color");
    ASSERT_GE(colorLocation, 0);
    // GL's own default for this value already has blue 0, which would hide a missing reset.
    // Setting it to 1 first means blue reads 0 only if the driver writes its constant.
    glVertexAttrib4f(static_cast<GLuint>(colorLocation), 1, 1, 1, 1);
    const std::vector<uint8_t> pixel = DrawAndRead(*g);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[2], 0);
    for (int location : enabled) EXPECT_NE(location, colorLocation);
    delete g;

    // The mask names texture coordinates, but no array was ever given.
    GeometryBuffer* noUv = gl.renderer->CreateGeometryBuffer(0, 0, 0, 1, 0);
    noUv->attributeMask = GeometryBuffer::Positions | GeometryBuffer::TexCoords0;
    noUv->vertexCount = 4;
    noUv->drawCount = 6;
    noUv->SetPositions(Positions);
    noUv->SetIndices(Indices);
    noUv->Build();
    GLApi::ResetCounts();
    const std::vector<uint8_t> constant = DrawAndRead(*noUv);
    EXPECT_EQ(constant[0], 0);
    EXPECT_EQ(constant[1], 0);
    EXPECT_EQ(GLApi::Count(GLApi::kVertexAttrib4f), 2u); // texture coordinates and colours
    EXPECT_EQ(enabled.size(), 1u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    delete noUv;
}

TEST_F(GeometryBufferTest, AMissingTexCoordSetFallsBackToSetZero) {
    // The program asks for set 3 but the quad has only set 0, so reading 255 and about 128 means
    // set 0 was used.
    MakeProgram(AttribUv0 + 3);
    // Set 0 is found in two different ways: at offset 16 of the vertex buffer, right after the
    // position, or through the client pointer.
    for (int texCoordsClient : {0, 1}) {
        GeometryBuffer* g = MakeQuad(0, texCoordsClient);
        if (!texCoordsClient) {
            EXPECT_EQ(g->TexCoordOffset(0), 16);
        }
        const std::vector<uint8_t> pixel = DrawAndRead(*g);
        EXPECT_EQ(pixel[0], 255) << texCoordsClient;
        EXPECT_NEAR(pixel[1], 128, 1) << texCoordsClient;
        delete g;
    }
}

TEST_F(GeometryBufferTest, InterleavedLayout) {
    static const float normals[16] = {};
    static const uint32_t colors[4] = {};
    // Only the indices stay in client memory; every vertex group named in the mask goes into one
    // interleaved buffer.
    GeometryBuffer* g = gl.renderer->CreateGeometryBuffer(0, 0, 0, 0, 1);
    // Shifting the first bit selects a later set: Tangents0 << 1 is tangent set 1 and TexCoords0
    // << 2 is texture-coordinate set 2. Sets 0 and 1 respectively are left out, to show that gaps
    // take no space.
    g->attributeMask = GeometryBuffer::Positions | GeometryBuffer::Normals |
                       (GeometryBuffer::Tangents0 << 1) | GeometryBuffer::Colors |
                       GeometryBuffer::TexCoords0 | (GeometryBuffer::TexCoords0 << 2);
    g->vertexCount = 4;
    g->SetPositions(Positions);
    g->SetNormals(normals);
    g->SetTangents(normals, 1);
    g->SetTangents(normals, 0); // no mask bit: ignored
    g->SetColors(colors);
    g->SetTexCoords(0, Uv);
    g->SetTexCoords(2, Uv);
    g->SetTexCoords(1, Uv); // no mask bit: ignored
    g->SetIndices(Indices);
    g->Build();
    // Position 16 bytes, normal and tangent 8 each as four shorts, colour 4, and 8 for each of the
    // two coordinate sets, 52 in all. The offsets below are the running sums 16, 24, 32, 36 and
    // 44.
    EXPECT_EQ(g->Stride(), 16u + 8 + 8 + 4 + 8 + 8);
    EXPECT_EQ(g->NormalOffset(), 16);
    EXPECT_EQ(g->TangentOffset(0), -1);
    EXPECT_EQ(g->TangentOffset(1), 24);
    EXPECT_EQ(g->ColorOffset(), 32);
    EXPECT_EQ(g->TexCoordOffset(0), 36);
    EXPECT_EQ(g->TexCoordOffset(1), -1);
    EXPECT_EQ(g->TexCoordOffset(2), 44);
    EXPECT_EQ(g->IndexBuffer(), 0u); // indices stay in client memory
    EXPECT_EQ(g->GetTexCoords(9), nullptr);
    EXPECT_EQ(g->GetTangents(4), nullptr);
    delete g;

    // Components are scaled by 32767 and cut towards zero: 0.5 gives 16383.5 and so 16383. The
    // fourth is written as 0 whatever the input, here 7.
    const float n[4] = {1.0f, -1.0f, 0.5f, 7.0f};
    int16_t packed[4];
    GeometryBuffer::PackNormal(packed, n);
    EXPECT_EQ(packed[0], 32767);
    EXPECT_EQ(packed[1], -32767);
    EXPECT_EQ(packed[2], 16383);
    EXPECT_EQ(packed[3], 0);
    // The limit applies to the scaled value, not to the input: -1 gives -32767, but -2 gives
    // -65534, which is held at the lowest short, -32768.
    const float big[4] = {2.0f, -2.0f, 0.0f, 0.0f};
    GeometryBuffer::PackNormal(packed, big);
    EXPECT_EQ(packed[0], 32767);
    EXPECT_EQ(packed[1], -32768);
}

TEST_F(GeometryBufferTest, InterleavedDataBeyondFourGigabytesBuildsNoVertexBuffer) {
    // 2^28 + 1 vertices of 16 bytes need more than 32 bits of bytes: nothing is assembled, so
    // nothing is read from the (short) position array or written past the assembly buffer.
    const uint64_t before = GeometryBuffer::MemoryTotal();
    GeometryBuffer* g = gl.renderer->CreateGeometryBuffer(0, 1, 1, 1, 0);
    g->attributeMask = GeometryBuffer::Positions;
    // The size is (2^28 + 1) * 16 = 2^32 + 16 bytes. Cut to 32 bits it would be 16, room for a
    // single vertex, so the size must be computed in 64 bits before anything is allocated or
    // copied.
    g->vertexCount = (1u << 28) + 1;
    g->drawCount = 6;
    g->SetPositions(Positions);
    g->SetIndices(Indices);
    GLApi::ResetCounts();
    g->Build();
    EXPECT_EQ(g->VertexBuffer(), 0u);
    // Offset and stride go back to "no data" as well, so later code cannot take the vertex buffer
    // for a filled one. The index buffer does not depend on it and is still built, adding 12 bytes
    // to the total.
    EXPECT_EQ(g->PositionOffset(), -1);
    EXPECT_EQ(g->Stride(), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kBufferData), 1u); // the indices only
    EXPECT_NE(g->IndexBuffer(), 0u);
    EXPECT_EQ(GeometryBuffer::MemoryTotal(), before + 6 * 2);
    delete g;
    EXPECT_EQ(GeometryBuffer::MemoryTotal(), before);
}

TEST_F(GeometryBufferTest, LocksOnlyForClientGroups) {
    GeometryBuffer* inBuffer = gl.renderer->CreateGeometryBuffer(0, 0, 0, 0, 0);
    inBuffer->attributeMask = GeometryBuffer::Positions;
    inBuffer->vertexCount = 3;
    // Positions bound for a GL buffer have no client array to hand out, and a refused lock must
    // not mark the group as changed.
    EXPECT_EQ(inBuffer->LockPositions(), nullptr);
    EXPECT_FALSE(inBuffer->Changed(0));
    delete inBuffer;

    GeometryBuffer* client = gl.renderer->CreateGeometryBuffer(1, 1, 1, 1, 1);
    client->attributeMask = GeometryBuffer::Positions | GeometryBuffer::Normals;
    client->vertexCount = 3;
    // Locking allocates an array owned by the buffer, filled with zeros: 3 vertices of 4 floats
    // make the 12 values checked. It also marks the group as changed until ClearChanged.
    float* p = client->LockPositions();
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(p[i], 0.0f);
    EXPECT_EQ(client->GetPositions(), p);
    EXPECT_TRUE(client->Changed(0));
    EXPECT_EQ(client->LockTangents(0), nullptr); // no mask bit
    client->ClearChanged();
    EXPECT_FALSE(client->Changed(0));
    client->SetPositions(Positions); // frees the own array
    EXPECT_EQ(client->GetPositions(), Positions);
    // The colour flag allows client memory, but the mask has no colours, so there is nothing to
    // lock.
    EXPECT_EQ(client->LockColors(), nullptr);
    delete client;

    GeometryBuffer* other = gl.renderer->CreateGeometryBuffer(2, 0, 0, 0, 0);
    other->attributeMask = GeometryBuffer::Positions;
    other->vertexCount = 3;
    EXPECT_EQ(other->LockPositions(), nullptr); // only flag 1 allocates
    delete other;
}

TEST_F(GeometryBufferTest, DrawModes) {
    GeometryBuffer* g = gl.renderer->CreateGeometryBuffer(1, 1, 1, 1, 1);
    g->attributeMask = GeometryBuffer::Positions;
    g->vertexCount = 5;
    g->drawCount = 5;
    struct Case {
        int primitive, topology;
        uint32_t arrays;
    };
    // Primitive 0 is triangles and 1 is lines; topology 1 is a strip and 2 a list. Topology 3 and
    // primitive 2 match no GL mode, so Draw must issue nothing. Without indices the other cases go
    // through glDrawArrays. Only calls are counted here, so no program or attributes are bound.
    for (const Case& c :
         {Case{1, 1, 1}, Case{0, 1, 1}, Case{1, 2, 1}, Case{0, 3, 0}, Case{2, 2, 0}}) {
        g->primitive = c.primitive;
        g->topology = c.topology;
        GLApi::ResetCounts();
        g->Draw();
        EXPECT_EQ(GLApi::Count(GLApi::kDrawArrays), c.arrays) << c.primitive << c.topology;
        EXPECT_EQ(GLApi::Count(GLApi::kDrawElements), 0u);
    }
    delete g;
}

TEST_F(GeometryBufferTest, DrawModesCoverWhatTheirTopologySays) {
    MakeProgram();
    // Four corners without indices: a list of 4 vertices draws one triangle (or one segment
    // pair), a strip two triangles (or three segments).
    static const float lines[16] = {-0.47f, -0.5f, 0, 1, -0.47f, 0.53f, 0, 1,
                                    0.47f,  0.53f, 0, 1, 0.47f,  -0.5f, 0, 1};
    GeometryBuffer* g = gl.renderer->CreateGeometryBuffer(1, 1, 1, 1, 1);
    g->attributeMask = GeometryBuffer::Positions | GeometryBuffer::TexCoords0;
    g->vertexCount = 4;
    g->drawCount = 4;
    g->SetTexCoords(0, Uv);
    g->Build();

    // Looks for any red in a box, bounds included, since the exact pixels a line covers may differ
    // by one between GL implementations.
    auto lit = [](const std::vector<uint8_t>& pixels, int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (RedAt(pixels, x, y) != 0) return true;
            }
        }
        return false;
    };
    struct Case {
        int primitive, topology;
        const float* positions;
        bool strip;
    };
    for (const Case& c : {Case{0, 2, Positions, false}, Case{0, 1, Positions, true},
                          Case{1, 2, lines, false}, Case{1, 1, lines, true}}) {
        g->primitive = c.primitive;
        g->topology = c.topology;
        // No new Build is needed: positions stay in client memory, and the pointer is read when
        // the attributes are bound.
        g->SetPositions(c.positions);
        const std::vector<uint8_t> pixels = DrawAndReadAll(*g);
        if (c.primitive == GeometryBuffer::Triangles) {
            // Corners 0, 1, 2 cover the half above the rising diagonal (y > x), and 1, 2, 3 the
            // half above the falling one (x + y > 0). Pixel (8, 12) lies near (-0.47, 0.22), in
            // the first; (24, 20) near (0.53, -0.28), only in the second; (8, 28) near (-0.47,
            // -0.78), in neither.
            EXPECT_EQ(RedAt(pixels, 8, 12), 255) << c.topology;                // 0, 1, 2
            EXPECT_EQ(RedAt(pixels, 24, 20), c.strip ? 255 : 0) << c.topology; // 1, 2, 3 only
            EXPECT_EQ(RedAt(pixels, 8, 28), 0) << c.topology;                  // neither
        } else {
            EXPECT_TRUE(lit(pixels, 6, 10, 14, 18)) << c.topology;       // segment 0-1
            // A list joins 0-1 and 2-3 and skips this one, so the top edge is lit only for the
            // strip.
            EXPECT_EQ(lit(pixels, 12, 20, 5, 9), c.strip) << c.topology; // segment 1-2
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    delete g;
}

TEST_F(GeometryBufferTest, NormalsAndColoursReachTheShaderFromEitherStore) {
    static const char* kVertex = "attribute vec4 a_position;\n"
                                 "attribute vec4 a_normal;\n"
                                 "attribute vec4 a_color;\n"
                                 "varying vec4 v_normal;\n"
                                 "varying vec4 v_color;\n"
                                 "void main() {\n"
                                 "    v_normal = a_normal;\n"
                                 "    v_color = a_color;\n"
                                 "    gl_Position = vec4(a_position.xy, 0.0, 1.0);\n"
                                 "}\n";
    // Negative output is clamped to 0, so y is negated to make the normal's -1 visible as 255.
    static const char* kShowNormal =
        "precision mediump float;\n"
        "varying vec4 v_normal;\n"
        "varying vec4 v_color;\n"
        "void main() { gl_FragColor = vec4(v_normal.x, -v_normal.y, v_normal.z, 1.0); }\n";
    static const char* kShowColor = "precision mediump float;\n"
                                    "varying vec4 v_normal;\n"
                                    "varying vec4 v_color;\n"
                                    "void main() { gl_FragColor = vec4(v_color.rgb, 1.0); }\n";
    pass = ShaderParameters();
    pass.AddAttribute(PooledString("a_position"), {false, 0, AttribPositions});
    pass.AddAttribute(PooledString("a_normal"), {false, 0, AttribNormals});
    pass.AddAttribute(PooledString("a_color"), {false, 0, AttribColors});
    // Uses EXPECT because a fatal assertion returns without a value and cannot stand in a lambda
    // that returns one.
    auto build = [&](const char* fragment) {
        auto built = std::make_unique<CompiledProgram>();
        EXPECT_TRUE(built->Build(*gl.renderer, kVertex, fragment, {&pass}));
        return built;
    };
    std::unique_ptr<CompiledProgram> showNormal = build(kShowNormal);
    std::unique_ptr<CompiledProgram> showColor = build(kShowColor);
    auto drawWith = [&](std::unique_ptr<CompiledProgram>& shown, GeometryBuffer& g) {
        // DrawAndRead uses the fixture's program, so the wanted one is swapped in for the draw and
        // swapped back, leaving each pointer with its owner.
        std::swap(program, shown);
        std::vector<uint8_t> pixel = DrawAndRead(g);
        std::swap(program, shown);
        return pixel;
    };

    // Packed into the vertex buffer as normalised shorts, or given as floats from client memory.
    static const float normals[16] = {1, -1, 0.5f, 0, 1, -1, 0.5f, 0,
                                      1, -1, 0.5f, 0, 1, -1, 0.5f, 0};
    // Bytes red 16, green 32, blue 64, alpha 128 in memory order.
    static const uint32_t colors[4] = {0x80402010u, 0x80402010u, 0x80402010u, 0x80402010u};
    // All four mixes of stores must give the same pixels. Normals change format between them,
    // shorts in the buffer and floats in client memory, so a wrong type or a missing normalise
    // flag would show in one mix only.
    for (int normalsClient : {0, 1}) {
        for (int colorsClient : {0, 1}) {
            GeometryBuffer* g =
                gl.renderer->CreateGeometryBuffer(0, normalsClient, colorsClient, 1, 0);
            g->attributeMask =
                GeometryBuffer::Positions | GeometryBuffer::Normals | GeometryBuffer::Colors;
            g->vertexCount = 4;
            g->drawCount = 6;
            g->SetPositions(Positions);
            g->SetNormals(normals);
            g->SetColors(colors);
            g->SetIndices(Indices);
            g->Build();

            std::vector<uint8_t> pixel = drawWith(showNormal, *g);
            EXPECT_EQ(pixel[0], 255) << normalsClient << colorsClient;
            EXPECT_EQ(pixel[1], 255) << normalsClient << colorsClient;
            EXPECT_NEAR(pixel[2], 128, 1) << normalsClient << colorsClient;
            pixel = drawWith(showColor, *g);
            EXPECT_NEAR(pixel[0], 16, 1) << normalsClient << colorsClient;
            EXPECT_NEAR(pixel[1], 32, 1) << normalsClient << colorsClient;
            EXPECT_NEAR(pixel[2], 64, 1) << normalsClient << colorsClient;
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            delete g;
        }
    }
}

TEST_F(GeometryBufferTest, ASharingBufferLeavesTheSourceObjects) {
    MakeProgram();
    GeometryBuffer* shared = MakeQuad(0, 1);
    GeometryBuffer* user = gl.renderer->CreateGeometryBuffer(1, 1, 1, 1, 1);
    // Replaces the client flags given at creation with the source's and takes over its draw count,
    // so the user reads positions and indices from the source's GL buffers.
    user->ShareFrom(shared);
    EXPECT_EQ(user->positionsClient, 0);
    EXPECT_EQ(user->indicesClient, 0);
    EXPECT_EQ(user->drawCount, 6u);
    // The source keeps its texture coordinates in client memory, so they are not in the shared
    // vertex buffer; the user supplies its own pointer.
    user->SetTexCoords(0, Uv);
    user->Build();
    EXPECT_EQ(user->VertexBuffer(), shared->VertexBuffer());
    EXPECT_EQ(user->GetIndices(), Indices);
    // The mark is passed on to the source, whose GL objects are the ones being drawn. Without
    // that, the source could be freed while a sharing buffer still needs it.
    user->MarkInUse(true);
    EXPECT_TRUE(shared->IsInUse());
    user->MarkInUse(false);
    EXPECT_FALSE(shared->IsInUse());
    delete user;
    EXPECT_TRUE(glIsBuffer(shared->VertexBuffer()));
    EXPECT_TRUE(glIsBuffer(shared->IndexBuffer()));
    EXPECT_EQ(DrawAndRead(*shared)[0], 255);
    delete shared;
}

// A sharing buffer with fewer texture-coordinate sets than its source reads a set it lacks
// from set 0, not from the source's copy of that set.
TEST_F(GeometryBufferTest, ASharingBufferUsesOnlyTheTexCoordSetsItHas) {
    // All zero, so red tells the sets apart: 0 means set 2 was read and 255 means set 0.
    static const float kOtherUv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    MakeProgram(AttribUv0 + 2);
    GeometryBuffer* source = new GeometryBuffer(4, 0, 0, 0, 0, 0);
    source->attributeMask =
        GeometryBuffer::Positions | GeometryBuffer::TexCoords0 | (GeometryBuffer::TexCoords0 << 2);
    source->vertexCount = 4;
    source->drawCount = 6;
    source->SetPositions(Positions);
    source->SetTexCoords(0, Uv);
    source->SetTexCoords(2, kOtherUv);
    source->SetIndices(Indices);
    source->Build();
    EXPECT_EQ(DrawAndRead(*source)[0], 0); // set 2 itself

    // The first argument is the number of texture-coordinate sets: one here, four in the source.
    GeometryBuffer* user = new GeometryBuffer(1, 1, 1, 1, 1, 1);
    user->ShareFrom(source);
    user->Build();
    // The offset follows the source's layout: position at 0, set 0 at 16, set 2 at 24. The shared
    // buffer does contain set 2, but the user must not reach for it.
    EXPECT_EQ(user->TexCoordOffset(0), 16);
    EXPECT_EQ(DrawAndRead(*user)[0], 255); // set 0 in place of the missing set 2
    delete user;
    delete source;
}

TEST_F(GeometryBufferTest, ABufferThatTurnsToSharingFreesTheObjectsItBuilt) {
    const uint64_t before = GeometryBuffer::MemoryTotal();
    GeometryBuffer* shared = MakeQuad(0, 1);
    const uint64_t oneQuad = GeometryBuffer::MemoryTotal() - before;
    // The buffer's own objects have two ways to go: Build releases them when it adopts the
    // source's, or, without a Build, the destructor does. Neither may touch the source's.
    for (bool rebuild : {true, false}) {
        GeometryBuffer* g = MakeQuad(0, 1);
        // Names are saved now, since after Build the getters return the source's names and after
        // delete there is no object to ask.
        const GLuint ownVertices = g->VertexBuffer();
        const GLuint ownIndices = g->IndexBuffer();
        g->ShareFrom(shared);
        if (rebuild) {
            g->Build();
            EXPECT_EQ(g->VertexBuffer(), shared->VertexBuffer());
            // Only the source's bytes remain counted; a sharing buffer adds none of its own.
            EXPECT_EQ(GeometryBuffer::MemoryTotal(), before + oneQuad);
            EXPECT_FALSE(glIsBuffer(ownVertices));
            EXPECT_FALSE(glIsBuffer(ownIndices));
        }
        delete g;
        EXPECT_FALSE(glIsBuffer(ownVertices)) << rebuild;
        EXPECT_FALSE(glIsBuffer(ownIndices)) << rebuild;
        EXPECT_TRUE(glIsBuffer(shared->VertexBuffer())) << rebuild;
        EXPECT_TRUE(glIsBuffer(shared->IndexBuffer())) << rebuild;
        EXPECT_EQ(GeometryBuffer::MemoryTotal(), before + oneQuad) << rebuild;
    }
    // Leaving the source and building its own data never deletes the source's objects.
    GeometryBuffer* g = MakeQuad(0, 1);
    g->ShareFrom(shared);
    g->Build();
    // At this point g still holds the source's names from the last Build. The next Build has to
    // forget them without deleting them, as they were never its own.
    g->ShareFrom(nullptr);
    g->Build();
    EXPECT_NE(g->VertexBuffer(), shared->VertexBuffer());
    EXPECT_TRUE(glIsBuffer(shared->VertexBuffer()));
    EXPECT_TRUE(glIsBuffer(shared->IndexBuffer()));
    delete g;
    delete shared;
    EXPECT_EQ(GeometryBuffer::MemoryTotal(), before);
}

TEST_F(GeometryBufferTest, ReleasedBuffersWaitUntilNoItemUsesThem) {
    GeometryBuffer* g = gl.renderer->CreateGeometryBuffer(1, 1, 1, 1, 1);
    g->MarkInUse(true);
    // Ownership passes to the renderer here, so the test does not delete g. A null argument is
    // ignored and leaves the pending count at 1.
    gl.renderer->ReleaseGeometryBuffer(g);
    gl.renderer->ReleaseGeometryBuffer(nullptr);
    ASSERT_TRUE(gl.renderer->BeginFrame());
    ASSERT_TRUE(gl.renderer->EndFrame());
    EXPECT_EQ(gl.renderer->PendingGeometryCount(), 1u);
    // Once the mark is gone the next frame destroys the buffer, so g must not be used after it.
    g->MarkInUse(false);
    ASSERT_TRUE(gl.renderer->BeginFrame());
    ASSERT_TRUE(gl.renderer->EndFrame());
    EXPECT_EQ(gl.renderer->PendingGeometryCount(), 0u);
}

TEST_F(GeometryBufferTest, AfterALostContextARebuiltBufferDrawsAgain) {
    MakeProgram();
    GeometryBuffer* g = MakeQuad(0, 1);
    GeometryBuffer* old = MakeQuad(0, 1);
    ASSERT_EQ(DrawAndRead(*g)[0], 255);

    gl.renderer->ReleaseGpuResources();
    program.reset(); // its objects went with the context; forget them unused
    ASSERT_TRUE(gl.surface.RecreateContext());
    gl.renderer->RestoreGpuResources();
    EXPECT_NE(gl.renderer->QuadGeometry()->VertexBuffer(), 0u);
    EXPECT_TRUE(glIsBuffer(gl.renderer->QuadGeometry()->VertexBuffer()));

    // A buffer made in the new context may get the old names; destroying an old-context
    // buffer must not delete it.
    GeometryBuffer* fresh = MakeQuad(0, 1);
    // Two fresh buffers take four names, which makes it likelier that the names held by g and old
    // are in use again.
    GeometryBuffer* fresh2 = MakeQuad(0, 1);
    const GLuint names[4] = {fresh->VertexBuffer(), fresh->IndexBuffer(), fresh2->VertexBuffer(),
                             fresh2->IndexBuffer()};
    GLApi::ResetCounts();
    delete old;
    // The old buffer must see that its names belong to a context that is gone and skip
    // glDeleteBuffers, or it could delete a fresh buffer with the same number.
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteBuffers), 0u);
    for (GLuint name : names) EXPECT_TRUE(glIsBuffer(name)) << name;
    delete fresh2;

    // Rebuilding must likewise drop the stale names without deleting them. The program is built
    // again below, as it was lost with the context too.
    g->Build(); // rebuilt by its owner
    EXPECT_TRUE(glIsBuffer(fresh->VertexBuffer()));
    MakeProgram();
    EXPECT_EQ(DrawAndRead(*g)[0], 255);
    EXPECT_EQ(DrawAndRead(*fresh)[0], 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    delete g;
    EXPECT_TRUE(glIsBuffer(fresh->VertexBuffer()));
    delete fresh;
}

TEST_F(GeometryBufferTest, TheDriverQuadDrawsTheWholeSurface) {
    MakeProgram();
    GeometryBuffer* quad = gl.renderer->QuadGeometry();
    ASSERT_NE(quad, nullptr);
    // 16 bytes hold the four position floats and nothing more, so the quad's texture coordinates
    // come from client memory.
    EXPECT_EQ(quad->Stride(), 16u);
    const std::vector<uint8_t> pixel = DrawAndRead(*quad);
    // The centre pixel's midpoint is half a pixel off the middle: 16.5 / 32 * 255 is about 131, or
    // about 124 if the axis runs the other way. The tolerance of 6 covers both.
    EXPECT_NEAR(pixel[0], 128, 6); // texture coordinates 0..1 across the quad
    EXPECT_NEAR(pixel[1], 128, 6);
}
