/*
 * Holds the virtual resolution as two plain integers, set together and read one at a time.
 */
#include "app/android/HostSettings.h"

namespace {

int virtualWidth = 960;
int virtualHeight = 640;

} // namespace

int GetVirtualWidth() {
    return virtualWidth;
}

int GetVirtualHeight() {
    return virtualHeight;
}

void SetVirtualResolution(int width, int height) {
    virtualWidth = width;
    virtualHeight = height;
}
