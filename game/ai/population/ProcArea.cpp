/*
 * Turns an area's level properties into a grounded outline and, if it has density entries, a
 * scatter batch registered with the render scene. LoadProperties must run before FinishInit, which
 * reads the seed, density and entries stored there. The area owns the batch while the scene is
 * handed a raw pointer, so the batch is taken out of the scene before it is replaced or destroyed.
 */
#include "game/ai/population/ProcArea.h"

#include "engine/core/Saturate.h"
#include "game/ai/population/AreaOutline.h"
#include "game/ai/population/ProcDensityDef.h"
#include "game/ai/population/ProcItem.h"
#include "game/ai/population/ScatterBatch.h"
#include "game/objects/MaterialDef.h"
#include "scene/graph/RenderScene.h"
#include "world/EntityProperty.h"
#include "world/World.h"

ProcArea::ProcArea(const LevelTypeDesc* typeRecord) : PolyLine(typeRecord) {}

ProcArea::~ProcArea() {
    if (batch)
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(batch.get());
}

const PooledString* ProcArea::GetTypeName() const {
    static const PooledString name("procArea");
    return &name;
}

void ProcArea::LoadProperties() {
    PolyLine::LoadProperties();
    static const PooledString seedKey("Seed"), densityKey("Density"), entriesKey("ProcDens");
    GetFloatProperty(seedKey, seed);
    GetFloatProperty(densityKey, density);
    entries.clear();
    if (const EntityProperty* list = FindProperty(entriesKey))
        for (uint32_t i = 0; i < list->GetCount(); ++i)
            if (auto* entry = dynamic_cast<ProcDensityDef*>(list->GetObject(i)))
                entries.push_back(entry);
    // The embedded entries live as long as the properties.
    SetPruneProperties(false);
}

void ProcArea::FinishInit() {
    static const PooledString meshKey("MeshModel");
    GetStringProperty(meshKey, meshModel);
    BuildAreaOutline(*this, meshModel, outline);
    // Mesh outlines carry the mesh's heights; every point is grounded here.
    if (World* world = World::GetInstance())
        for (Vec3& point : outline) world->ProbeGroundHeight(point.x, point.y, point.z);
    // The outline is ready even for an area that gets no batch.
    if (entries.empty()) return;

    // The assignment below destroys an earlier batch, so the scene has to let go of it first.
    if (RenderScene* scene = RenderScene::GetCurrent(); scene && batch)
        scene->RemoveRenderable(batch.get());
    batch = std::make_unique<ScatterBatch>();
    // Truncation toward zero; out-of-range seeds saturate.
    batch->seed = TruncateToInt32(seed);
    // A property value of 50 becomes 0.5 here, and 0.05 once the device share is applied.
    batch->density = density * 0.01f;
    if (scatterEnabled) {
        batch->density *= DeviceDensityShare;
        // The budget is a static of ScatterBatch, so setting up one area changes it for the
        // batches of all others too.
        ScatterBatch::vertexBudget = DeviceVertexBudget;
    } else {
        batch->density = 0.0f;
        ScatterBatch::vertexBudget = 1;
    }
    batch->viewDistance = ViewDistance;
    batch->CreateRenderResources();
    for (const ProcDensityDef* entry : entries) {
        // Runs for each entry before its item is looked at; an entry whose item is null adds
        // nothing to the batch.
        entry->ApplyChance();
        if (entry->item == nullptr) continue;
        batch->AddItem(entry->item);
        // The last entry with a material gives the batch's; items without one are not drawn.
        if (MaterialDef* def = entry->item->GetMaterialDef())
            batch->SetMaterial(&def->GetMaterial());
    }
    // Seed, density, items and material are all set by now, and the batch joins the scene only
    // after it has been generated.
    batch->Generate(&outline);
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(batch.get());
}
