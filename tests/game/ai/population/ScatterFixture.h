#pragma once
// A level for scatter areas: the System on an offscreen GLES2 surface over a mounted folder
// holding a quad prop model in levels 1 to 3 and a one-pass white technique, a World with a
// flat floor whose triangles carry the scatter flag, a render scene with a camera, and helpers
// that read prop kinds, material definitions and square chain areas from level records.
#include "engine/core/PooledString.h"
#include "game/ai/paths/PolyLine.h"
#include "game/ai/population/ProcArea.h"
#include "game/ai/population/ProcDensityDef.h"
#include "game/ai/population/ProcItem.h"
#include "game/ai/population/ScatterBatch.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/MaterialDef.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/ModelWriter.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scatter_test {

// Level 1: two quads (8 vertices, 12 indices); level 2: one quad (4, 6); level 3: one
// triangle (3, 3). Every shape stands in the model's x-z plane, one unit wide, its first two
// vertices at x = -0.5 and 0.5 on the ground.
constexpr uint32_t Level1Vertices = 8, Level2Vertices = 4, Level3Vertices = 3;

// Draws every vertex white at (x / 20, z / 5 - 0.9) on the screen: the standing props seen from
// the side, the 40 units from x = -20 to 20 across, the ground near the bottom edge.
constexpr const char* WhiteTechnique = R"(<technique name='White'><pass name="p">
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <renderstate><depthTest val="false"/><cullFace val="false"/></renderstate>
  <shader>
    <vshader><![CDATA[attribute vec4 a_position;
void main() { gl_Position = vec4(a_position.x * 0.05, a_position.z * 0.2 - 0.9, 0.0, 1.0); }]]></vshader>
    <fshader><![CDATA[precision mediump float;
void main() { gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0); }]]></fshader>
  </shader></pass></technique>)";

inline ModelSubMeshDescription Standing(std::vector<Vec3> corners, std::vector<uint16_t> indices) {
    ModelSubMeshDescription sub;
    sub.vertexCount = uint16_t(corners.size());
    for (const Vec3& c : corners) {
        sub.positions.insert(sub.positions.end(), {c.x, c.y, c.z, 1.0f});
        sub.texCoords[0].insert(sub.texCoords[0].end(), {c.x + 0.5f, c.z});
    }
    sub.indices = std::move(indices);
    sub.material = "prop";
    return sub;
}

inline ModelMeshDescription MeshOf(std::vector<ModelSubMeshDescription> subs, bool skinned) {
    ModelMeshDescription mesh;
    mesh.skinned = skinned;
    mesh.vertexFormat = ModelHasPositions | ModelHasTexCoords0;
    mesh.boundsMin = {-0.5f, 0.0f, 0.0f};
    mesh.boundsMax = {0.5f, 0.0f, 1.0f};
    mesh.subMeshes = std::move(subs);
    return mesh;
}

inline ModelSubMeshDescription Quad() {
    return Standing({{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 1}, {-0.5f, 0, 1}}, {0, 1, 2, 0, 2, 3});
}

// slots: the levels of detail that get a mesh; the level-1 mesh has two sub-meshes.
inline std::vector<uint8_t> PropModel(std::vector<uint8_t> slots = {1, 2, 3}) {
    ModelDescription model;
    ModelNodeDescription root;
    root.name = "root";
    model.nodes = {root};
    ModelMeshGroupDescription group;
    group.node = 0;
    for (uint8_t slot : slots) {
        if (slot == 1) group.meshes.push_back({slot, MeshOf({Quad(), Quad()}, false)});
        if (slot == 2 || slot == 0) group.meshes.push_back({slot, MeshOf({Quad()}, false)});
        if (slot == 3)
            group.meshes.push_back(
                {slot,
                 MeshOf({Standing({{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, 1}}, {0, 1, 2})}, false)});
    }
    model.groups.push_back(group);
    return WriteModel(model);
}

// The settings of a prop kind's record.
struct ItemSettings {
    const char* model = "prop.zor";
    int32_t materials = 0;
    float scaleMin = 1.0f, scaleMax = 1.0f;
    float rotMin = 0.0f, rotMax = 3.0f;
    float lod2 = 30.0f, lod3 = 60.0f, cutoff = 150.0f;
    bool collidable = false;
    Vec3 size{1.0f, 1.0f, 2.0f};
};

class ScatterLevel {
public:
    static constexpr int32_t PointType = 1, AreaType = 2, DensityType = 3;
    static constexpr int32_t MaterialId = 900;

    // The floor rises by slope along x.
    explicit ScatterLevel(uint32_t floorFlags = 0x3, float slope = 0.0f) {
        if (!bed.IsValid()) return;
        bed.Write("white.xml", WhiteTechnique);
        const std::vector<uint8_t> prop = PropModel();
        bed.Write("prop.zor", std::string(prop.begin(), prop.end()));
        RegisterBuiltinObjectClasses();
        level = std::make_unique<BasicLevelFixture<World>>();
        for (const char* key :
             {"Links",    "Seed",     "Density",    "Model",       "Materials",
              "scaleMin", "scaleMax", "rotMin",     "rotMax",      "LOD2",
              "LOD3",     "Cutoff",   "BaseRadius", "Collidable",  "Size",
              "Item",     "Chance",   "polyLine",   "procArea",    "procDensityDef",
              "ProcDens", "prop.zor", "flat.zor",   "skinned.zor", "none.zor"})
            keys[key] = level->S(key);
        level->Install({{PointType, keys["polyLine"], 0},
                        {AreaType, keys["procArea"], 0},
                        {DensityType, keys["procDensityDef"], 0}});
        const float low = -1000 * slope, high = 1000 * slope;
        collision.AddTriangle({-1000, -1000, low}, {1000, -1000, high}, {-1000, 1000, low},
                              floorFlags);
        collision.AddTriangle({1000, -1000, high}, {1000, 1000, high}, {-1000, 1000, low},
                              floorFlags);
        collision.RebuildTree();
        material = level->AddNew<MaterialDef>(MaterialId);
        material->GetMaterial().SetTechniqueByName(PooledString("white.xml"));
        // Looks straight down from 50 units above the origin.
        camera.SetPosition({0, 0, 50});
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
        ProcArea::scatterEnabled = true;
    }
    ~ScatterLevel() {
        level.reset();
        ProcArea::scatterEnabled = false;
        ScatterBatch::vertexBudget = 1;
        RenderScene::SetCurrent(nullptr);
        if (bed.renderer) bed.renderer->camera = nullptr;
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    bool IsValid() const { return level != nullptr; }

    void WriteModel(const char* name, const std::vector<uint8_t>& bytes) {
        bed.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    ProcItem* Item(int32_t id, const ItemSettings& s = {}) {
        EntityRecordDesc record;
        record.id = id;
        const auto f = [&](const char* key, float v) {
            return Property(keys[key], 0, {FloatValue(v)});
        };
        PropertyValueDesc size;
        size.floats = {s.size.x, s.size.y, s.size.z};
        record.properties = {Property(keys["Model"], 1, {IntValue(0, level->S(s.model))}),
                             Property(keys["Materials"], 2, {IntValue(s.materials)}),
                             f("scaleMin", s.scaleMin),
                             f("scaleMax", s.scaleMax),
                             f("rotMin", s.rotMin),
                             f("rotMax", s.rotMax),
                             f("LOD2", s.lod2),
                             f("LOD3", s.lod3),
                             f("Cutoff", s.cutoff),
                             f("BaseRadius", 1.0f),
                             Property(keys["Collidable"], 2, {IntValue(s.collidable ? 1 : 0)}),
                             Property(keys["Size"], 6, {size})};
        level->strings.FillScene(level->scene);
        auto* item = level->ReadNew<ProcItem>(record);
        item->LoadProperties();
        return item;
    }

    ProcDensityDef* Entry(int32_t itemId, float chance) {
        EntityRecordDesc record;
        record.properties = {Property(keys["Item"], 2, {IntValue(itemId)}),
                             Property(keys["Chance"], 0, {FloatValue(chance)})};
        auto* entry = level->ReadNew<ProcDensityDef>(record);
        entry->LoadProperties();
        return entry;
    }

    // A square chain area from (x0, y0) to (x1, y1), its first point the area itself, with the
    // entries given, or, with embedded (item id, chance) pairs, the entries its record embeds;
    // FinishInit is left to the caller.
    ProcArea* Area(int32_t id, float x0, float y0, float x1, float y1, float seed, float density,
                   std::vector<ProcDensityDef*> entries,
                   const std::vector<std::pair<int32_t, float>>& embedded = {}) {
        const Vec3 corners[] = {{x0, y0, 5}, {x1, y0, 5}, {x1, y1, 5}, {x0, y1, 5}};
        ProcArea* area = nullptr;
        for (int32_t i = 0; i < 4; ++i) {
            EntityRecordDesc record;
            record.id = id + i;
            record.position[0] = corners[i].x;
            record.position[1] = corners[i].y;
            record.position[2] = corners[i].z;
            record.properties = {Property(
                keys["Links"], 2, {IntValue(id + (i + 3) % 4), IntValue(id + (i + 1) % 4)})};
            if (i == 0) {
                record.properties.push_back(Property(keys["Seed"], 0, {FloatValue(seed)}));
                record.properties.push_back(Property(keys["Density"], 0, {FloatValue(density)}));
                std::vector<PropertyValueDesc> list;
                for (const auto& [itemId, chance] : embedded) {
                    PropertyValueDesc value;
                    value.typeId = DensityType;
                    value.object = std::make_shared<EntityRecordDesc>();
                    value.object->properties = {
                        Property(keys["Item"], 2, {IntValue(itemId)}, true),
                        Property(keys["Chance"], 0, {FloatValue(chance)}, true)};
                    list.push_back(value);
                }
                if (!list.empty())
                    record.properties.push_back(Property(keys["ProcDens"], 4, list, true));
            }
            Entity* e = level->Read(record, i == 0 ? AreaType : PointType);
            e->LoadProperties();
            if (i == 0) area = static_cast<ProcArea*>(e);
        }
        if (embedded.empty()) area->entries = std::move(entries);
        return area;
    }

    TechniqueTestBed bed;
    std::unique_ptr<BasicLevelFixture<World>> level;
    std::map<std::string, int32_t> keys;
    CollisionWorld collision;
    MaterialDef* material = nullptr;
    CameraNode camera;
    RenderScene scene;
};

// Every record of the batch, cell by cell, as comparable tuples.
inline std::vector<std::vector<float>> Records(const ScatterBatch& batch) {
    std::vector<std::vector<float>> out;
    const ScatterGrid& grid = batch.GetGrid();
    for (int32_t row = 0; row < grid.Rows(); ++row)
        for (int32_t column = 0; column < grid.Columns(); ++column)
            if (const ScatterCell* cell = grid.GetCell(column, row))
                for (const ScatterInstance& r : cell->instances)
                    out.push_back({float(column), float(row), r.position[0], r.position[1],
                                   r.position[2], float(r.scale), float(r.rotation),
                                   float(r.itemIndex), float(r.matrixIndex)});
    return out;
}

inline size_t RecordCount(const ScatterBatch& batch) {
    return Records(batch).size();
}

} // namespace scatter_test
