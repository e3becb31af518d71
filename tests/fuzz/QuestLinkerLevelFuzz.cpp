// A level of quest linkers made from the input and loaded whole through the World, then each
// linker started, paid, tracked, stopped and sent to its quest level: signed iteration values,
// iteration lists of any length, tracking ids, types and quest-level names of every kind (empty,
// the level itself in other letter case, climbing out of the folder, absolute). Each object is
// an id byte and a count byte followed by that many value bytes, read in the order below.
#include "game/quests/QuestLinker.h"
#include "tests/fuzz/FuzzLevel.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace {

constexpr int IntLabelProperty = 1, IntProperty = 2, ObjectProperty = 4;
constexpr int LinkerType = 1, EntryType = 2;
constexpr size_t MaxObjects = 32;
const char* const Labels[] = {"", "FUZZ", "mine", "../x", "/abs", "NAME_A", "a04"};

std::vector<uint8_t> LevelOf(const uint8_t* data, size_t size) {
    LevelDesc level;
    level.strings.Index("");
    level.types.push_back({LinkerType, level.strings.Index("QuestLinker"), 0});
    level.types.push_back({EntryType, level.strings.Index("entry"), 0});
    for (const char* label : Labels) level.strings.Index(label);
    const auto S = [&](const char* text) { return level.strings.Index(text); };
    const auto label = [&](uint8_t byte) { return S(Labels[byte % std::size(Labels)]); };
    FolderRecordDesc folder;
    size_t at = 0;
    while (at + 2 <= size && folder.children.size() < MaxObjects) {
        FolderChildDesc child;
        child.tag = 'e';
        child.typeId = LinkerType;
        child.entity.id = data[at] % 32 + 1;
        child.entity.name = S(("L" + std::to_string(folder.children.size() % 4)).c_str());
        const size_t count = std::min<size_t>(data[at + 1], size - at - 2);
        at += 2;
        const uint8_t* v = data + at;
        at += count;
        std::vector<PropertyRecordDesc>& p = child.entity.properties;
        size_t i = 0;
        for (const char* key : {"levelToLoad", "nameTextID", "winSoundLabel"})
            if (i < count)
                p.push_back(Property(S(key), IntLabelProperty, {IntValue(0, label(v[i++]))}));
        for (const char* key : {"type", "trackingId", "enableCloseButton"})
            if (i < count) p.push_back(Property(S(key), IntProperty, {IntValue(int8_t(v[i++]))}));
        // The iterations: a count byte, then four signed bytes per entry, scaled to reach the
        // ends of the int range.
        if (i < count) {
            std::vector<PropertyValueDesc> entries;
            for (size_t n = v[i++] % 5; n > 0 && i + 4 <= count; --n) {
                auto entry = std::make_shared<EntityRecordDesc>();
                for (const char* key : {"energy", "cooldown", "experience", "reward"})
                    entry->properties.push_back(
                        Property(S(key), IntProperty, {IntValue(int8_t(v[i++]) * 16777216)}));
                PropertyValueDesc value;
                value.typeId = EntryType;
                value.object = entry;
                entries.push_back(value);
            }
            p.push_back(Property(S("questIteration"), ObjectProperty, entries));
        }
        folder.children.push_back(child);
    }
    return WriteFuzzLevel(level, std::move(folder));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzLevelFolder level(LevelOf(data, size));
    if (!level.Entered()) return 0;
    {
        World world;
        world.LoadLevel(FuzzLevelPath);
        world.InitAllObjects();
        for (QuestLinker* linker : QuestLinker::linkers.Items()) {
            linker->OnQuestStarted();
            for (int level = 0; level < 3; ++level) {
                linker->TrackProgress();
                linker->GiveReward();
                linker->currentIteration += level * 7 - 3;
            }
            linker->OnQuestStopped();
            linker->TrackEnd();
            linker->LoadQuestLevel();
            QuestLinker::ReturnFromQuestLevel();
            QuestLinker::ReturnToPreviousLevel();
        }
        QuestLinker::ReturnFromQuestLevel();
        QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
        QuestLinker::returnLevelName.clear();
        QuestLinker::returnLinkerName.clear();
    }
    return 0;
}
