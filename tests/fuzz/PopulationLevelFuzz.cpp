// A level of chain points, street corners, NPC definitions, population areas with their
// embedded entries, quest opportunities with their embedded conditions and scatter areas with
// their embedded density entries and prop kinds, made from the input and loaded whole through
// the World. Each object is a type byte, an id byte, an x byte and a count byte followed by that
// many value bytes: links for points and corners; for a population area its link, "maxItems",
// "triggerRadius", then (Item, share) pairs of entries; for an opportunity its link,
// "distance", then the conditions' fields five at a time; for a scatter area its link, "Seed",
// "Density", then (Item, Chance) pairs of entries. Loading places every scatter area's props;
// afterwards every population area and opportunity runs a bounded number of steps and zone
// tests; all of it must end cleanly.
#include "game/ai/population/ProcArea.h"
#include "game/ai/population/ProcNPC.h"
#include "game/ai/population/ProcQuest.h"
#include "scene/graph/CameraNode.h"
#include "tests/fuzz/FuzzLevel.h"
#include "tests/game/ai/population/ViewAlongX.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace {

constexpr int FloatProperty = 0, IntProperty = 2, ObjectProperty = 4;
constexpr size_t MaxObjects = 48;
constexpr size_t MaxValues = 40;
constexpr int UpdateSteps = 120;
constexpr uint32_t StepMs = 40;
const char* const TypeNames[] = {"polyLine", "pathUrban", "NPCDef",
                                 "procNPC",  "procQuest", "procNPCDef",
                                 "procArea", "procItem",  "procDensityDef"};
// The placed kinds; the entries (ids 6 and 9) are embedded only.
constexpr int PlacedTypeIds[] = {1, 2, 3, 4, 5, 7, 8};
constexpr int AreaTypeId = 4, QuestTypeId = 5, EntryTypeId = 6;
constexpr int ScatterTypeId = 7, DensityTypeId = 9;
const char* const ConditionFields[] = {"operator", "condition", "questType", "time", "count"};

struct Names {
    int32_t links, maxItems, triggerRadius, npcDefs, item, spawnPgt, distance, conditions;
    int32_t seed, density, procDens, chance;
    int32_t fields[std::size(ConditionFields)];
};

PropertyValueDesc Embedded(int32_t typeId, std::vector<PropertyRecordDesc> properties) {
    PropertyValueDesc value;
    value.typeId = typeId;
    value.object = std::make_shared<EntityRecordDesc>();
    value.object->properties = std::move(properties);
    return value;
}

std::vector<PropertyRecordDesc> AreaProperties(const Names& n, const std::vector<uint8_t>& v) {
    std::vector<PropertyRecordDesc> properties;
    if (v.size() > 1)
        properties.push_back(Property(n.maxItems, IntProperty, {IntValue(int8_t(v[1]))}));
    if (v.size() > 2)
        properties.push_back(
            Property(n.triggerRadius, FloatProperty, {FloatValue(float(int8_t(v[2])))}));
    std::vector<PropertyValueDesc> entries;
    for (size_t i = 3; i + 1 < v.size(); i += 2)
        entries.push_back(Embedded(
            EntryTypeId, {Property(n.item, IntProperty, {IntValue(v[i] % 66)}),
                          Property(n.spawnPgt, FloatProperty, {FloatValue(float(v[i + 1]))}),
                          Property(n.maxItems, IntProperty, {IntValue(v[i + 1] % 4)})}));
    if (!entries.empty()) properties.push_back(Property(n.npcDefs, ObjectProperty, entries));
    return properties;
}

std::vector<PropertyRecordDesc> QuestProperties(const Names& n, const std::vector<uint8_t>& v) {
    std::vector<PropertyRecordDesc> properties;
    if (v.size() > 1)
        properties.push_back(
            Property(n.distance, FloatProperty, {FloatValue(float(int8_t(v[1])))}));
    std::vector<PropertyValueDesc> conditions;
    for (size_t i = 2; i < v.size(); i += std::size(ConditionFields)) {
        std::vector<PropertyRecordDesc> fields;
        for (size_t f = 0; f < std::size(ConditionFields) && i + f < v.size(); ++f)
            fields.push_back(Property(n.fields[f], IntProperty, {IntValue(int8_t(v[i + f]))}));
        conditions.push_back(Embedded(1, std::move(fields)));
    }
    if (!conditions.empty())
        properties.push_back(Property(n.conditions, ObjectProperty, conditions));
    return properties;
}

std::vector<PropertyRecordDesc> ScatterProperties(const Names& n, const std::vector<uint8_t>& v) {
    std::vector<PropertyRecordDesc> properties;
    if (v.size() > 1)
        properties.push_back(Property(n.seed, FloatProperty, {FloatValue(float(int8_t(v[1])))}));
    if (v.size() > 2)
        properties.push_back(Property(n.density, FloatProperty, {FloatValue(float(v[2]))}));
    std::vector<PropertyValueDesc> entries;
    for (size_t i = 3; i + 1 < v.size(); i += 2)
        entries.push_back(Embedded(
            DensityTypeId, {Property(n.item, IntProperty, {IntValue(v[i] % 66)}),
                            Property(n.chance, FloatProperty, {FloatValue(float(v[i + 1]))})}));
    if (!entries.empty()) properties.push_back(Property(n.procDens, ObjectProperty, entries));
    return properties;
}

std::vector<uint8_t> LevelOf(const uint8_t* data, size_t size) {
    LevelDesc level;
    level.strings.Index("");
    for (int t = 0; t < int(std::size(TypeNames)); ++t)
        level.types.push_back({t + 1, level.strings.Index(TypeNames[t]), 0});
    Names n;
    n.links = level.strings.Index("Links");
    n.maxItems = level.strings.Index("maxItems");
    n.triggerRadius = level.strings.Index("triggerRadius");
    n.npcDefs = level.strings.Index("NPCDefs");
    n.item = level.strings.Index("Item");
    n.spawnPgt = level.strings.Index("spawnPgt");
    n.distance = level.strings.Index("distance");
    n.conditions = level.strings.Index("conditions");
    for (size_t f = 0; f < std::size(ConditionFields); ++f)
        n.fields[f] = level.strings.Index(ConditionFields[f]);
    n.seed = level.strings.Index("Seed");
    n.density = level.strings.Index("Density");
    n.procDens = level.strings.Index("ProcDens");
    n.chance = level.strings.Index("Chance");
    FolderRecordDesc folder;
    size_t at = 0;
    while (at + 4 <= size && folder.children.size() < MaxObjects) {
        const int32_t type = PlacedTypeIds[data[at] % std::size(PlacedTypeIds)];
        FolderChildDesc child;
        child.tag = 'e';
        child.typeId = type;
        child.entity.id = data[at + 1] % 64 + 1;
        child.entity.name = level.strings.Index("o" + std::to_string(folder.children.size()));
        child.entity.position[0] = float(int8_t(data[at + 2]));
        child.entity.position[1] = float(data[at + 2] % 11);
        const size_t count = std::min<size_t>(data[at + 3] % (MaxValues + 1), size - at - 4);
        const std::vector<uint8_t> values(data + at + 4, data + at + 4 + count);
        at += 4 + count;
        // Points and corners link to every value; areas and opportunities to the first.
        std::vector<PropertyValueDesc> links;
        for (size_t i = 0; i < values.size() && (i == 0 || type < AreaTypeId); ++i)
            links.push_back(IntValue(values[i] % 66));
        if (!links.empty())
            child.entity.properties.push_back(Property(n.links, IntProperty, links));
        std::vector<PropertyRecordDesc> more;
        if (type == AreaTypeId) more = AreaProperties(n, values);
        if (type == QuestTypeId) more = QuestProperties(n, values);
        if (type == ScatterTypeId) more = ScatterProperties(n, values);
        child.entity.properties.insert(child.entity.properties.end(), more.begin(), more.end());
        folder.children.push_back(child);
    }
    return WriteFuzzLevel(level, std::move(folder));
}

// A camera at the origin looking along +x, so that spawns have a view to keep out of.
void LookAlongX(World& world) {
    if (CameraNode* camera = world.GetCamera()) camera->frustumPlanes = ViewAlongX();
}

void RunAreas(World& world) {
    std::vector<ProcNPC*> areas;
    std::vector<ProcQuest*> opportunities;
    for (Entity* entity : world.entities) {
        if (auto* area = dynamic_cast<ProcNPC*>(entity)) areas.push_back(area);
        if (auto* opportunity = dynamic_cast<ProcQuest*>(entity))
            opportunities.push_back(opportunity);
    }
    for (int step = 0; step < UpdateSteps; ++step) {
        for (ProcNPC* area : areas) {
            area->spawnTimerMs = 0;
            area->Update(StepMs);
            area->IsPlayerInside(float(step % 21 - 10), float(step % 7));
        }
        for (ProcQuest* opportunity : opportunities) {
            opportunity->Update(StepMs);
            opportunity->IsInside({float(step % 21 - 10), float(step % 7), 0.0f});
            opportunity->EvaluateConditions();
            opportunity->RandomPointNear({});
        }
        ProcQuest::AdvanceTimers(StepMs);
        world.DestroyAllQueued();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzLevelFolder level(LevelOf(data, size));
    if (!level.Entered()) return 0;
    // Scatter areas place their props only where the device allows them.
    ProcArea::scatterEnabled = true;
    {
        World world;
        LoadFuzzLevel(world);
        LookAlongX(world);
        RunAreas(world);
    }
    return 0;
}
