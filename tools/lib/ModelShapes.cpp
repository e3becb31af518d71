/*
 * Builds sub-mesh and model descriptions in memory, ready for the model writer. The box and grid
 * builders append vertices through one helper, which keeps the position, normal and uv arrays in
 * step with the vertex count, and index them as triangles. The single-mesh builder then wraps one
 * such sub-mesh in the node, mesh and group records of a whole model, with a vertex format that
 * names just the arrays the helper fills.
 */
#include "tools/lib/ModelShapes.h"

namespace {

// The fourth float is 1 for a position and 0 for a normal, which makes up the four floats per
// vertex the writer counts on.
void AddVertex(ModelSubMeshDescription& mesh, const Vec3& p, const Vec3& n, float u, float v) {
    mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z, 1.0f});
    mesh.normals.insert(mesh.normals.end(), {n.x, n.y, n.z, 0.0f});
    mesh.texCoords[0].insert(mesh.texCoords[0].end(), {u, v});
    ++mesh.vertexCount;
}

} // namespace

ModelSubMeshDescription MakeBoxSubMesh(const Vec3& centre, const Vec3& halfExtents) {
    ModelSubMeshDescription mesh;
    mesh.boundsCentre = centre;
    // Per face: the normal axis, its sign, and the two axes spanning the face.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Taking a and b cyclically after axis makes a cross b point along +axis: axis 1 gives
            // a = 2 and b = 0.
            const int a = (axis + 1) % 3;
            const int b = (axis + 2) % 3;
            const uint16_t first = mesh.vertexCount;
            for (int corner = 0; corner < 4; ++corner) {
                float p[3] = {0.0f, 0.0f, 0.0f};
                float n[3] = {0.0f, 0.0f, 0.0f};
                const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
                const float c[3] = {centre.x, centre.y, centre.z};
                const float sa = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
                const float sb = (corner >= 2) ? 1.0f : -1.0f;
                p[axis] = c[axis] + sign * h[axis];
                // The extra sign mirrors the negative face along a, so one index pattern winds
                // counter-clockwise seen from outside on both faces.
                p[a] = c[a] + sa * h[a] * sign;
                p[b] = c[b] + sb * h[b];
                n[axis] = sign;
                AddVertex(mesh, {p[0], p[1], p[2]}, {n[0], n[1], n[2]}, sa * 0.5f + 0.5f,
                          sb * 0.5f + 0.5f);
            }
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (uint16_t q : quad) mesh.indices.push_back(uint16_t(first + q));
        }
    }
    return mesh;
}

ModelSubMeshDescription MakeGridSubMesh(uint16_t cellsX, uint16_t cellsY, float cellSize) {
    ModelSubMeshDescription mesh;
    const float x0 = -0.5f * cellSize * float(cellsX);
    const float y0 = -0.5f * cellSize * float(cellsY);
    for (uint16_t y = 0; y <= cellsY; ++y) {
        for (uint16_t x = 0; x <= cellsX; ++x) {
            AddVertex(mesh, {x0 + cellSize * float(x), y0 + cellSize * float(y), 0.0f},
                      {0.0f, 0.0f, 1.0f}, float(x) / float(cellsX ? cellsX : 1),
                      float(y) / float(cellsY ? cellsY : 1));
        }
    }
    // Vertices lie row by row, cellsX + 1 to a row. With 2 x 1 cells row is 3, and the cell at x =
    // 1, y = 0 gets the triangles 1, 2, 5 and 1, 5, 4.
    const uint16_t row = uint16_t(cellsX + 1);
    for (uint16_t y = 0; y < cellsY; ++y) {
        for (uint16_t x = 0; x < cellsX; ++x) {
            const uint16_t i = uint16_t(y * row + x);
            const uint16_t quad[6] = {i, uint16_t(i + 1),       uint16_t(i + row + 1),
                                      i, uint16_t(i + row + 1), uint16_t(i + row)};
            mesh.indices.insert(mesh.indices.end(), quad, quad + 6);
        }
    }
    return mesh;
}

ModelDescription MakeSingleMeshModel(ModelSubMeshDescription subMesh, const std::string& material) {
    ModelDescription model;
    ModelNodeDescription root;
    root.name = "root";
    root.parent = -1;
    model.nodes = {root};
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
    subMesh.material = material;
    mesh.subMeshes.push_back(std::move(subMesh));
    ModelMeshGroupDescription group;
    group.node = 0;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}
