#pragma once
// The record form of the tracking queue files: int32 id, one byte sent, int32 event count,
// int32 length, then the text and one zero byte, little-endian and unpadded. The main queue
// files put two int32 counters before the records; the priority file holds records only.
// Reading checks every length against the bytes the file holds; writing checks every write.
#include "engine/core/WholeFileWriter.h"
#include "online/tracking/TrackingMessage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataReader;

namespace tralo {

inline constexpr uint32_t QueueHeaderBytes = 8;
inline constexpr uint32_t RecordHeadBytes = 13;

// Bytes a message takes in a file.
inline uint32_t RecordBytes(const Message& message) {
    return RecordHeadBytes + uint32_t(message.text.size()) + 1;
}

// Reads one record into message; false (with one log line naming the file) when the file is
// damaged there, and the message is then to be dropped.
bool ReadQueueRecord(DataReader& reader, Message& message);
// Reads a record head and checks that the whole record lies within the file; the reader stands
// at the text afterwards. The length comes out as read.
bool ReadRecordHead(DataReader& reader, Message& message, uint32_t& textLength);

// A main queue file as loaded: its counters, its oldest records and where the rest begins.
struct MainQueueContents {
    int32_t lastMessageSent = Message::Unnumbered;
    int32_t lastRecordedMessageId = Message::Unnumbered;
    std::vector<std::unique_ptr<Message>> messages;
    // The offset of the first record not loaded.
    uint32_t readOffset = 0;
};

enum class QueueFileState { Missing, Damaged, Whole };

// Loads the header and up to loadLimit records of a main queue file, then checks that every
// further record lies within the file. Damaged: what precedes the damage is loaded, and an out
// of range header drops everything (both counters then Unnumbered).
QueueFileState ReadMainQueueFile(const std::string& path, size_t loadLimit,
                                 MainQueueContents& contents);
// Loads every record of a priority file; Damaged keeps the records before the damage.
QueueFileState ReadPrioQueueFile(const std::string& path,
                                 std::vector<std::unique_ptr<Message>>& messages);

// Writes a queue file whole (WholeFileWriter): every write is checked, the failure is sticky,
// Sync pushes the bytes to the disk and Commit puts the file in place of the old one. Tests can
// make writes fail after a number of bytes.
class QueueFileWriter {
public:
    explicit QueueFileWriter(const std::string& path) : file(path) {}

    bool IsOpen() const { return file.IsOpen(); }
    bool Ok() const { return file.Ok(); }
    void I32(int32_t value);
    void Bytes(const void* data, size_t length);
    void Record(const Message& message);
    // Flushes and syncs; false when any write of the file failed. The old file is untouched.
    bool Sync() { return file.Sync(); }
    // Syncs and replaces the old file; false (the old file kept) when any step failed.
    bool Commit() { return file.Commit(); }

    // Test seam: from now on all writes together may store only this many bytes before they
    // fail; a negative budget lifts the limit.
    static void SetWriteBudget(int64_t bytes);

private:
    WholeFileWriter file;
};

} // namespace tralo
