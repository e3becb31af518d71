// The tracking manager's queue files: two main queue files that take turns, of which only the
// oldest records are loaded, and the priority file. A rewrite is a TrackingQueueRewrite: the
// upload cycle runs it on the worker thread, updateSaveFile and the destructor at once.
#include "online/tracking/TrackingManager.h"

#include "engine/core/Log.h"
#include "online/tracking/TrackingDevice.h"
#include "online/tracking/TrackingQueueFile.h"
#include "online/tracking/TrackingQueueRewrite.h"

#include <sys/stat.h>

namespace tralo {

namespace {

constexpr int32_t FirstFile = 1;

// The later modification time; false when they are the same.
bool IsNewer(const std::string& path, const std::string& than) {
    struct stat a = {};
    struct stat b = {};
    if (stat(path.c_str(), &a) != 0 || stat(than.c_str(), &b) != 0) return false;
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

std::vector<Message> Copies(const std::vector<std::unique_ptr<Message>>& queue) {
    std::vector<Message> copies;
    copies.reserve(queue.size());
    for (const std::unique_ptr<Message>& message : queue) copies.push_back(*message);
    return copies;
}

} // namespace

int32_t TrackingManager::LoadEvents() {
    messageQueue.clear();
    prioMessageQueue.clear();
    messageRooms.Forget();
    prioMessageRooms.Forget();
    unsaved = false;
    ReadPrioQueueFile(GetSaveFile_Path(PrioQueueFile), prioMessageQueue);
    const std::string first = GetSaveFile_Path(MainQueueFile1);
    const std::string second = GetSaveFile_Path(MainQueueFile2);
    MainQueueContents one;
    MainQueueContents two;
    const QueueFileState oneState = ReadMainQueueFile(first, size_t(MessagesLoaded), one);
    const QueueFileState twoState = ReadMainQueueFile(second, size_t(MessagesLoaded), two);
    // Both exist when a rewrite stopped between its rename and its removal, and a file written
    // in place by an older version may be cut: the newest file that reads whole holds.
    bool takeSecond = twoState != QueueFileState::Missing;
    if (oneState == QueueFileState::Whole &&
        (twoState != QueueFileState::Whole || IsNewer(first, second)))
        takeSecond = false;
    if (!takeSecond && twoState == QueueFileState::Damaged)
        LogPrintf("TrackingManager: %s is damaged; %s is read instead", MainQueueFile2,
                  MainQueueFile1);
    activeFile = takeSecond ? -FirstFile : FirstFile;
    if (!takeSecond && oneState == QueueFileState::Missing) {
        lastMessageSent = Message::Unnumbered;
        lastRecordedMessageId = Message::Unnumbered;
        return 0;
    }
    return Adopt(takeSecond ? two : one);
}

int32_t TrackingManager::Adopt(MainQueueContents& contents) {
    lastMessageSent = contents.lastMessageSent;
    lastRecordedMessageId = contents.lastRecordedMessageId;
    messageQueue = std::move(contents.messages);
    messageRooms.Forget();
    return int32_t(contents.readOffset);
}

std::shared_ptr<TrackingQueueRewrite> TrackingManager::MakeRewrite() const {
    const bool firstIsCurrent = activeFile == FirstFile;
    TrackingQueueRewrite::Snapshot snapshot;
    snapshot.lastMessageSent = lastMessageSent;
    snapshot.lastRecordedMessageId = lastRecordedMessageId;
    snapshot.messages = Copies(messageQueue);
    snapshot.prioMessages = Copies(prioMessageQueue);
    snapshot.readOffset = uint32_t(readOffset);
    snapshot.currentFile = GetSaveFile_Path(firstIsCurrent ? MainQueueFile1 : MainQueueFile2);
    snapshot.otherFile = GetSaveFile_Path(firstIsCurrent ? MainQueueFile2 : MainQueueFile1);
    snapshot.prioFile = GetSaveFile_Path(PrioQueueFile);
    return std::make_shared<TrackingQueueRewrite>(std::move(snapshot));
}

bool TrackingManager::FinishRewrite(TrackingQueueRewrite& job) {
    TrackingQueueRewrite::Result result = job.TakeResult();
    std::vector<PushedEvent> pushed = std::move(pushedDuringRewrite);
    pushedDuringRewrite.clear();
    if (!result.written) {
        // Memory still holds everything, the pushes made while the files were written too.
        unsaved = true;
        return false;
    }
    // As a load of the new files, then what came while they were written.
    activeFile = -activeFile;
    prioMessageQueue = std::move(result.prioMessages);
    prioMessageRooms.Forget();
    readOffset = Adopt(result.main);
    unsaved = false;
    for (PushedEvent& event : pushed)
        PackEvent(event.priority ? prioMessageQueue : messageQueue, std::move(event.text),
                  event.priority);
    return true;
}

int32_t TrackingManager::updateSaveFile() {
    WaitForFiles();
    std::shared_ptr<TrackingQueueRewrite> job = MakeRewrite();
    job->Wait();
    return FinishRewrite(*job) ? 1 : 0;
}

void TrackingManager::StartRewrite() {
    if (rewrite) {
        rewriteAgain = true;
        return;
    }
    rewrite = MakeRewrite();
    QueueOnWorker(rewrite);
}

bool TrackingManager::LandRewrite(bool wait) {
    if (!rewrite) return true;
    if (wait)
        rewrite->Wait();
    else if (!rewrite->IsDone())
        return false;
    const std::shared_ptr<TrackingQueueRewrite> job = std::move(rewrite);
    rewrite.reset();
    // A task the worker deleted unrun wrote nothing: the queues are written again.
    const bool again = rewriteAgain || job->WasDropped();
    rewriteAgain = false;
    if (job->WasDropped()) {
        pushedDuringRewrite.clear();
        unsaved = true;
    } else {
        FinishRewrite(*job);
    }
    if (again) StartRewrite();
    return true;
}

void TrackingManager::WaitForFiles() {
    while (rewrite) LandRewrite(true);
}

void TrackingManager::SaveEvents() {
    QueueFileWriter out(GetSaveFile_Path(MainQueueFile1));
    out.I32(lastMessageSent);
    out.I32(lastRecordedMessageId);
    for (const std::unique_ptr<Message>& message : messageQueue) out.Record(*message);
    if (!out.Commit()) LogPrintf("TrackingManager: %s could not be written", MainQueueFile1);
}

} // namespace tralo
