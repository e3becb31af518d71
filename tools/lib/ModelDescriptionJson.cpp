/*
 * Turns a JSON model into a ModelDescription: a flat list of nodes, then groups of meshes made of
 * sub-meshes. ReadModelDescription walks the tree, ReadSubMesh builds geometry first because
 * colours, centre and bones are derived from it, and ReadMesh takes its bounds from the finished
 * positions. Each level extends a path such as groups[0].meshes[1].subMeshes[2] and hands it down,
 * so that an error can name its place. Positions and normals are held as four floats per vertex,
 * hence the steps of four throughout.
 */
#include "tools/lib/ModelDescriptionJson.h"

#include "tools/lib/JsonSource.h"
#include "tools/lib/ModelShapes.h"

#include <algorithm>
#include <cfloat>
#include <map>
#include <stdexcept>

namespace {

constexpr int64_t U16Max = 65535;
constexpr int64_t ByteMax = 255;

std::vector<float> Floats(const Json::Value& list, const std::string& where) {
    std::vector<float> out;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        out.push_back(float(JsonNumber(list[i], where + "[" + std::to_string(i) + "]")));
    return out;
}

Vec3 Vector(const Json::Value& object, const char* key, const Vec3& fallback,
            const std::string& where) {
    // Only a missing key gives the fallback; a key that is present must hold exactly three
    // numbers.
    if (!object.isMember(key)) return fallback;
    const std::vector<float> v = Floats(object[key], where + "." + key);
    if (v.size() != 3)
        throw std::runtime_error(where + "." + key + ": three numbers were expected");
    return {v[0], v[1], v[2]};
}

uint32_t FormatBits(const Json::Value& list, const std::string& where) {
    static const std::map<std::string, uint32_t> bits = {
        {"positions", ModelHasPositions}, {"normals", ModelHasNormals},
        {"tangents", ModelHasTangents},   {"colors", ModelHasColors},
        {"uv0", ModelHasTexCoords0},      {"uv1", ModelHasTexCoords0 << 1},
        {"uv2", ModelHasTexCoords0 << 2}, {"uv3", ModelHasTexCoords0 << 3}};
    uint32_t format = 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string name = JsonText(list[i], where);
        auto found = bits.find(name);
        if (found == bits.end())
            throw std::runtime_error(where + ": unknown attribute \"" + name + "\"");
        // Bits are combined with or, so the order of names and repeats make no difference, and an
        // empty list gives 0.
        format |= found->second;
    }
    return format;
}

// Four floats per vertex from three given per vertex.
std::vector<float> Widen(const std::vector<float>& xyz, float w) {
    std::vector<float> out;
    // Writing the test as i + 2 keeps it right for an empty list, where size() - 2 would wrap. One
    // or two numbers left over at the end are dropped: 7 numbers give 2 vertices.
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        out.insert(out.end(), {xyz[i], xyz[i + 1], xyz[i + 2], w});
    return out;
}

ModelSubMeshDescription ReadSubMesh(const Json::Value& source, const std::string& where) {
    ModelSubMeshDescription sub;
    // A box wins over a grid, and either wins over explicit lists, which are then not read.
    // Material, textures, colour and bones below apply to all three.
    if (source.isMember("box")) {
        const Json::Value& box = source["box"];
        sub = MakeBoxSubMesh(Vector(box, "centre", {}, where + ".box"),
                             Vector(box, "half", {1, 1, 1}, where + ".box"));
    } else if (source.isMember("grid")) {
        const Json::Value& grid = source["grid"];
        const Json::Value& cells = JsonMember(grid, "cells", where + ".grid");
        sub = MakeGridSubMesh(
            uint16_t(JsonInt(cells[0], where + ".grid.cells[0]", 1, 200)),
            uint16_t(JsonInt(cells[1], where + ".grid.cells[1]", 1, 200)),
            float(JsonNumber(JsonMember(grid, "size", where + ".grid"), where + ".grid.size")));
    } else {
        // The fourth component is 1 for positions and 0 for normals, the usual homogeneous form of
        // a point and a direction.
        sub.positions =
            Widen(Floats(JsonList(source, "positions", where), where + ".positions"), 1.0f);
        sub.normals = Widen(Floats(JsonList(source, "normals", where), where + ".normals"), 0.0f);
        sub.texCoords[0] = Floats(JsonList(source, "uv0", where), where + ".uv0");
        // Must be set before the indices are read, since it gives their upper limit. Twelve
        // numbers in the JSON widen to 16 floats, so the count is 4 and indices may run from 0 to
        // 3.
        sub.vertexCount = uint16_t(sub.positions.size() / 4);
        const Json::Value& indices = JsonList(source, "indices", where);
        for (Json::ArrayIndex i = 0; i < indices.size(); ++i)
            sub.indices.push_back(
                uint16_t(JsonInt(indices[i], where + ".indices", 0, sub.vertexCount - 1)));
    }
    sub.material = JsonTextOr(source, "material", "", where);
    const Json::Value& textures = JsonList(source, "textures", where);
    for (Json::ArrayIndex i = 0; i < textures.size(); ++i)
        sub.textures.push_back(JsonText(textures[i], where + ".textures"));
    if (source.isMember("color")) {
        const Json::Value& c = source["color"];
        uint32_t bytes = 0;
        // The first number lands in the lowest byte: [255, 128, 0, 255] becomes 0xFF0080FF. Every
        // vertex gets this same value.
        for (Json::ArrayIndex i = 0; i < 4; ++i)
            bytes |= uint32_t(JsonInt(c[i], where + ".color", 0, ByteMax)) << (8 * i);
        sub.colors.assign(sub.vertexCount, bytes);
    }
    // The centre is the mean of the vertices, not the middle of their extent: x values 0, 0, 0 and
    // 4 give 1, not 2. It replaces any centre the box or grid builder set, and without vertices
    // the division is skipped and the field left alone.
    Vec3 centre;
    for (size_t v = 0; v < sub.vertexCount; ++v)
        centre = {centre.x + sub.positions[v * 4], centre.y + sub.positions[v * 4 + 1],
                  centre.z + sub.positions[v * 4 + 2]};
    if (sub.vertexCount > 0)
        sub.boundsCentre = {centre.x / sub.vertexCount, centre.y / sub.vertexCount,
                            centre.z / sub.vertexCount};
    sub.nodeIndex = uint16_t(JsonIntOr(source, "node", 0, where));
    const Json::Value& bones = JsonList(source, "bones", where);
    for (Json::ArrayIndex b = 0; b < bones.size(); ++b) {
        const std::string at = where + ".bones[" + std::to_string(b) + "]";
        ModelBoneDescription bone;
        bone.node = uint16_t(JsonInt(JsonMember(bones[b], "node", at), at + ".node", 0, U16Max));
        // One weight serves all the vertices of the bone. Nothing here balances weights between
        // bones, so for a shared vertex the description has to give each share, such as 0.5 and
        // 0.5.
        const float weight = float(
            bones[b].isMember("weight") ? JsonNumber(bones[b]["weight"], at + ".weight") : 1.0);
        std::vector<uint16_t> vertices;
        const Json::Value& listed = JsonList(bones[b], "vertices", at);
        for (Json::ArrayIndex i = 0; i < listed.size(); ++i)
            vertices.push_back(
                uint16_t(JsonInt(listed[i], at + ".vertices", 0, sub.vertexCount - 1)));
        // An empty list binds the bone to every vertex of the sub-mesh.
        if (listed.empty())
            for (uint16_t v = 0; v < sub.vertexCount; ++v) vertices.push_back(v);
        for (uint16_t v : vertices) {
            // Each influence carries its own copy of the vertex position and normal, just as the
            // sub-mesh holds them, so positions must be final by now. The normal is a default Vec3
            // when the list is too short: vertex 3 needs 16 floats.
            const float* p = &sub.positions[size_t(v) * 4];
            const float* n =
                sub.normals.size() >= size_t(v + 1) * 4 ? &sub.normals[size_t(v) * 4] : nullptr;
            bone.influences.push_back(
                {v, {p[0], p[1], p[2]}, n ? Vec3{n[0], n[1], n[2]} : Vec3{}, {1, 0, 0}, weight});
        }
        sub.bones.push_back(bone);
    }
    return sub;
}

ModelMeshDescription ReadMesh(const Json::Value& source, const std::string& where) {
    ModelMeshDescription mesh;
    mesh.skinned = source.get("skinned", false).asBool();
    mesh.vertexFormat = FormatBits(JsonList(source, "format", where), where + ".format");
    const Json::Value& subs = JsonList(source, "subMeshes", where);
    // The limits start inside out, so the first vertex replaces both. They run on across all
    // sub-meshes, giving one box for the whole mesh.
    Vec3 lo{FLT_MAX, FLT_MAX, FLT_MAX};
    Vec3 hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (Json::ArrayIndex i = 0; i < subs.size(); ++i) {
        mesh.subMeshes.push_back(
            ReadSubMesh(subs[i], where + ".subMeshes[" + std::to_string(i) + "]"));
        const std::vector<float>& p = mesh.subMeshes.back().positions;
        for (size_t k = 0; k + 2 < p.size(); k += 4) {
            lo = {std::min(lo.x, p[k]), std::min(lo.y, p[k + 1]), std::min(lo.z, p[k + 2])};
            hi = {std::max(hi.x, p[k]), std::max(hi.y, p[k + 1]), std::max(hi.z, p[k + 2])};
        }
    }
    // Without any vertex lo is still above hi, and the mesh keeps its default bounds instead of
    // the huge starting values.
    if (lo.x <= hi.x) {
        mesh.boundsMin = lo;
        mesh.boundsMax = hi;
    }
    return mesh;
}

} // namespace

ModelDescription ReadModelDescription(const Json::Value& source) {
    ModelDescription model;
    const Json::Value& nodes = JsonList(source, "nodes", "model");
    for (Json::ArrayIndex i = 0; i < nodes.size(); ++i) {
        const std::string where = "nodes[" + std::to_string(i) + "]";
        ModelNodeDescription node;
        node.name = JsonText(JsonMember(nodes[i], "name", where), where + ".name");
        node.parent = int16_t(JsonIntOr(nodes[i], "parent", -1, where));
        node.type = nodes[i].get("dummy", false).asBool() ? 1 : 0;
        node.position = Vector(nodes[i], "position", {}, where);
        node.scale = Vector(nodes[i], "scale", {1, 1, 1}, where);
        // A node without a rotation keeps the default of ModelNodeDescription. One that is given
        // is stored in the order written and is not normalised.
        if (nodes[i].isMember("rotation")) {
            const std::vector<float> q = Floats(nodes[i]["rotation"], where + ".rotation");
            if (q.size() != 4)
                throw std::runtime_error(where + ".rotation: four numbers were expected");
            node.rotation = {q[0], q[1], q[2], q[3]};
        }
        model.nodes.push_back(node);
    }
    model.flag = uint8_t(JsonIntOr(source, "flag", 0, "model"));
    const Json::Value& groups = JsonList(source, "groups", "model");
    for (Json::ArrayIndex g = 0; g < groups.size(); ++g) {
        const std::string where = "groups[" + std::to_string(g) + "]";
        ModelMeshGroupDescription group;
        group.node = uint32_t(JsonIntOr(groups[g], "node", 0, where));
        const Json::Value& meshes = JsonList(groups[g], "meshes", where);
        for (Json::ArrayIndex m = 0; m < meshes.size(); ++m) {
            const std::string at = where + ".meshes[" + std::to_string(m) + "]";
            // The level of detail is stored beside the mesh in the group's entry, since ReadMesh
            // does not look at it. Meshes stay in the order of the JSON and are not sorted by it.
            group.meshes.push_back(
                {uint8_t(JsonIntOr(meshes[m], "lod", 0, at)), ReadMesh(meshes[m], at)});
        }
        model.groups.push_back(group);
    }
    return model;
}
