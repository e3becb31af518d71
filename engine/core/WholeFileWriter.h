#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside it, which is
// flushed, synced and renamed over the old file only once every write succeeded. A process
// killed at any moment leaves the old file or the new one in place, never a cut one. Every save
// of the system (settings tables, tracking queues, the pricing cache) is written this way. The
// path is normalised as FileStream does it: the file name is written lower-cased.
#include "engine/core/FileStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

class WholeFileWriter {
public:
    static constexpr const char* TemporarySuffix = ".tmp";

    // The points of a write that a test can stop the process at.
    enum class Stage {
        Opened,      // the temporary file exists, nothing is written
        PartWritten, // after each write
        Synced,      // the bytes are on the disk, the old file is still in place
        Replaced,    // the new file took the old one's place
    };
    using StageHook = void (*)(Stage stage, const char* path);
    // Test seam: called at every stage of every write; null (the default) in the game.
    static void SetStageHook(StageHook hook);

    // Opens the temporary file; a failure is logged and leaves the writer failed.
    explicit WholeFileWriter(const std::string& path);
    // A file that was not committed is removed; the old one stays.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    bool IsOpen() const { return opened; }
    // No write has failed so far.
    bool Ok() const { return opened && ok; }
    // Every byte written from now on is XORed with the value (0: none).
    void SetXorByte(uint8_t value) { file.SetXorByte(value); }
    // Failures are sticky: once one write failed, the file will not be committed.
    bool Write(const void* data, size_t length);
    void Fail() { ok = false; }
    // Flushes, syncs and closes the temporary file; the old file is not touched yet.
    bool Sync();
    // Syncs when not done yet, then renames the file over the old one. False (and the old file
    // stays, the temporary one is removed) when any step failed.
    bool Commit();

private:
    void Discard();

    std::string target;
    FileStream file;
    PooledString temporary;
    bool opened = false;
    bool ok = true;
    bool synced = false;
    bool committed = false;
};

// The bytes as the whole new content of path; false with a log line, the old file kept.
bool WriteFileWhole(const std::string& path, const void* data, size_t length);
