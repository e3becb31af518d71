// A level of road intersections and races made from the input and loaded whole through the
// World: road links and circuit points as hostile as the input makes them (repeats, links to
// nothing or to a race, loops), and off-course distances from the input. Each object is a type
// byte, an id byte, an x byte and a count byte followed by that many value bytes (link ids; a
// race's first two values are its distances, the rest its circuit points). After loading every
// race is started, stepped through its countdown and some racing, and ended: all of it must end.
#include "game/objects/RaceDef.h"
#include "tests/fuzz/FuzzLevel.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace {

constexpr int FloatProperty = 0, IntProperty = 2;
constexpr size_t MaxObjects = 48;
constexpr size_t MaxValues = 24;
constexpr int RaceSteps = 120;
constexpr uint32_t StepMs = 40;
const char* const TypeNames[] = {"pathRoadIntersection", "RaceDef"};
constexpr int TypeCount = int(std::size(TypeNames));
constexpr int RaceTypeId = 2;

std::vector<uint8_t> LevelOf(const uint8_t* data, size_t size) {
    LevelDesc level;
    level.strings.Index("");
    for (int t = 0; t < TypeCount; ++t)
        level.types.push_back({t + 1, level.strings.Index(TypeNames[t]), 0});
    const int32_t links = level.strings.Index("Links"),
                  circuit = level.strings.Index("CircuitPoints"),
                  win = level.strings.Index("MinimumWinPosition"),
                  countdown = level.strings.Index("Countdown"),
                  d0 = level.strings.Index("distanceTrigger0"),
                  d1 = level.strings.Index("distanceTrigger1");
    FolderRecordDesc folder;
    size_t at = 0;
    std::vector<uint8_t> bytes;
    while (at + 4 <= size && folder.children.size() < MaxObjects) {
        FolderChildDesc child = ReadFuzzObject(level, data, size, at, TypeCount, MaxValues,
                                               folder.children.size(), bytes);
        const int32_t type = child.typeId;
        std::vector<PropertyValueDesc> values;
        for (uint8_t byte : bytes) values.push_back(IntValue(byte % 66));
        if (type == RaceTypeId) {
            const float near = values.empty() ? 0.0f : float(values[0].first);
            const float far = values.size() < 2 ? 0.0f : float(values[1].first);
            std::vector<PropertyValueDesc> points(
                values.begin() + std::min<size_t>(2, values.size()), values.end());
            child.entity.properties = {Property(circuit, IntProperty, points),
                                       Property(win, IntProperty, {IntValue(int32_t(at % 4))}),
                                       Property(countdown, IntProperty, {IntValue(1)}),
                                       Property(d0, FloatProperty, {FloatValue(near)}),
                                       Property(d1, FloatProperty, {FloatValue(far)})};
        } else if (!values.empty()) {
            child.entity.properties = {Property(links, IntProperty, values)};
        }
        folder.children.push_back(child);
    }
    return WriteFuzzLevel(level, std::move(folder));
}

void RunTheRaces(World& world) {
    std::vector<RaceDef*> races;
    for (Entity* entity : world.entities)
        if (auto* race = dynamic_cast<RaceDef*>(entity)) races.push_back(race);
    for (RaceDef* race : races) {
        race->StartRace();
        for (int i = 0; i < RaceSteps; ++i) race->Update(StepMs);
        Vec3 at;
        for (uint32_t place = 0; place < 4; ++place) race->GetPlacePosition(place, at);
        race->EndRace();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzLevelFolder level(LevelOf(data, size));
    if (!level.Entered()) return 0;
    {
        World world;
        LoadFuzzLevel(world);
        RunTheRaces(world);
    }
    return 0;
}
