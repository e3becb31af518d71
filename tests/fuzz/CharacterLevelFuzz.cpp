// A level of character definitions and characters made from the input and loaded whole through
// the World, then stepped: definition links of any kind to any object, collision volume scales,
// "State" pairs naming the character machine, another or none, health, name lists and the
// death switches, the relation and effect lists, the level ramp, the stamina and the embedded
// ally and level entries as the input makes them. Each object is a type byte, an id byte and a
// count byte followed by that many value bytes, read in the order of the keys below.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "tests/fuzz/FuzzLevel.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/StatesGameWriter.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace {

constexpr int FloatProperty = 0, IntLabelProperty = 1, IntProperty = 2, ObjectProperty = 4,
              LabelPairProperty = 5, VectorProperty = 6;
constexpr size_t MaxObjects = 32;
constexpr int MaxSteps = 200;
constexpr int UpdateSteps = 8;
const char* const TypeNames[] = {"NPCDef", "VehicleDef", "PlayerDef", "npc", "vehicle", "player"};
constexpr int TypeCount = int(std::size(TypeNames));
// The type of the embedded entries (courage allies, levels): a plain entity.
constexpr int EntryType = TypeCount + 1;
const char* const Labels[] = {"character", "Idle", "Walk", "Death", "Corpse", "", "other"};

std::vector<uint8_t> MachineBytes() {
    using W = StatesGameWriter;
    W writer;
    W::Machine machine{"character", {}, {}};
    const char* names[] = {"Idle", "Walk", "Death", "Corpse"};
    for (const char* name : names) {
        W::State s;
        s.name = name;
        s.groups.push_back({std::string(name) + "_anim", 0, {}});
        W::Transition next;
        next.target = std::string("Walk");
        s.transitions.push_back(next);
        machine.states.push_back(s);
    }
    machine.states[2].params = {{"StateType", 4}, {"uncontrolledTypeList", 6}};
    writer.machines.push_back(machine);
    return writer.Build();
}

std::vector<uint8_t> LevelOf(const uint8_t* data, size_t size) {
    LevelDesc level;
    level.strings.Index("");
    for (int t = 0; t < TypeCount; ++t)
        level.types.push_back({t + 1, level.strings.Index(TypeNames[t]), 0});
    level.types.push_back({EntryType, level.strings.Index("entry"), 0});
    for (const char* label : Labels) level.strings.Index(label);
    const auto S = [&](const char* text) { return level.strings.Index(text); };
    const auto label = [&](uint8_t byte) { return S(Labels[byte % std::size(Labels)]); };
    FolderRecordDesc folder;
    size_t at = 0;
    while (at + 3 <= size && folder.children.size() < MaxObjects) {
        FolderChildDesc child;
        child.tag = 'e';
        child.typeId = data[at] % TypeCount + 1;
        child.entity.id = data[at + 1] % 32 + 1;
        child.entity.name = S(("o" + std::to_string(folder.children.size())).c_str());
        const size_t count = std::min<size_t>(data[at + 2], size - at - 3);
        at += 3;
        const uint8_t* v = data + at;
        at += count;
        std::vector<PropertyRecordDesc>& p = child.entity.properties;
        // Links of every kind, the volume scale, "State", health, names, the death switches.
        const char* links[] = {"NPCDef", "VehicleDef", "PlayerDef"};
        size_t i = 0;
        for (const char* link : links)
            if (i < count) p.push_back(Property(S(link), IntProperty, {IntValue(v[i++] % 34)}));
        if (i + 3 <= count) {
            PropertyValueDesc scale;
            for (int k = 0; k < 3; ++k) scale.floats.push_back(float(int8_t(v[i++])) / 32.0f);
            p.push_back(Property(S("CollisionVolumeScale"), VectorProperty, {scale}));
        }
        if (i + 2 <= count) {
            PropertyValueDesc pair;
            pair.first = label(v[i++]);
            pair.second = label(v[i++]);
            p.push_back(Property(S("State"), LabelPairProperty, {pair}));
        }
        if (i < count)
            p.push_back(Property(S("Health"), FloatProperty, {FloatValue(float(v[i++]) - 8.0f)}));
        if (i < count) {
            std::vector<PropertyValueDesc> names;
            for (size_t n = v[i++] % 4; n > 0 && i < count; --n)
                names.push_back(IntValue(0, label(v[i++])));
            p.push_back(Property(S("nameTextID"), IntLabelProperty, names));
        }
        if (i < count) {
            const uint8_t bits = v[i++];
            p.push_back(Property(S("hideOnDie"), IntProperty, {IntValue(bits & 1)}));
            p.push_back(
                Property(S("replaceModelByEffect"), IntProperty, {IntValue(bits >> 1 & 1)}));
            p.push_back(Property(S("hideOnDieEffect"), IntProperty, {IntValue(bits >> 2)}));
        }
        // The NPC's relation lists and the vehicle's effects: a count byte, then the links.
        for (const char* list :
             {"JoinAttackType", "Preys", "IncludeToTargets", "ExplosionEffect"}) {
            if (i >= count) break;
            std::vector<PropertyValueDesc> ids;
            for (size_t n = v[i++] % 5; n > 0 && i < count; --n)
                ids.push_back(IntValue(v[i++] % 34));
            p.push_back(Property(S(list), IntProperty, ids));
        }
        // The level ramp, the stamina and an emitter link, signed.
        for (const char* key : {"IdleAI", "StartLevel", "EndLevel", "healthMult", "staminaTime",
                                "staminaRestoreTime", "DamageEmmiter50"})
            if (i < count) p.push_back(Property(S(key), IntProperty, {IntValue(int8_t(v[i++]))}));
        // Courage allies and player levels: a count byte, then one byte per entry.
        if (i < count) {
            std::vector<PropertyValueDesc> entries;
            for (size_t n = v[i++] % 4; n > 0 && i < count; --n) {
                const uint8_t b = v[i++];
                auto entry = std::make_shared<EntityRecordDesc>();
                entry->properties = {
                    Property(S("CourageAllyBonus"), FloatProperty, {FloatValue(float(int8_t(b)))}),
                    Property(S("CourageAlly"), IntProperty, {IntValue(b % 34)}),
                    Property(S("energy"), IntProperty, {IntValue(int8_t(b) * 1000000)}),
                    Property(S("health"), FloatProperty, {FloatValue(float(b) - 8.0f)})};
                PropertyValueDesc value;
                value.typeId = EntryType;
                value.object = entry;
                entries.push_back(value);
            }
            p.push_back(Property(S("CourageAlliesList"), ObjectProperty, entries));
            p.push_back(Property(S("Levels"), ObjectProperty, entries));
        }
        folder.children.push_back(child);
    }
    return WriteFuzzLevel(level, std::move(folder));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> machine = MachineBytes();
    const FuzzLevelFolder level(LevelOf(data, size));
    if (!level.Entered()) return 0;
    {
        StateDataRegistry registry;
        MemoryStream stream(machine.data(), uint32_t(machine.size()), PooledString());
        registry.LoadStream(stream);
        World world;
        world.LoadLevel(FuzzLevelPath);
        world.Init();
        for (int i = 0; i < MaxSteps && !world.InitLevelStep(); ++i) {
        }
        for (int i = 0; i < MaxSteps && !world.FinishLevelStep(); ++i) {
        }
        for (int i = 0; i < UpdateSteps; ++i) world.Update(true);
    }
    ActorStateCollection::DestroyAll();
    return 0;
}
