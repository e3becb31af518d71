/*
 * Turns a parsed JSON value into a filled CollisionWriter, checking shapes, ranges and list sizes
 * on the way. The listed vertices go in first, then the triangles that refer to them by index, and
 * last the grids and boxes, which append vertices and triangles of their own. Every helper is
 * handed the path of the value it reads, such as "triangles[3][0]", and builds its error message
 * from it.
 */
#include "tools/lib/CollisionDescription.h"

#include "tools/lib/JsonSource.h"

#include <stdexcept>
#include <string>

namespace {

// The largest index is 65535, which is why Index can narrow its result to 16 bits without losing
// anything.
constexpr int64_t MaxIndex = CollisionWriter::MaxVertices - 1;
// With both sides at most 1024, a grid has at most 1025 * 1025 = 1050625 points, so the 32-bit
// products of its size check and its height lookup cannot wrap.
constexpr int64_t MaxGridCells = 1024;

CollisionVertex Point(const Json::Value& value, const std::string& where) {
    if (!value.isArray() || value.size() != 3)
        throw std::runtime_error(where + ": three numbers were expected");
    return {float(JsonNumber(value[0], where + "[0]")), float(JsonNumber(value[1], where + "[1]")),
            float(JsonNumber(value[2], where + "[2]"))};
}

// The range asked for ends at INT32_MAX, so bit 31 of the flags cannot be set from a description.
uint32_t Flags(const Json::Value& value, const std::string& where) {
    return uint32_t(JsonInt(value, where, 0, INT32_MAX));
}

// The index must name a vertex that already exists: with three vertices 2 passes and 3 throws, and
// with none every index is refused.
uint16_t Index(const Json::Value& value, const std::string& where, size_t vertexCount) {
    const int32_t index = JsonInt(value, where, 0, MaxIndex);
    if (size_t(index) >= vertexCount)
        throw std::runtime_error(where + ": no vertex " + std::to_string(index));
    return uint16_t(index);
}

} // namespace

CollisionWriter ReadCollisionDescription(const Json::Value& source) {
    CollisionWriter writer;
    try {
        const Json::Value& vertices = JsonList(source, "vertices", "source");
        for (Json::ArrayIndex i = 0; i < vertices.size(); ++i)
            writer.AddVertex(Point(vertices[i], "vertices[" + std::to_string(i) + "]"));
        const Json::Value& triangles = JsonList(source, "triangles", "source");
        for (Json::ArrayIndex i = 0; i < triangles.size(); ++i) {
            const std::string where = "triangles[" + std::to_string(i) + "]";
            const Json::Value& t = triangles[i];
            if (!t.isArray() || t.size() != 4)
                throw std::runtime_error(where + ": [a, b, c, flags] was expected");
            // Grids and boxes have not been added yet, so a triangle can refer to listed vertices
            // only. Moving this loop below theirs would let it reach generated corners as well.
            const size_t n = writer.VertexCount();
            writer.AddTriangle(Index(t[0], where + "[0]", n), Index(t[1], where + "[1]", n),
                               Index(t[2], where + "[2]", n), Flags(t[3], where + "[3]"));
        }
        const Json::Value& grids = JsonList(source, "grids", "source");
        for (Json::ArrayIndex i = 0; i < grids.size(); ++i) {
            const std::string where = "grids[" + std::to_string(i) + "]";
            const Json::Value& g = grids[i];
            const auto columns = uint32_t(
                JsonInt(JsonMember(g, "columns", where), where + ".columns", 1, MaxGridCells));
            const auto rows =
                uint32_t(JsonInt(JsonMember(g, "rows", where), where + ".rows", 1, MaxGridCells));
            const float cell = float(JsonNumber(JsonMember(g, "cell", where), where + ".cell"));
            const Json::Value& heights = JsonList(g, "heights", where);
            // Heights belong to grid points, not cells: 8 x 8 cells need 9 * 9 = 81 of them. An
            // empty list passes and gives a flat grid.
            if (!heights.empty() && heights.size() != (columns + 1) * (rows + 1))
                throw std::runtime_error(where + ".heights: (columns + 1) x (rows + 1) expected");
            writer.AddGrid(Point(JsonMember(g, "origin", where), where + ".origin"), columns, rows,
                           cell, Flags(JsonMember(g, "flags", where), where + ".flags"),
                           [&](uint32_t c, uint32_t r) {
                               if (heights.empty()) return 0.0f;
                               // Rows follow each other in the list. With 8 columns, column 2 of
                               // row 1 is at 1 * 9 + 2 = 11.
                               const Json::ArrayIndex at = r * (columns + 1) + c;
                               return float(JsonNumber(heights[at], where + ".heights[" +
                                                                        std::to_string(at) + "]"));
                           });
        }
        const Json::Value& boxes = JsonList(source, "boxes", "source");
        for (Json::ArrayIndex i = 0; i < boxes.size(); ++i) {
            const std::string where = "boxes[" + std::to_string(i) + "]";
            const Json::Value& b = boxes[i];
            writer.AddBox(Point(JsonMember(b, "centre", where), where + ".centre"),
                          Point(JsonMember(b, "size", where), where + ".size"),
                          Flags(JsonMember(b, "flags", where), where + ".flags"));
        }
    } catch (const std::length_error& error) {
        // std::length_error is not a std::runtime_error, so AddVertex running out of room is
        // rethrown as the type callers of this reader expect.
        throw std::runtime_error(error.what());
    }
    return writer;
}
