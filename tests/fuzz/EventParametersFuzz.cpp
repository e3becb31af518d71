// "event_parameters": the tracking manager's records of parameter names per event type.
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The manager keeps its queue files in a folder of this process.
    static TempDir folder;
    SetApplicationPath(folder.Path());
    tralo::TrackingManager manager("1.0", 1, tralo::TRACKING_SERVER_BETA);
    manager.ParseEventParameters(std::string(reinterpret_cast<const char*>(data), size));
    for (int32_t type = -1; type <= 16; ++type) manager.GetEventParameters(type);
    EndFuzzInput();
    return 0;
}
