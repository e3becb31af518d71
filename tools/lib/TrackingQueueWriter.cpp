/*
 * Collects a queue file in memory, in call order. Add and AddNumbered both end in AddWithLength,
 * which alone knows the record layout. Cut and SaveFile leave the buffer unchanged, so one writer
 * can give several variants.
 */
#include "tools/lib/TrackingQueueWriter.h"

#include "tools/lib/StreamWriter.h"

#include <algorithm>

TrackingQueueWriter TrackingQueueWriter::MainFile(int32_t lastMessageSent,
                                                  int32_t lastRecordedMessageId) {
    TrackingQueueWriter writer;
    writer.I32(lastMessageSent);
    writer.I32(lastRecordedMessageId);
    return writer;
}

void TrackingQueueWriter::I32(int32_t value) {
    // Low byte first: 258 becomes 02 01 00 00. The unsigned cast makes -1 four FF bytes.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

void TrackingQueueWriter::Add(const TrackingRecord& record) {
    AddWithLength(record, int32_t(record.text.size()));
}

void TrackingQueueWriter::AddWithLength(const TrackingRecord& record, int32_t length) {
    I32(record.id);
    bytes.push_back(record.sent ? 1 : 0);
    I32(record.eventCount);
    I32(length);
    bytes.insert(bytes.end(), record.text.begin(), record.text.end());
    bytes.push_back(0);
}

void TrackingQueueWriter::AddNumbered(int32_t count, int32_t firstId) {
    // From firstId 5, three records get 5, 6 and 7; a negative firstId is repeated instead of
    // counted up.
    for (int32_t i = 0; i < count; ++i)
        Add({firstId < 0 ? firstId : firstId + i, false, 1, "{\"n\":" + std::to_string(i) + "}"});
}

std::vector<uint8_t> TrackingQueueWriter::Cut(size_t count) const {
    return std::vector<uint8_t>(bytes.begin(),
                                bytes.begin() + std::ptrdiff_t(std::min(count, bytes.size())));
}

bool TrackingQueueWriter::SaveFile(const std::string& path) const {
    return SaveBytes(path, bytes);
}
