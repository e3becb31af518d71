#include "online/tracking/TrackingQueueRewrite.h"

#include "engine/core/DataReader.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerTask.h"
#include "engine/core/WorkerThread.h"
#include "online/tracking/TrackingManager.h"

#include <algorithm>
#include <cstdio>

namespace tralo {

namespace {

class RewriteTask : public WorkerTask {
public:
    explicit RewriteTask(std::shared_ptr<TrackingQueueRewrite> job) : job(std::move(job)) {}
    ~RewriteTask() override {
        if (!ran) job->Drop();
    }
    void Run() override {
        ran = true;
        job->RunQueued();
    }

private:
    std::shared_ptr<TrackingQueueRewrite> job;
    bool ran = false;
};

// Copies the records from offset to the end of the file, each checked against the file's size
// before any of its bytes is written; copying stops at damage.
void CopyBacklog(const std::string& path, uint32_t offset, QueueFileWriter& out) {
    FileStream file;
    if (!file.OpenFile(PooledString(path.c_str()), FileStream::ModeRead)) return;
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

void QueueOnWorker(const std::shared_ptr<TrackingQueueRewrite>& job) {
    WorkerThread::GetInstance()->AddTask(new RewriteTask(job), true);
}

void TrackingQueueRewrite::RunQueued() {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (phase != Phase::Queued) return;
        phase = Phase::Running;
    }
    Run();
}

void TrackingQueueRewrite::Drop() {
    std::lock_guard<std::mutex> guard(lock);
    if (phase != Phase::Queued) return;
    phase = Phase::Dropped;
    finished.notify_all();
}

bool TrackingQueueRewrite::IsDone() {
    std::lock_guard<std::mutex> guard(lock);
    return phase == Phase::Done || phase == Phase::Dropped;
}

bool TrackingQueueRewrite::WasDropped() {
    std::lock_guard<std::mutex> guard(lock);
    return phase == Phase::Dropped;
}

void TrackingQueueRewrite::Wait() {
    {
        std::unique_lock<std::mutex> guard(lock);
        if (phase == Phase::Running) finished.wait(guard, [this] { return phase == Phase::Done; });
        if (phase != Phase::Queued && phase != Phase::Dropped) return;
        phase = Phase::Running;
    }
    Run();
}

void TrackingQueueRewrite::Run() {
    result.written = WriteFiles();
    if (result.written) {
        ReadMainQueueFile(snapshot.otherFile, size_t(TrackingManager::MessagesLoaded), result.main);
        ReadPrioQueueFile(snapshot.prioFile, result.prioMessages);
    }
    std::lock_guard<std::mutex> guard(lock);
    phase = Phase::Done;
    finished.notify_all();
}

bool TrackingQueueRewrite::WriteFiles() {
    QueueFileWriter main(snapshot.otherFile);
    if (!main.IsOpen()) return false;
    main.I32(snapshot.lastMessageSent);
    main.I32(snapshot.lastRecordedMessageId);
    auto next = snapshot.messages.begin();
    for (; next != snapshot.messages.end() && next->fromFile; ++next) main.Record(*next);
    CopyBacklog(snapshot.currentFile, snapshot.readOffset, main);
    for (; next != snapshot.messages.end(); ++next) main.Record(*next);
    QueueFileWriter prio(snapshot.prioFile);
    for (const Message& message : snapshot.prioMessages) prio.Record(message);
    // Nothing is replaced until both new files are on the disk.
    if (!main.Sync() || !prio.Sync()) {
        LogPrintf("TrackingManager: the queue files could not be written; the old ones stay");
        return false;
    }
    if (!prio.Commit()) return false;
    if (!main.Commit()) return false;
    if (snapshot.currentFile != snapshot.otherFile) std::remove(snapshot.currentFile.c_str());
    return true;
}

} // namespace tralo
