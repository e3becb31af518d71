#pragma once
// The record form of the tracking queue files: int32 id, one byte sent, int32 event count,
// int32 length, then the text and one zero byte, little-endian and unpadded. The main queue
// files put two int32 counters before the records; the priority file holds records only.
// Reading checks every length against the bytes the file holds; writing checks every write.
#include "online/tracking/TrackingMessage.h"

#include <cstdint>
#include <cstdio>
#include <string>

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

// Writes a queue file: every write is checked, the failure is sticky, and Finish pushes the
// bytes to the disk. Tests can make writes fail after a number of bytes.
class QueueFileWriter {
public:
    // Opens the file for writing, replacing its contents.
    explicit QueueFileWriter(const std::string& path);
    ~QueueFileWriter();
    QueueFileWriter(const QueueFileWriter&) = delete;
    QueueFileWriter& operator=(const QueueFileWriter&) = delete;

    bool IsOpen() const { return file != nullptr; }
    bool Ok() const { return file != nullptr && ok; }
    void I32(int32_t value);
    void Bytes(const void* data, size_t length);
    void Record(const Message& message);
    // Flushes and closes; false when any write of the file failed.
    bool Finish();

    // Test seam: from now on all writes together may store only this many bytes before they
    // fail; a negative budget lifts the limit.
    static void SetWriteBudget(int64_t bytes);

private:
    FILE* file = nullptr;
    bool ok = true;
};

} // namespace tralo
