/*
 * Collects debug lines and triangles in byte arrays and draws them through one shared geometry
 * buffer and render item. The shape methods break down into AddLine or AppendTriangles, which make
 * room first, flushing if the batch is full, and then append vertices, colours and 16-bit indices.
 * Flush sets up the renderer objects on first need, sends triangles and lines as separate batches
 * and empties both. Within a batch the arrays must grow in step, because the counts used for
 * indices and draws come from their sizes.
 */
#include "render/driver/DebugDrawer.h"

#include "engine/core/System.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderItem.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/Renderer.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Colours are ARGB here as in the callers' vertices; the append methods exchange red and blue, so
// this red is stored as 0xFF0000FF.
constexpr uint32_t AxisXColor = 0xFFFF0000u;
constexpr uint32_t AxisYColor = 0xFF00FF00u;
constexpr uint32_t AxisZColor = 0xFF0000FFu;
// Positions, colours and texture coordinates stay in client memory, indices too (no group is
// packed, so no index buffer is made): the batches change every flush.
constexpr int ClientPositions = 1, ClientNormals = 1, ClientColors = 1, ClientTexCoords = 1,
              ClientIndices = 0;
constexpr uint32_t DrawerAttributes =
    GeometryBufferBase::Positions | GeometryBufferBase::Colors | GeometryBufferBase::TexCoords0;

// Appends count bytes to the buffer and answers where they go (null when it cannot grow).
uint8_t* Grow(ByteBuffer& buffer, uint32_t count) {
    // The old size is the offset of the new bytes. The answer points into the buffer's storage, so
    // use it before growing that same buffer again.
    const uint32_t used = buffer.Size();
    buffer.Resize(used + count, false);
    return buffer.Size() == used + count ? buffer.Data() + used : nullptr;
}

// Leaves u and v as DebugVertex initialises them; callers that need texture coordinates set them
// afterwards, as AddRect does.
DebugVertex At(const Vec3& p, uint32_t color) {
    DebugVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.color = color;
    return v;
}

DebugVertex At2D(float x, float y, uint32_t color) {
    return At(Vec3{x, y, 0.0f}, color);
}

// The common point of three planes, or the origin when they do not meet in one.
Vec3 Corner(const Plane& a, const Plane& b, const Plane& c) {
    Vec3 out{};
    if (!PlaneIntersect3(a, b, c, out)) out = Vec3{};
    return out;
}

} // namespace

DebugDrawer::~DebugDrawer() {
    ClearLines();
    ClearTriangles();
    if (geometryBuffer) {
        // It holds pointers into the batches: they go first.
        ClearGeometryArrays();
        // Asks the System again instead of using the stored renderer pointer, which is not owned
        // and says nothing about whether the renderer still exists.
        if (System* system = System::GetInstance(); system && system->GetRenderer()) {
            RenderReleaseGeometryBuffer(geometryBuffer);
        } else {
            delete geometryBuffer; // client-side only: no GL object to outlive its context
        }
    }
    delete renderItem;
}

// Can run again after a partial failure: initialized turns true only at the end, so the next Flush
// retries. A geometry buffer that was already made is kept, while the render item is replaced.
void DebugDrawer::Init() {
    System* system = System::GetInstance();
    renderer = system ? system->GetRenderer() : nullptr;
    if (!renderer) return;

    material.SetTechniqueByName(PooledString(TechniqueName));
    material.id = NoMaterialId;
    if (material.GetPassCount() > 0) {
        RenderStateBase* state = material.GetRenderState(0);
        // With culling off, flat shapes show from both sides whichever way their vertices wind.
        state->SetFlag(RenderStateBase::Culling, false);
        state->SetFlag(RenderStateBase::Blending, true);
        state->SetFlag(RenderStateBase::DepthTest, true);
        state->SetFlag(RenderStateBase::DepthWrite, true);
        state->key = -1;
        // "material.textureCount" counts bindings, set or not: without one the technique draws
        // the vertex colours alone instead of sampling an unbound texture (black).
        material.passSamplers[0].clear();
    }

    if (!geometryBuffer) {
        geometryBuffer = RenderCreateGeometryBuffer(ClientPositions, ClientNormals, ClientColors,
                                                    ClientTexCoords, ClientIndices);
        if (!geometryBuffer) return;
        geometryBuffer->attributeMask = DrawerAttributes;
        geometryBuffer->Build();
    }

    delete renderItem;
    renderItem = RenderCreateItem();
    if (!renderItem) return;
    renderItem->SetGeometry(geometryBuffer);
    renderItem->SetTransform(nullptr);
    renderItem->SetMaterial(&material);
    renderItem->Register();
    initialized = true;
}

void DebugDrawer::SetMaterial(const Material& source) {
    // Pending geometry belongs to the old material, so it is drawn first. The flush also runs Init
    // when needed, whose technique set-up would otherwise replace the copied material at the next
    // flush.
    Flush();
    material.CopyFrom(source);
}

void DebugDrawer::Flush() {
    // Set-up waits for the first flush, so shapes can be added before a renderer exists. Each
    // flush tries again until it succeeds.
    if (!initialized) Init();
    if (initialized) {
        if (TriangleIndexCount() > 0) {
            DrawBatch(GeometryBufferBase::Triangles, TriangleIndexCount(), triPositions, &triUVs,
                      triIndices, triColors);
        }
        // Lines carry no texture coordinates: the shader reads a constant instead.
        if (LineIndexCount() > 0) {
            DrawBatch(GeometryBufferBase::Lines, LineIndexCount(), linePositions, nullptr,
                      lineIndices, lineColors);
        }
    }
    // Outside the test on purpose: the batches are emptied even when nothing could be drawn, which
    // keeps them bounded without a renderer.
    ClearTriangles();
    ClearLines();
}

// Expects a completed Init. Every array pointer is set anew on each call, since the triangle and
// line batches take turns in the same geometry buffer.
void DebugDrawer::DrawBatch(int32_t primitive, uint32_t indexCount, const ByteBuffer& positions,
                            const ByteBuffer* uvs, const ByteBuffer& indices,
                            const ByteBuffer& colors) {
    GeometryBuffer& g = *geometryBuffer;
    g.topology = GeometryBufferBase::List;
    g.drawCount = indexCount;
    // Counted from the positions, 16 bytes a vertex, while drawCount is the number of indices; a
    // lone quad has 4 vertices and 6 indices.
    g.vertexCount = positions.Size() / PositionBytes;
    g.SetPositions(reinterpret_cast<const float*>(positions.Data()));
    g.SetTexCoords(0, uvs ? reinterpret_cast<const float*>(uvs->Data()) : nullptr);
    g.SetIndices(reinterpret_cast<const uint16_t*>(indices.Data()));
    g.SetColors(reinterpret_cast<const uint32_t*>(colors.Data()));
    g.primitive = primitive;
    g.ClearChanged();
    renderItem->SetTransform(nullptr);
    renderItem->SetMaterial(&material);
    renderer->Submit(renderItem);
    // The queue is flushed right here because the submitted item refers to the batch arrays in
    // client memory, which Flush empties as soon as both batches are through.
    renderer->FlushQueue();
    ClearGeometryArrays();
}

// Needs a geometry buffer; both callers reach it only when there is one.
void DebugDrawer::ClearGeometryArrays() {
    geometryBuffer->SetPositions(nullptr);
    geometryBuffer->SetTexCoords(0, nullptr);
    geometryBuffer->SetIndices(nullptr);
    geometryBuffer->SetColors(nullptr);
}

// The three arrays are emptied together, so the next line vertex starts again at index 0 with its
// colour at the same place.
void DebugDrawer::ClearLines() {
    linePositions.Resize(0, false);
    lineIndices.Resize(0, false);
    lineColors.Resize(0, false);
}

void DebugDrawer::ClearTriangles() {
    triPositions.Resize(0, false);
    triUVs.Resize(0, false);
    triIndices.Resize(0, false);
    triColors.Resize(0, false);
}

void DebugDrawer::MakeLineRoom(uint32_t vertices) {
    // For a line, 4996 vertices still leave room and 4998 flush, so a batch holds up to 2499
    // lines. The subtraction is unsigned and relies on vertices being no larger than
    // MaxBatchVertices. Flush empties the triangle batch too.
    if (LineVertexCount() > MaxBatchVertices - vertices) Flush();
}

void DebugDrawer::MakeTriangleRoom(uint32_t vertices) {
    // Both counts are tested because quads add indices faster than vertices: after 833 quads there
    // are 3332 vertices but 4998 indices, and 4998 > 4999 - 4 makes the next quad flush.
    if (TriangleVertexCount() > MaxBatchVertices - vertices ||
        TriangleIndexCount() > MaxBatchVertices - vertices) {
        Flush();
    }
}

void DebugDrawer::AppendLineVertex(float x, float y, float z, uint32_t argb) {
    // Read before the positions grow, so it is the new vertex's own number. Lines share no
    // vertices: the indices simply run 0, 1, 2 and so on, and each pair is one line.
    const uint32_t base = LineVertexCount();
    uint8_t* p = Grow(linePositions, PositionBytes);
    uint8_t* i = Grow(lineIndices, IndexBytes);
    uint8_t* c = Grow(lineColors, ColorBytes);
    if (!p || !i || !c) return;
    // The fourth float only fills the 16-byte stride that the vertex count is divided by.
    const float xyzw[4] = {x, y, z, 0.0f};
    std::memcpy(p, xyzw, PositionBytes);
    const uint16_t index = static_cast<uint16_t>(base);
    std::memcpy(i, &index, IndexBytes);
    const uint32_t stored = SwapRedBlue(argb);
    std::memcpy(c, &stored, ColorBytes);
}

// Adds no index, unlike AppendLineVertex; AppendTriangles writes the indices once all vertices of
// the primitive are in.
void DebugDrawer::AppendTriangleVertex(const DebugVertex& v) {
    uint8_t* p = Grow(triPositions, PositionBytes);
    uint8_t* t = Grow(triUVs, UvBytes);
    uint8_t* c = Grow(triColors, ColorBytes);
    if (!p || !t || !c) return;
    const float xyzw[4] = {v.x, v.y, v.z, 0.0f};
    std::memcpy(p, xyzw, PositionBytes);
    const float uv[2] = {v.u, v.v};
    std::memcpy(t, uv, UvBytes);
    const uint32_t stored = SwapRedBlue(v.color);
    std::memcpy(c, &stored, ColorBytes);
}

void DebugDrawer::AppendTriangleIndices(uint32_t base, const uint16_t* offsets, uint32_t count) {
    uint8_t* out = Grow(triIndices, count * IndexBytes);
    if (!out) return;
    for (uint32_t k = 0; k < count; ++k) {
        // Offsets count from the primitive's first vertex: with base 6, a quad's 0, 1, 2, 0, 2, 3
        // become 6, 7, 8, 6, 8, 9. The batch limit keeps the sum well within 16 bits.
        const uint16_t index = static_cast<uint16_t>(base + offsets[k]);
        std::memcpy(out + k * IndexBytes, &index, IndexBytes);
    }
}

// Lines.

void DebugDrawer::AddLine(const DebugVertex& from, const DebugVertex& to) {
    // Room for both ends is made at once, so a flush cannot fall between them and split the line
    // over two batches.
    MakeLineRoom(2);
    AppendLineVertex(from.x, from.y, from.z, from.color);
    AppendLineVertex(to.x, to.y, to.z, to.color);
}

void DebugDrawer::AddLine(const Vec3& from, const Vec3& to, uint32_t color) {
    AddLine(from, to, color, color);
}

void DebugDrawer::AddLine(const Vec3& from, const Vec3& to, uint32_t fromColor, uint32_t toColor) {
    AddLine(At(from, fromColor), At(to, toColor));
}

void DebugDrawer::AddLine2D(float x0, float y0, float x1, float y1, uint32_t color) {
    AddLine2D(x0, y0, x1, y1, color, color);
}

void DebugDrawer::AddLine2D(float x0, float y0, float x1, float y1, uint32_t fromColor,
                            uint32_t toColor) {
    AddLine(At2D(x0, y0, fromColor), At2D(x1, y1, toColor));
}

void DebugDrawer::AddTriangleOutline(const DebugVertex& v0, const DebugVertex& v1,
                                     const DebugVertex& v2) {
    AddLine(v0, v1);
    AddLine(v1, v2);
    AddLine(v2, v0);
}

void DebugDrawer::AddTriangleOutline(const Vec3& p0, const Vec3& p1, const Vec3& p2,
                                     uint32_t color) {
    AddTriangleOutline(At(p0, color), At(p1, color), At(p2, color));
}

void DebugDrawer::AddTriangleOutline2D(float x0, float y0, float x1, float y1, float x2, float y2,
                                       uint32_t color) {
    AddTriangleOutline(At2D(x0, y0, color), At2D(x1, y1, color), At2D(x2, y2, color));
}

void DebugDrawer::AddQuadOutline(const DebugVertex& v0, const DebugVertex& v1,
                                 const DebugVertex& v2, const DebugVertex& v3) {
    AddLine(v0, v1);
    AddLine(v1, v2);
    AddLine(v2, v3);
    AddLine(v3, v0);
}

void DebugDrawer::AddPolygonOutline(int count, const DebugVertex* vertices) {
    if (count < 2 || !vertices) return;
    // Joins neighbours, and the line after the loop closes the shape. Two vertices therefore give
    // the same line twice, there and back.
    for (int i = 0; i + 1 < count; ++i) AddLine(vertices[i], vertices[i + 1]);
    AddLine(vertices[count - 1], vertices[0]);
}

void DebugDrawer::AddRectOutline(float x0, float y0, float x1, float y1, uint32_t color) {
    AddLine2D(x0, y0, x1, y0, color);
    AddLine2D(x0, y0, x0, y1, color);
    AddLine2D(x1, y1, x0, y1, color);
    AddLine2D(x1, y1, x1, y0, color);
}

// Point 0 lies at centre + (0, radius) and the angle turns towards +x: with count 4, point 1 is at
// centre + (radius, 0). Colour and z come from the centre, and count must not be zero.
DebugVertex DebugDrawer::CirclePoint(const DebugVertex& centre, float radius, int i, int count) {
    const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / float(count);
    DebugVertex p = centre;
    p.x = centre.x + radius * std::sin(angle);
    p.y = centre.y + radius * std::cos(angle);
    p.u = p.v = 0.0f;
    return p;
}

// Differs from CirclePoint in the sign of y: angle 0 is at centre + (0, -radius), and a quarter
// turn is at centre + (radius, 0). The angle is in radians.
DebugVertex DebugDrawer::ArcPoint(const DebugVertex& centre, float radius, float angle) {
    DebugVertex p = centre;
    p.x = centre.x + radius * std::sin(angle);
    p.y = centre.y - radius * std::cos(angle);
    p.u = p.v = 0.0f;
    return p;
}

void DebugDrawer::AddCircle(const DebugVertex& centre, float radius, int count) {
    if (count < 2) return;
    DebugVertex previous = CirclePoint(centre, radius, 0, count);
    const DebugVertex first = previous;
    for (int i = 1; i < count; ++i) {
        const DebugVertex next = CirclePoint(centre, radius, i, count);
        AddLine(previous, next);
        previous = next;
    }
    // Closes the circle with the stored first point. A count of 4 draws three lines in the loop
    // and the fourth here.
    AddLine(previous, first);
}

void DebugDrawer::AddAxes(const Matrix4& matrix) {
    // The rows are not normalised, so the lines show the matrix's scale: a row of length 2 draws
    // an axis 2 units long.
    const float* m = matrix.m;
    const Vec3 origin{m[12], m[13], m[14]};
    AddLine(origin, Vec3{m[12] + m[0], m[13] + m[1], m[14] + m[2]}, AxisXColor);
    AddLine(origin, Vec3{m[12] + m[4], m[13] + m[5], m[14] + m[6]}, AxisYColor);
    AddLine(origin, Vec3{m[12] + m[8], m[13] + m[9], m[14] + m[10]}, AxisZColor);
}

void DebugDrawer::AddAxes(const Quat& q, const Vec3& p) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // The three vectors are the rows of the rotation matrix worked out from the quaternion. They
    // have length 1 only for a unit quaternion; the identity (0, 0, 0, 1) gives plain x, y and z.
    const Vec3 axisX{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * z * w, 2 * x * z + 2 * y * w};
    const Vec3 axisY{2 * x * y + 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * x * w};
    const Vec3 axisZ{2 * x * z - 2 * y * w, 2 * y * z + 2 * x * w, 1 - 2 * x * x - 2 * y * y};
    AddLine(p, Vec3{p.x + axisX.x, p.y + axisX.y, p.z + axisX.z}, AxisXColor);
    AddLine(p, Vec3{p.x + axisY.x, p.y + axisY.y, p.z + axisY.z}, AxisYColor);
    AddLine(p, Vec3{p.x + axisZ.x, p.y + axisZ.y, p.z + axisZ.z}, AxisZColor);
}

void DebugDrawer::AddBox(const Vec3& min, const Vec3& max, uint32_t color) {
    // Corner k has max x when bit 0 is set, max y for bit 1, max z for bit 2.
    auto corner = [&](int k) {
        return Vec3{(k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y, (k & 4) ? max.z : min.z};
    };
    // The two corners of an edge differ in exactly one bit, that is, along one axis. Corner 5 is
    // binary 101, so max x, min y, max z, and its edges lead to 4, 7 and 1.
    static constexpr int Edges[12][2] = {{0, 2}, {0, 1}, {1, 3}, {2, 3}, {4, 5}, {4, 6},
                                         {6, 7}, {5, 7}, {2, 6}, {3, 7}, {1, 5}, {0, 4}};
    for (const auto& e : Edges) AddLine(corner(e[0]), corner(e[1]), color);
}

void DebugDrawer::AddFrustum(const Vec3& apex, const std::array<Plane, 6>& p, uint32_t color) {
    // Point 0 the apex, 1..4 the near corners A1..A4 (plane 1), 5..8 the far corners B1..B4
    // (plane 0), each where its side planes meet.
    const Vec3 points[9] = {apex,
                            Corner(p[1], p[5], p[2]),
                            Corner(p[1], p[4], p[2]),
                            Corner(p[1], p[5], p[3]),
                            Corner(p[1], p[4], p[3]),
                            Corner(p[0], p[5], p[2]),
                            Corner(p[0], p[4], p[2]),
                            Corner(p[0], p[5], p[3]),
                            Corner(p[0], p[4], p[3])};
    // First four lines from the apex, then the near and far outlines, then the four edges joining
    // them. The outlines run 1, 2, 4, 3 because corners 1 and 4 share no side plane; going 1, 2,
    // 3, 4 would draw diagonals.
    static constexpr int Edges[16][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 4},
                                         {4, 3}, {3, 1}, {5, 6}, {6, 8}, {8, 7}, {7, 5},
                                         {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    for (const auto& e : Edges) AddLine(points[e[0]], points[e[1]], color);
}

// Triangles.

void DebugDrawer::AppendTriangles(const DebugVertex* vertices, uint32_t count,
                                  const uint16_t* order, uint32_t indexCount) {
    // Must come before base is read: a flush here empties the batch, and the primitive's indices
    // then have to start from 0.
    MakeTriangleRoom(count);
    const uint32_t base = TriangleVertexCount();
    for (uint32_t k = 0; k < count; ++k) AppendTriangleVertex(vertices[k]);
    AppendTriangleIndices(base, order, indexCount);
}

void DebugDrawer::AddTriangle(const DebugVertex& v0, const DebugVertex& v1, const DebugVertex& v2) {
    // Vertices are stored as given, but the index order 0, 2, 1 reverses their winding.
    static constexpr uint16_t Order[3] = {0, 2, 1};
    const DebugVertex vertices[3] = {v0, v1, v2};
    AppendTriangles(vertices, 3, Order, 3);
}

void DebugDrawer::AddQuad(const DebugVertex& v0, const DebugVertex& v1, const DebugVertex& v2,
                          const DebugVertex& v3) {
    // Two triangles split along the diagonal from v0 to v2, sharing those two vertices, so the
    // corners must be given in order around the quad.
    static constexpr uint16_t Order[6] = {0, 1, 2, 0, 2, 3};
    const DebugVertex vertices[4] = {v0, v1, v2, v3};
    AppendTriangles(vertices, 4, Order, 6);
}

void DebugDrawer::AddRect(float x0, float y0, float x1, float y1, uint32_t color) {
    DebugVertex v[4] = {At2D(x0, y0, color), At2D(x1, y0, color), At2D(x1, y1, color),
                        At2D(x0, y1, color)};
    // Texture coordinates follow the corners: u is 1 along the x1 side and v is 1 along the y1
    // side, so a texture spans the rectangle once.
    v[1].u = v[2].u = 1.0f;
    v[2].v = v[3].v = 1.0f;
    AddQuad(v[0], v[1], v[2], v[3]);
}

void DebugDrawer::AddPolygon(int count, const DebugVertex* vertices) {
    if (!vertices) return;
    // Five vertices give the triangles 0 1 2, 0 2 3 and 0 3 4; fewer than three give nothing.
    // Fanning from one corner fills convex outlines properly, while a concave one can be covered
    // outside its edge.
    for (int i = 2; i < count; ++i) AddTriangle(vertices[0], vertices[i - 1], vertices[i]);
}

void DebugDrawer::AddDisc(const DebugVertex& centre, float radius, int count) {
    if (count < 2) return;
    DebugVertex middle = centre;
    middle.u = middle.v = 0.0f;
    const DebugVertex first = CirclePoint(centre, radius, 0, count);
    DebugVertex previous = first;
    for (int i = 1; i <= count; ++i) {
        // The last step takes the first point itself instead of computing a full turn, so rounding
        // leaves no gap at the seam.
        const DebugVertex next = i < count ? CirclePoint(centre, radius, i, count) : first;
        AddTriangle(middle, previous, next);
        previous = next;
    }
}

void DebugDrawer::AddArc(const DebugVertex& centre, float radius, float start, float end) {
    // An inner radius of exactly 0 selects the single-triangle steps in AddRing.
    AddRing(centre, 0.0f, radius, start, end);
}

void DebugDrawer::AddRing(const DebugVertex& centre, float inner, float outer, float start,
                          float end) {
    // Written as a negation so that a NaN angle, for which the comparison is false, is refused as
    // well.
    if (!(start < end)) return;
    DebugVertex middle = centre;
    middle.u = middle.v = 0.0f;
    const float step = (end - start) / float(ArcSteps);
    DebugVertex previousOuter = ArcPoint(centre, outer, start);
    DebugVertex previousInner = ArcPoint(centre, inner, start);
    for (int i = 1; i <= ArcSteps; ++i) {
        // Computed from start each time, not by adding step repeatedly, so rounding errors do not
        // build up over the 150 steps. From 0 to 3 radians the step is 0.02, and i = 50 is at 1.
        const float angle = start + step * float(i);
        const DebugVertex nextOuter = ArcPoint(centre, outer, angle);
        // A pie slice needs one triangle a step, 450 vertices in all. A ring needs two, 900
        // vertices, because each step is a four-sided piece between the inner and outer edges.
        if (inner == 0.0f) {
            AddTriangle(middle, previousOuter, nextOuter);
        } else {
            const DebugVertex nextInner = ArcPoint(centre, inner, angle);
            AddTriangle(previousInner, previousOuter, nextOuter);
            AddTriangle(previousInner, nextOuter, nextInner);
            previousInner = nextInner;
        }
        previousOuter = nextOuter;
    }
}
