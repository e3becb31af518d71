#pragma once
// Builds the quest save blocks byte by byte, independently of the engine's quest classes: the
// linker record (the quest progress record, the linker's four fields and its cooldown ends),
// the quest block of save_quests (count, records, active step names), the hidden block of
// save_hiddenquests (count, records) and the hidden-state block of a level (count, name and
// flags per object), and the key-value save file that carries a block. Damaged variants come
// from the count overrides and Cut/Append on the bytes.
#include "tools/lib/KeyValueFileWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct QuestLinkerRecordValues {
    int32_t state = 0;
    int32_t level = 0;
    uint64_t completedLevels = 0;
    uint64_t unlockedLevels = 1;
    bool offered = false;
    int32_t completions = 0;
    bool isNew = false;
    bool completionsInitialized = false;
    bool allLevelsDone = false;
    int32_t nextAvailableTime = 0;
    int32_t numLevels = 1;
    int32_t progressTotal = 0;
    int32_t progressDone = 0;
    // One per iteration of the linker's template.
    std::vector<int32_t> cooldownEnds;
};

class QuestSaveWriter {
public:
    static constexpr int32_t SaveVersion = 106;

    // The 32-byte quest progress record of the values.
    static std::vector<uint8_t> ProgressRecord(const QuestLinkerRecordValues& values);
    // 48 bytes and 4 per cooldown end.
    static std::vector<uint8_t> LinkerRecord(const QuestLinkerRecordValues& values);

    void Linker(const QuestLinkerRecordValues& values) { linkers.push_back(values); }
    void ActiveStep(const std::string& name) { stepNames.push_back(name); }
    // The hidden-state block's records.
    void HiddenState(const std::string& name, uint8_t flags) { states.push_back({name, flags}); }
    // Counts written instead of the true ones.
    void SetLinkerCount(uint32_t count) { linkerCount = count; }
    void SetStepCount(uint32_t count) { stepCount = count; }
    void SetStateCount(uint32_t count) { stateCount = count; }

    // N, the records and then M and the step names.
    std::vector<uint8_t> QuestBlock() const;
    // H and the records.
    std::vector<uint8_t> HiddenBlock() const;
    // K and the records.
    std::vector<uint8_t> HiddenStateBlock() const;

    // A save file of the game: "save_version" and the "data" blob.
    static KeyValueFileWriter SaveFile(const std::vector<uint8_t>& data,
                                       int32_t version = SaveVersion);

    // The first size bytes (all when there are fewer).
    static std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size);
    static std::vector<uint8_t> Append(std::vector<uint8_t> bytes,
                                       const std::vector<uint8_t>& extra);

private:
    struct State {
        std::string name;
        uint8_t flags = 0;
    };
    std::vector<uint8_t> Records() const;

    std::vector<QuestLinkerRecordValues> linkers;
    std::vector<std::string> stepNames;
    std::vector<State> states;
    std::optional<uint32_t> linkerCount;
    std::optional<uint32_t> stepCount;
    std::optional<uint32_t> stateCount;
};
