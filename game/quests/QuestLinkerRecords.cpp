// The quest linkers' records in the game's quest saves: save_quests holds every linker's record
// and the active collection steps, save_hiddenquests the records of the hidden linkers. The
// records have no length of their own, so a block is matched to the linkers of the level by its
// count and size alone; a block that does not match is refused before anything is applied.
#include "engine/core/DataReader.h"
#include "engine/core/PooledString.h"
#include "engine/core/WritableStream.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"

#include <algorithm>
#include <vector>

namespace {

// Without an installed hook the answer is false, so Save writes nothing and Load refuses.
bool QuestSaving() {
    return Quest::gameHooks.questSaving && Quest::gameHooks.questSaving();
}

// One linker's record as read, before it is applied.
struct LinkerRecord {
    // Filled completely before ApplyRecord sees it, so that a failed read leaves the linker and
    // its quest as they were.
    Quest::Progress progress;
    int32_t nextAvailableTime = 0;
    int32_t numLevels = 0;
    int32_t progressTotal = 0;
    int32_t progressDone = 0;
    std::vector<int32_t> cooldownEnds;
};

// Reads the fields in the order Save writes them: progress record, four integers, cooldown ends.
// Only the record is filled; the linker serves for its iteration count and its quest's check.
bool ReadLinkerRecord(DataReader& in, const QuestLinker& linker, LinkerRecord& record) {
    if (!Quest::ReadProgressRecord(in, record.progress) || !in.I32(record.nextAvailableTime) ||
        !in.I32(record.numLevels) || !in.I32(record.progressTotal) || !in.I32(record.progressDone))
        return false;
    // The data holds no count of ends, so the linker's own iterations decide how many are read.
    // With another number of iterations than at saving, every later record would be read from the
    // wrong place.
    record.cooldownEnds.resize(linker.iterations.size());
    for (int32_t& end : record.cooldownEnds)
        if (!in.I32(end)) return false;
    const Quest::Progress& p = record.progress;
    // A linked quest judges the progress itself; without one only the state's range and a level of
    // at least 0 are checked.
    const bool accepted = linker.quest ? linker.quest->AcceptsProgress(p)
                                       : p.state >= Quest::StateInactive &&
                                             p.state <= Quest::StateStopped && p.level >= 0;
    if (!accepted)
        return in.Fail("a quest linker's record with state %d and level %d", p.state, p.level);
    return true;
}

// The linker's copies of the quest's progress, refreshed as the records are written and read.
void CopyProgress(QuestLinker& linker, const Quest::Progress& p) {
    linker.state = p.state;
    linker.level = p.level;
    linker.completedLevels = p.completedLevels;
    linker.unlockedLevels = p.unlockedLevels;
    linker.offered = p.offered;
    linker.completions = p.completions;
    linker.isNew = p.isNew;
    linker.completionsInitialized = p.completionsInitialized;
    linker.allLevelsDone = p.allLevelsDone;
}

void ApplyRecord(QuestLinker& linker, const LinkerRecord& record) {
    // The quest takes the progress first and the copies are then read back from it, so that the
    // linker mirrors what the quest really holds and not merely what the record said.
    if (linker.quest) {
        linker.quest->ApplyProgress(record.progress);
        CopyProgress(linker, linker.quest->GetProgress());
    } else {
        CopyProgress(linker, record.progress);
    }
    linker.nextAvailableTime = record.nextAvailableTime;
    linker.numLevels = record.numLevels;
    linker.progressTotal = record.progressTotal;
    linker.progressDone = record.progressDone;
    // Has one entry per iteration already, as ReadLinkerRecord sized it, which StartCooldown needs
    // for its index.
    linker.cooldownEnds = record.cooldownEnds;
    // Level 1 of 3 iterations gives 1; level 3 or more gives 3, which ClampIteration turns into 0
    // at its next use.
    linker.currentIteration = std::min(linker.level, int32_t(linker.iterations.size()));
}

// The records of the linkers, in order, read whole; false when one is cut short or damaged.
bool ReadRecords(DataReader& in, const std::vector<QuestLinker*>& linkers,
                 std::vector<LinkerRecord>& records) {
    records.resize(linkers.size());
    // Records carry no names: record i belongs to linker i, so the linkers must stand in the same
    // order as when they were saved.
    for (size_t i = 0; i < linkers.size(); ++i)
        if (!ReadLinkerRecord(in, *linkers[i], records[i])) return false;
    return true;
}

uint64_t BytesOf(const std::vector<QuestLinker*>& linkers) {
    // Summed in 64 bits, so that the total cannot wrap and pass the callers' comparison with the
    // bytes left.
    uint64_t bytes = 0;
    for (const QuestLinker* linker : linkers) bytes += linker->RecordSize();
    return bytes;
}

// Keeps the order of the linker list, by which SaveHidden and LoadHidden pair records with
// linkers.
std::vector<QuestLinker*> HiddenLinkers() {
    std::vector<QuestLinker*> hidden;
    for (QuestLinker* linker : QuestLinker::linkers.Items())
        if (linker->IsHiddenLinker()) hidden.push_back(linker);
    return hidden;
}

// Must run while the questSaving hook says yes: otherwise each Save returns without writing and
// the count stands with no records behind it.
void WriteRecords(WritableStream& stream, const std::vector<QuestLinker*>& linkers) {
    const uint32_t count = uint32_t(linkers.size());
    stream.Write(&count, sizeof count);
    for (QuestLinker* linker : linkers) linker->Save(stream);
}

} // namespace

uint32_t QuestLinker::RecordSize() const {
    // With 3 iterations this is 48 + 3 * 4 = 60 bytes. Of the fixed 48, the four integers that
    // Save writes after the progress take 16, which leaves 32 for the progress record. A field
    // added to Save or ReadLinkerRecord must be counted here too, as both block loaders check
    // sizes with it.
    return FixedRecordSize + uint32_t(iterations.size()) * sizeof(int32_t);
}

int QuestLinker::Save(WritableStream& stream) {
    if (!QuestSaving()) return 0;
    if (quest) {
        // Saving also refreshes the mirrored copies, so the linker agrees with its quest from here
        // on.
        CopyProgress(*this, quest->GetProgress());
        numLevels = quest->numLevels;
        currentIteration = std::min(level, int32_t(iterations.size()));
        quest->Save(stream);
    } else {
        // The values must follow the order of the fields in Quest::Progress.
        Quest::WriteProgressRecord(stream,
                                   {state, level, completedLevels, unlockedLevels, offered,
                                    completions, isNew, completionsInitialized, allLevelsDone});
    }
    const int32_t fields[] = {nextAvailableTime, numLevels, progressTotal, progressDone};
    stream.Write(fields, sizeof fields);
    for (size_t i = 0; i < iterations.size(); ++i) {
        // Writes one end per iteration whatever the length of cooldownEnds, with 0 for a missing
        // one, so that the record has exactly RecordSize bytes.
        const int32_t end = i < cooldownEnds.size() ? cooldownEnds[i] : 0;
        stream.Write(&end, sizeof end);
    }
    return 1;
}

bool QuestLinker::Load(Stream& stream) {
    if (!QuestSaving()) return false;
    DataReader in(stream, "a quest linker's record");
    LinkerRecord record;
    if (!ReadLinkerRecord(in, *this, record)) return false;
    ApplyRecord(*this, record);
    return true;
}

void QuestLinker::SaveAll(WritableStream& stream) {
    WriteRecords(stream, linkers.Items());
    QuestStep::SaveActiveSteps(stream);
}

bool QuestLinker::LoadAll(Stream& stream) {
    DataReader in(stream, "the quest block");
    const std::vector<QuestLinker*>& all = linkers.Items();
    // Cleared before the count is read, so a block too short to hold a count is not taken for
    // another level's.
    otherLevelsQuests = false;
    uint32_t count = 0;
    if (!in.U32(count)) return false;
    if (count != all.size()) {
        otherLevelsQuests = true;
        return in.Fail("%u quest linker records for %zu linkers", count, all.size());
    }
    // The records, then at least the step list's count.
    if (in.Remaining() < BytesOf(all) + sizeof(uint32_t))
        return in.Fail("%u bytes for %zu quest linker records", in.Remaining(), all.size());
    std::vector<LinkerRecord> records;
    std::vector<PooledString> stepNames;
    // The step names are read before the first record is applied as well, so a damaged step list
    // leaves all linkers unchanged.
    if (!ReadRecords(in, all, records) || !QuestStep::ReadActiveStepNames(in, stepNames))
        return false;
    // What follows the block belongs to the game.
    in.Sync();
    for (size_t i = 0; i < all.size(); ++i) ApplyRecord(*all[i], records[i]);
    // Comes last, when the linked quests already hold their loaded progress.
    QuestStep::ActivateNamedSteps(stepNames);
    return true;
}

void QuestLinker::SaveHidden(WritableStream& stream) {
    WriteRecords(stream, HiddenLinkers());
}

bool QuestLinker::LoadHidden(Stream& stream) {
    DataReader in(stream, "the hidden quest block");
    const std::vector<QuestLinker*> hidden = HiddenLinkers();
    otherLevelsHiddenQuests = false;
    uint32_t count = 0;
    if (!in.U32(count)) return false;
    if (count != hidden.size()) {
        otherLevelsHiddenQuests = true;
        return in.Fail("%u hidden quest linker records for %zu linkers", count, hidden.size());
    }
    // The block ends the data: it is exactly the records.
    if (in.Remaining() != BytesOf(hidden))
        return in.Fail("%u bytes for %zu hidden quest linker records", in.Remaining(),
                       hidden.size());
    std::vector<LinkerRecord> records;
    // All records are read before the first is applied, so a bad one in the middle changes no
    // linker.
    if (!ReadRecords(in, hidden, records)) return false;
    for (size_t i = 0; i < hidden.size(); ++i) {
        QuestLinker& linker = *hidden[i];
        ApplyRecord(linker, records[i]);
        if (!linker.quest || linker.quest->steps.size() != 1) continue;
        QuestStep& step = *linker.quest->steps.front();
        // Activate resets the step's counters, so the saved progress has to be set after it: with
        // progressDone 4 the counter is reset first and then given 4. Activate ignores a step that
        // is already done, and the next line then leaves its counter alone.
        if (step.state != QuestStep::StateActive && linker.state == StateStarted) step.Activate();
        if (step.state == QuestStep::StateActive) step.SetCounterValue(0, 0, linker.progressDone);
    }
    return true;
}
