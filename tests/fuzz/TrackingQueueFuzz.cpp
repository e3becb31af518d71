// The tracking queue files: the first byte splits the input into the main queue file and the
// priority file; the manager loads both and rewrites them.
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDir folder;
    SetApplicationPath(folder.Path());
    const size_t split = size == 0 ? 0 : std::min<size_t>(data[0] * size / 256 + 1, size);
    const auto* bytes = reinterpret_cast<const char*>(data);
    for (const char* name :
         {tralo::TrackingManager::MainQueueFile2, tralo::TrackingManager::MainQueueFile1})
        remove(folder.File(name).c_str());
    folder.Write(tralo::TrackingManager::MainQueueFile1,
                 std::string(bytes + std::min<size_t>(1, size), bytes + split));
    folder.Write(tralo::TrackingManager::PrioQueueFile, std::string(bytes + split, bytes + size));
    {
        tralo::TrackingManager manager("1.0", 1, tralo::TRACKING_SERVER_BETA);
        manager.pushEventToMessageQueue("{\"nr\":INSERT_EVENT_NR}");
        manager.deleteMessagesOlderThan(3);
        manager.updateSaveFile();
    }
    EndFuzzInput();
    return 0;
}
