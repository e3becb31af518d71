// The tracking manager's queue files: two main queue files that take turns, of which only the
// oldest records are loaded, and the priority file.
#include "online/tracking/TrackingManager.h"

#include "engine/core/DataReader.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "online/tracking/TrackingDevice.h"
#include "online/tracking/TrackingQueueFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tralo {

namespace {

constexpr int32_t FirstFile = 1;
constexpr const char* TemporarySuffix = ".tmp";

bool OpenForReading(FileStream& file, const std::string& path) {
    return file.OpenFile(PooledString(path.c_str()), FileStream::ModeRead);
}

// Copies the records from offset to the end of the file, each checked against the file's size
// before any of its bytes is written; copying stops at damage.
void CopyBacklog(FileStream& file, uint32_t offset, QueueFileWriter& out) {
    DataReader reader(file, "tracking queue file");
    if (offset >= reader.Size() || !reader.Seek(offset)) return;
    std::vector<uint8_t> block;
    while (reader.Remaining() > 0 && out.Ok()) {
        Message head;
        uint32_t length = 0;
        if (!ReadRecordHead(reader, head, length)) {
            LogPrintf("TrackingManager: the backlog is damaged at byte %u; the rest is dropped",
                      reader.Tell());
            return;
        }
        out.I32(head.id);
        const uint8_t sent = head.sent ? 1 : 0;
        out.Bytes(&sent, 1);
        out.I32(head.eventCount);
        out.I32(int32_t(length));
        for (uint32_t left = length + 1; left > 0 && out.Ok();) {
            const uint32_t count = std::min(left, TrackingManager::BacklogBlockBytes);
            block.resize(count);
            if (!reader.Bytes(block.data(), count)) return;
            out.Bytes(block.data(), count);
            left -= count;
        }
    }
}

} // namespace

int32_t TrackingManager::LoadEvents() {
    messageQueue.clear();
    prioMessageQueue.clear();
    unsaved = false;
    ReadPrioFile();

    FileStream file;
    if (OpenForReading(file, GetSaveFile_Path(MainQueueFile2))) {
        activeFile = -FirstFile;
    } else {
        activeFile = FirstFile;
        if (!OpenForReading(file, GetSaveFile_Path(MainQueueFile1))) {
            lastMessageSent = Message::Unnumbered;
            lastRecordedMessageId = Message::Unnumbered;
            return 0;
        }
    }
    DataReader reader(file, "tracking queue file");
    int32_t sent = 0;
    int32_t recorded = 0;
    if (!reader.I32(sent) || !reader.I32(recorded)) {
        lastMessageSent = Message::Unnumbered;
        lastRecordedMessageId = Message::Unnumbered;
        return 0;
    }
    if (recorded < Message::Unnumbered || recorded > Message::MaxId) {
        LogPrintf("TrackingManager: the main queue file's last message id %d is out of range; "
                  "its messages are dropped",
                  int(recorded));
        lastMessageSent = Message::Unnumbered;
        lastRecordedMessageId = Message::Unnumbered;
        return 0;
    }
    lastMessageSent = sent;
    lastRecordedMessageId = recorded;
    uint32_t consumed = QueueHeaderBytes;
    while (messageQueue.size() < size_t(MessagesLoaded) && reader.Remaining() > 0) {
        auto message = std::make_unique<Message>();
        if (!ReadQueueRecord(reader, *message)) {
            LogPrintf("TrackingManager: a damaged record of the main queue was dropped");
            break;
        }
        consumed = reader.Tell();
        messageQueue.push_back(std::move(message));
    }
    return int32_t(consumed);
}

bool TrackingManager::ReadPrioFile() {
    FileStream file;
    if (!OpenForReading(file, GetSaveFile_Path(PrioQueueFile))) return false;
    DataReader reader(file, "tracking priority file");
    while (reader.Remaining() > 0) {
        auto message = std::make_unique<Message>();
        if (!ReadQueueRecord(reader, *message)) {
            LogPrintf("TrackingManager: a damaged record of the priority queue was dropped");
            return false;
        }
        prioMessageQueue.push_back(std::move(message));
    }
    return true;
}

bool TrackingManager::WriteMainFile(const std::string& current, const std::string& other) {
    QueueFileWriter out(other);
    if (!out.IsOpen()) return false;
    out.I32(lastMessageSent);
    out.I32(lastRecordedMessageId);
    auto next = messageQueue.begin();
    for (; next != messageQueue.end() && (*next)->fromFile; ++next) out.Record(**next);
    FileStream file;
    if (OpenForReading(file, current)) CopyBacklog(file, uint32_t(readOffset), out);
    for (; next != messageQueue.end(); ++next) out.Record(**next);
    return out.Finish();
}

bool TrackingManager::WritePrioFile(const std::string& path) {
    QueueFileWriter out(path);
    for (const std::unique_ptr<Message>& message : prioMessageQueue) out.Record(*message);
    return out.Finish();
}

int32_t TrackingManager::updateSaveFile() {
    const bool firstIsCurrent = activeFile == FirstFile;
    const std::string current = GetSaveFile_Path(firstIsCurrent ? MainQueueFile1 : MainQueueFile2);
    const std::string other = GetSaveFile_Path(firstIsCurrent ? MainQueueFile2 : MainQueueFile1);
    const std::string prio = GetSaveFile_Path(PrioQueueFile);
    const std::string prioTemporary = prio + TemporarySuffix;
    // Nothing is deleted or replaced until both new files are complete on the disk.
    if (!WriteMainFile(current, other) || !WritePrioFile(prioTemporary)) {
        LogPrintf("TrackingManager: the queue files could not be written; the old ones stay");
        remove(other.c_str());
        remove(prioTemporary.c_str());
        return 0;
    }
    remove(current.c_str());
    if (rename(prioTemporary.c_str(), prio.c_str()) != 0)
        LogPrintf("TrackingManager: the priority file could not be replaced");
    activeFile = -activeFile;
    readOffset = LoadEvents();
    return 1;
}

void TrackingManager::SaveEvents() {
    QueueFileWriter out(GetSaveFile_Path(MainQueueFile1));
    out.I32(lastMessageSent);
    out.I32(lastRecordedMessageId);
    for (const std::unique_ptr<Message>& message : messageQueue) out.Record(*message);
    if (!out.Finish()) LogPrintf("TrackingManager: %s could not be written", MainQueueFile1);
}

} // namespace tralo
