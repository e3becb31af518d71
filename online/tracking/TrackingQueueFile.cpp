#include "online/tracking/TrackingQueueFile.h"

#include "engine/core/DataReader.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace tralo {

namespace {
constexpr int64_t Unlimited = -1;
std::atomic<int64_t> writeBudget{Unlimited};

// Takes length bytes from the budget; false when the budget cannot hold them (it is used up).
bool TakeBudget(size_t length) {
    int64_t left = writeBudget.load();
    if (left < 0) return true;
    if (int64_t(length) > left) {
        writeBudget.store(0);
        return false;
    }
    writeBudget.store(left - int64_t(length));
    return true;
}
} // namespace

bool ReadRecordHead(DataReader& reader, Message& message, uint32_t& textLength) {
    uint8_t sent = 0;
    int32_t length = 0;
    if (!reader.I32(message.id) || !reader.U8(sent) || !reader.I32(message.eventCount) ||
        !reader.I32(length))
        return false;
    // The text and its zero byte must lie within the file.
    if (length < 0 || uint32_t(length) >= reader.Remaining())
        return reader.Fail("tracking queue: record length %d exceeds the file", length);
    message.sent = sent != 0;
    textLength = uint32_t(length);
    return true;
}

bool ReadQueueRecord(DataReader& reader, Message& message) {
    uint32_t length = 0;
    if (!ReadRecordHead(reader, message, length)) return false;
    std::string text(length + 1, '\0');
    if (!reader.Bytes(text.data(), length + 1)) return false;
    // The text ends at its first zero byte, and within its length when the zero is missing.
    text.resize(std::min<size_t>(text.find('\0'), length));
    message.text = std::move(text);
    message.length = int32_t(message.text.size());
    message.fromFile = true;
    return true;
}

namespace {
bool OpenForReading(FileStream& file, const std::string& path) {
    return file.OpenFile(PooledString(path.c_str()), FileStream::ModeRead);
}
} // namespace

QueueFileState ReadMainQueueFile(const std::string& path, size_t loadLimit,
                                 MainQueueContents& contents) {
    contents = MainQueueContents();
    FileStream file;
    if (!OpenForReading(file, path)) return QueueFileState::Missing;
    DataReader reader(file, "tracking queue file");
    int32_t sent = 0;
    int32_t recorded = 0;
    if (!reader.I32(sent) || !reader.I32(recorded)) return QueueFileState::Damaged;
    if (recorded < Message::Unnumbered || recorded > Message::MaxId) {
        LogPrintf("TrackingManager: the main queue file's last message id %d is out of range; "
                  "its messages are dropped",
                  int(recorded));
        return QueueFileState::Damaged;
    }
    contents.lastMessageSent = sent;
    contents.lastRecordedMessageId = recorded;
    contents.readOffset = QueueHeaderBytes;
    while (contents.messages.size() < loadLimit && reader.Remaining() > 0) {
        auto message = std::make_unique<Message>();
        if (!ReadQueueRecord(reader, *message)) {
            LogPrintf("TrackingManager: a damaged record of the main queue was dropped");
            return QueueFileState::Damaged;
        }
        contents.readOffset = reader.Tell();
        contents.messages.push_back(std::move(message));
    }
    // The backlog stays on the disk; its records are only checked to lie within the file.
    while (reader.Remaining() > 0) {
        Message head;
        uint32_t length = 0;
        if (!ReadRecordHead(reader, head, length) || !reader.Skip(length + 1))
            return QueueFileState::Damaged;
    }
    return QueueFileState::Whole;
}

QueueFileState ReadPrioQueueFile(const std::string& path,
                                 std::vector<std::unique_ptr<Message>>& messages) {
    messages.clear();
    FileStream file;
    if (!OpenForReading(file, path)) return QueueFileState::Missing;
    DataReader reader(file, "tracking priority file");
    while (reader.Remaining() > 0) {
        auto message = std::make_unique<Message>();
        if (!ReadQueueRecord(reader, *message)) {
            LogPrintf("TrackingManager: a damaged record of the priority queue was dropped");
            return QueueFileState::Damaged;
        }
        messages.push_back(std::move(message));
    }
    return QueueFileState::Whole;
}

void QueueFileWriter::I32(int32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
    Bytes(bytes, sizeof(bytes));
}

void QueueFileWriter::Bytes(const void* data, size_t length) {
    if (!Ok() || length == 0) return;
    if (!TakeBudget(length))
        file.Fail();
    else
        file.Write(data, length);
}

void QueueFileWriter::Record(const Message& message) {
    I32(message.id);
    const uint8_t sent = message.sent ? 1 : 0;
    Bytes(&sent, 1);
    I32(message.eventCount);
    I32(int32_t(message.text.size()));
    Bytes(message.text.c_str(), message.text.size() + 1);
}

void QueueFileWriter::SetWriteBudget(int64_t bytes) {
    writeBudget.store(bytes < 0 ? Unlimited : bytes);
}

} // namespace tralo
