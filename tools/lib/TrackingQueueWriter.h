#pragma once
// Writes the tracking manager's queue files: a main queue file ("tracking_data1.dat" or
// "tracking_data2.dat": two int32 counters, then records) and the priority file (records only).
// A record is int32 id, one byte sent, int32 event count, int32 length, the text and a zero byte.
// Damaged variants come from the bytes: cut them, or write a record with a length of its own.
#include <cstdint>
#include <string>
#include <vector>

struct TrackingRecord {
    int32_t id = -1;
    bool sent = false;
    int32_t eventCount = 1;
    std::string text;
};

class TrackingQueueWriter {
public:
    // A main queue file starts with its counters; without them it is the priority file.
    static TrackingQueueWriter MainFile(int32_t lastMessageSent, int32_t lastRecordedMessageId);
    static TrackingQueueWriter PrioFile() { return TrackingQueueWriter(); }

    void Add(const TrackingRecord& record);
    // A record whose length field says length, whatever the text holds.
    void AddWithLength(const TrackingRecord& record, int32_t length);
    // n records "{"n":i}" numbered from firstId (ids -1 stay -1).
    void AddNumbered(int32_t count, int32_t firstId);

    const std::vector<uint8_t>& Bytes() const { return bytes; }
    // The first count bytes: a file cut off there.
    std::vector<uint8_t> Cut(size_t count) const;
    bool SaveFile(const std::string& path) const;

private:
    void I32(int32_t value);

    std::vector<uint8_t> bytes;
};
