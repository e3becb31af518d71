/*
 * Collects the bytes in a temporary file and renames it over the target as the last step. Writes
 * may be repeated until Sync closes the stream; Commit calls Sync itself if the caller has not.
 * Failures are remembered in the flags that later steps test, so a caller may ignore single
 * results and look only at Commit's. Discard removes what was not committed, called from a failed
 * Commit or from the destructor.
 */
#include "engine/core/WholeFileWriter.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <limits>

namespace {

std::atomic<WholeFileWriter::StageHook> stageHook{nullptr};

void Reach(WholeFileWriter::Stage stage, const std::string& path) {
    if (WholeFileWriter::StageHook hook = stageHook.load()) hook(stage, path.c_str());
}

// FileStream counts in 32 bits; larger writes go in pieces.
constexpr size_t MaxPiece = std::numeric_limits<int32_t>::max();

} // namespace

void WholeFileWriter::SetStageHook(StageHook hook) {
    stageHook.store(hook);
}

WholeFileWriter::WholeFileWriter(const std::string& path) : target(path) {
    opened = file.OpenFile(PooledString((path + TemporarySuffix).c_str()),
                           FileStream::ModeWrite | FileStream::ModeUpdate);
    // The stream normalises the file name; the file really written is the one to rename.
    temporary = file.GetPath();
    if (!opened) {
        LogErrorPrintf("WholeFileWriter: cannot write %s", temporary.c_str());
        return;
    }
    Reach(Stage::Opened, target);
}

WholeFileWriter::~WholeFileWriter() {
    if (!committed) Discard();
}

// Clearing opened makes a second call harmless: after a failed Commit the destructor discards
// again and must not remove the name twice.
void WholeFileWriter::Discard() {
    file.CloseFile();
    if (opened) std::remove(temporary.c_str());
    opened = false;
}

bool WholeFileWriter::Write(const void* data, size_t length) {
    if (!Ok() || synced) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0 && ok) {
        const size_t piece = length < MaxPiece ? length : MaxPiece;
        // A short count is as much a failure as an error code, and it ends the loop.
        if (file.Write(bytes, uint32_t(piece)) != int32_t(piece)) ok = false;
        bytes += piece;
        length -= piece;
    }
    Reach(Stage::PartWritten, target);
    return ok;
}

bool WholeFileWriter::Sync() {
    if (synced) return Ok();
    if (!Ok() || !file.Flush()) ok = false;
    file.CloseFile();
    // Set even after a failure, so a repeated call only reports the result and leaves the closed
    // stream alone.
    synced = true;
    if (ok) Reach(Stage::Synced, target);
    return Ok();
}

bool WholeFileWriter::Commit() {
    if (committed) return true;
    if (!opened) return false; // already logged
    // The rename does not go through FileStream, so the target's name needs the same normalising
    // that the stream gave the temporary one.
    const PooledString destination = NormalizePath(PooledString(target.c_str()));
    if (!Sync() || std::rename(temporary.c_str(), destination.c_str()) != 0) {
        LogErrorPrintf("WholeFileWriter: cannot replace %s", target.c_str());
        Discard();
        return false;
    }
    committed = true;
    Reach(Stage::Replaced, target);
    return true;
}

bool WriteFileWhole(const std::string& path, const void* data, size_t length) {
    WholeFileWriter out(path);
    // In two halves, so that a test can stop the process between them.
    const size_t half = length / 2;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Both results are dropped because Commit fails if either write did. A length of 5 goes out as
    // 2 and then 3 bytes.
    out.Write(bytes, half);
    out.Write(bytes + half, length - half);
    return out.Commit();
}
