#pragma once
// One rewrite of the tracking queue files, taken from the manager's memory as a copy so that it
// can run on the worker thread while the logic step goes on: the messages and counters are
// written to the other main queue file and the priority file (each whole: a temporary file,
// synced and renamed), the current main file is removed, and the new files are read back as a
// load would. The manager hands the copy over whole and reads the result only after Done.
#include "online/tracking/TrackingQueueFile.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tralo {

class TrackingQueueRewrite {
public:
    struct Snapshot {
        int32_t lastMessageSent = Message::Unnumbered;
        int32_t lastRecordedMessageId = Message::Unnumbered;
        // The main queue in order; the leading loaded ones are written before the backlog.
        std::vector<Message> messages;
        std::vector<Message> prioMessages;
        uint32_t readOffset = 0;
        std::string currentFile;
        std::string otherFile;
        std::string prioFile;
    };

    struct Result {
        bool written = false;
        MainQueueContents main;
        std::vector<std::unique_ptr<Message>> prioMessages;
    };

    explicit TrackingQueueRewrite(Snapshot snapshot) : snapshot(std::move(snapshot)) {}

    // The worker's side: does the file work unless the job was claimed or dropped.
    void RunQueued();
    // The task was deleted without running.
    void Drop();
    // The manager's side. Done: the result can be read (or the job was dropped).
    bool IsDone();
    bool WasDropped();
    // Waits for a running job; a job still queued is run here instead.
    void Wait();
    // The result, once Done; moved out.
    Result TakeResult() { return std::move(result); }

private:
    enum class Phase { Queued, Running, Done, Dropped };

    void Run();
    bool WriteFiles();

    Snapshot snapshot;
    Result result;
    std::mutex lock;
    std::condition_variable finished;
    Phase phase = Phase::Queued; // lock
};

// Queues the job on the engine's worker thread; the task keeps the job alive.
void QueueOnWorker(const std::shared_ptr<TrackingQueueRewrite>& job);

} // namespace tralo
