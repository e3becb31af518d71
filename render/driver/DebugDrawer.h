#pragma once
// Immediate-mode debug geometry: coloured lines and flat, optionally textured triangles collected
// in CPU arrays and drawn in batches through one client-side geometry buffer and one render item
// with the "_default3d.xml" technique. Positions are world coordinates (identity transform).
// Each flush draws at once, triangles before lines. Renderer thread only.
//
// Without a renderer the drawer stays uninitialised and a flush discards what is pending, so no
// batch grows beyond MaxBatchVertices.
#include "engine/core/ByteBuffer.h"
#include "engine/core/Geometry.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "render/driver/DebugVertex.h"
#include "render/driver/Material.h"

#include <array>
#include <cstdint>

class GeometryBuffer;
class RenderItem;
class Renderer;

class DebugDrawer {
public:
    // A batch never holds more vertices than this (16-bit indices with room to spare).
    static constexpr uint32_t MaxBatchVertices = 4999;
    // The triangles of an arc or ring.
    static constexpr int ArcSteps = 150;
    // The technique every drawer material starts with.
    static constexpr const char* TechniqueName = "_default3d.xml";

    DebugDrawer() = default;
    // Pending geometry is not drawn.
    ~DebugDrawer();
    DebugDrawer(const DebugDrawer&) = delete;
    DebugDrawer& operator=(const DebugDrawer&) = delete;

    // Makes the material, geometry buffer and render item; leaves the drawer uninitialised when
    // there is no System renderer.
    void Init();
    // Flushes, then draws with a copy of the given material.
    void SetMaterial(const Material& source);
    // Draws and empties both batches (initialising first); discards them without a renderer.
    void Flush();

    // Lines.
    void AddLine(const DebugVertex& from, const DebugVertex& to);
    void AddLine(const Vec3& from, const Vec3& to, uint32_t color);
    void AddLine(const Vec3& from, const Vec3& to, uint32_t fromColor, uint32_t toColor);
    void AddLine2D(float x0, float y0, float x1, float y1, uint32_t color);
    void AddLine2D(float x0, float y0, float x1, float y1, uint32_t fromColor, uint32_t toColor);
    void AddTriangleOutline(const DebugVertex& v0, const DebugVertex& v1, const DebugVertex& v2);
    void AddTriangleOutline(const Vec3& p0, const Vec3& p1, const Vec3& p2, uint32_t color);
    void AddTriangleOutline2D(float x0, float y0, float x1, float y1, float x2, float y2,
                              uint32_t color);
    void AddQuadOutline(const DebugVertex& v0, const DebugVertex& v1, const DebugVertex& v2,
                        const DebugVertex& v3);
    // Closed; nothing below two vertices.
    void AddPolygonOutline(int count, const DebugVertex* vertices);
    void AddRectOutline(float x0, float y0, float x1, float y1, uint32_t color);
    // count segments through centre + r (sin, cos) of 2 pi i / count; nothing below two.
    void AddCircle(const DebugVertex& centre, float radius, int count);
    // Rows 0, 1 and 2 of the matrix from its translation, in red, green and blue.
    void AddAxes(const Matrix4& matrix);
    void AddAxes(const Quat& rotation, const Vec3& position);
    void AddBox(const Vec3& min, const Vec3& max, uint32_t color);
    // The apex to the near corners, the near and far rectangles and the edges between them;
    // planes 0 far, 1 near, 2..5 the sides. Corners whose planes do not meet are the origin.
    void AddFrustum(const Vec3& apex, const std::array<Plane, 6>& planes, uint32_t color);

    // Triangles.
    void AddTriangle(const DebugVertex& v0, const DebugVertex& v1, const DebugVertex& v2);
    void AddQuad(const DebugVertex& v0, const DebugVertex& v1, const DebugVertex& v2,
                 const DebugVertex& v3);
    void AddRect(float x0, float y0, float x1, float y1, uint32_t color);
    // A fan from the first vertex.
    void AddPolygon(int count, const DebugVertex* vertices);
    // The filled AddCircle; nothing below two.
    void AddDisc(const DebugVertex& centre, float radius, int count);
    // ArcSteps triangles between the centre and centre + r (sin, -cos) of the angles from start
    // to end; nothing when start >= end.
    void AddArc(const DebugVertex& centre, float radius, float start, float end);
    // Inner radius 0 is AddArc with the outer radius.
    void AddRing(const DebugVertex& centre, float inner, float outer, float start, float end);

    bool IsInitialized() const { return initialized; }
    uint32_t LineVertexCount() const { return linePositions.Size() / PositionBytes; }
    uint32_t LineIndexCount() const { return lineIndices.Size() / IndexBytes; }
    uint32_t TriangleVertexCount() const { return triPositions.Size() / PositionBytes; }
    uint32_t TriangleIndexCount() const { return triIndices.Size() / IndexBytes; }
    // The pending batches: x, y, z, 0 per vertex; colours with red and blue exchanged.
    const float* LinePositions() const { return reinterpret_cast<float*>(linePositions.Data()); }
    const uint32_t* LineColors() const { return reinterpret_cast<uint32_t*>(lineColors.Data()); }
    const uint16_t* LineIndices() const { return reinterpret_cast<uint16_t*>(lineIndices.Data()); }
    const float* TrianglePositions() const { return reinterpret_cast<float*>(triPositions.Data()); }
    const float* TriangleUVs() const { return reinterpret_cast<float*>(triUVs.Data()); }
    const uint32_t* TriangleColors() const { return reinterpret_cast<uint32_t*>(triColors.Data()); }
    const uint16_t* TriangleIndices() const {
        return reinterpret_cast<uint16_t*>(triIndices.Data());
    }
    GeometryBuffer* Geometry() const { return geometryBuffer; }
    const Material& GetMaterial() const { return material; }

    // ARGB to the bytes red, green, blue, alpha in memory.
    static uint32_t SwapRedBlue(uint32_t argb) {
        return (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
    }

private:
    static constexpr uint32_t PositionBytes = 16;
    static constexpr uint32_t UvBytes = 8;
    static constexpr uint32_t IndexBytes = 2;
    static constexpr uint32_t ColorBytes = 4;

    // Flushes when a primitive of that many vertices (and indices) would overfill its batch.
    void MakeLineRoom(uint32_t vertices);
    void MakeTriangleRoom(uint32_t vertices);
    void AppendLineVertex(float x, float y, float z, uint32_t argb);
    void AppendTriangleVertex(const DebugVertex& v);
    void AppendTriangleIndices(uint32_t base, const uint16_t* offsets, uint32_t count);
    // One primitive of count vertices, its indices given relative to its first vertex.
    void AppendTriangles(const DebugVertex* vertices, uint32_t count, const uint16_t* order,
                         uint32_t indexCount);
    // One batch through the render item; the geometry keeps no pointer into the batch after.
    void DrawBatch(int32_t primitive, uint32_t indexCount, const ByteBuffer& positions,
                   const ByteBuffer* uvs, const ByteBuffer& indices, const ByteBuffer& colors);
    // Drops the geometry buffer's pointers into the batches.
    void ClearGeometryArrays();
    void ClearLines();
    void ClearTriangles();
    // The centre's circle point i of count, as AddCircle places it.
    static DebugVertex CirclePoint(const DebugVertex& centre, float radius, int i, int count);
    // The point at the angle, as AddArc places it.
    static DebugVertex ArcPoint(const DebugVertex& centre, float radius, float angle);

    bool initialized = false;
    Renderer* renderer = nullptr; // the System's; not owned
    Material material;
    GeometryBuffer* geometryBuffer = nullptr; // owned; handed back to the renderer
    RenderItem* renderItem = nullptr;         // owned
    ByteBuffer linePositions;
    ByteBuffer lineIndices;
    ByteBuffer lineColors;
    ByteBuffer triPositions;
    ByteBuffer triUVs;
    ByteBuffer triIndices;
    ByteBuffer triColors;
};
