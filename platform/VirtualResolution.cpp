#include "platform/VirtualResolution.h"

#include <atomic>

namespace {

// Set by the renderer thread at start-up, read by the UI thread's touch conversion too.
std::atomic<int> virtualWidth{960};
std::atomic<int> virtualHeight{640};

} // namespace

int GetVirtualWidth() {
    return virtualWidth.load();
}

int GetVirtualHeight() {
    return virtualHeight.load();
}

void SetVirtualResolution(int width, int height) {
    virtualWidth.store(width);
    virtualHeight.store(height);
}
