#include "game/quests/QuestLinker.h"

#include "engine/core/DataReader.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/WritableStream.h"

#include <vector>

namespace {

// A linker's record: its name, its state and its current step.
void WriteRecord(WritableStream& stream, const QuestLinker& linker) {
    WritePooledString(stream, linker.GetName() ? *linker.GetName() : PooledString::Empty);
    stream.Write(&linker.state, sizeof linker.state);
    stream.Write(&linker.currentStep, sizeof linker.currentStep);
}

// A length and two integers.
constexpr uint32_t MinRecordSize = 2 + 2 * sizeof(int32_t);

struct Record {
    PooledString name;
    int32_t state = QuestLinker::StateIdle;
    int32_t step = QuestLinker::NoStep;
};

// Every record of the stream, or false when it is cut short; nothing is applied before all are
// read.
bool ReadRecords(Stream& stream, const char* what, std::vector<Record>& records) {
    DataReader in(stream, what);
    uint32_t count = 0;
    if (!in.U32(count) || !in.CanHold(count, MinRecordSize, "quest linker records")) return false;
    records.resize(count);
    for (Record& record : records)
        if (!in.Text(record.name) || !in.I32(record.state) || !in.I32(record.step)) return false;
    return true;
}

bool IsActive(const QuestLinker* linker) {
    return linker->state == QuestLinker::StateActive || linker->state == QuestLinker::StateDone;
}

} // namespace

void QuestLinker::SaveActive(WritableStream& stream) {
    uint32_t count = 0;
    for (const QuestLinker* linker : linkers.Items()) count += IsActive(linker) ? 1 : 0;
    stream.Write(&count, sizeof count);
    for (const QuestLinker* linker : linkers.Items())
        if (IsActive(linker)) WriteRecord(stream, *linker);
}

bool QuestLinker::LoadActive(Stream& stream) {
    std::vector<Record> records;
    if (!ReadRecords(stream, "the active quest linkers", records)) return false;
    uint32_t active = 0;
    for (const QuestLinker* linker : linkers.Items()) active += IsActive(linker) ? 1 : 0;
    if (records.size() != active) return true;
    for (const Record& record : records)
        if (QuestLinker* linker = FindByName(record.name.c_str())) {
            linker->state = record.state;
            linker->currentStep = record.step;
        }
    return true;
}

void QuestLinker::SaveAll(WritableStream& stream) {
    const uint32_t count = uint32_t(linkers.size());
    stream.Write(&count, sizeof count);
    for (const QuestLinker* linker : linkers.Items()) WriteRecord(stream, *linker);
}

bool QuestLinker::LoadAll(Stream& stream) {
    std::vector<Record> records;
    if (!ReadRecords(stream, "the quest linkers", records)) return false;
    if (records.size() != linkers.size()) return true;
    for (size_t i = 0; i < records.size(); ++i) {
        linkers.Items()[i]->state = records[i].state;
        linkers.Items()[i]->currentStep = records[i].step;
    }
    return true;
}

QuestLinker::AfterReturn QuestLinker::ReturnFromQuestLevel() {
    if (questLevelState == QuestLevelWon || questLevelState == QuestLevelFailed) {
        if (QuestLinker* linker = FindByName(activeLinkerName))
            linker->state = questLevelState == QuestLevelWon ? StateDone : StateIdle;
        questLevelResult = questLevelState;
        questLevelState = QuestLevelNone;
        returnLevel.clear();
        return AfterReturn::SaveProgress;
    }
    if (questLevelState == QuestLevelPlaying) return AfterReturn::Nothing;
    return AfterReturn::SaveLastLevel;
}

QuestLinker* QuestLinker::FindByName(const std::string& name) {
    for (QuestLinker* linker : linkers.Items())
        if (linker->GetName() && name == linker->GetName()->c_str()) return linker;
    return nullptr;
}
