#include "app/android/HostSettings.h"

namespace {

std::string& DataFolder() {
    static std::string folder = "/data/data/com.quorvel.android.KTPA.QuorvRVDN";
    return folder;
}

int virtualWidth = 960;
int virtualHeight = 640;

} // namespace

const std::string& GetDataFolder() {
    return DataFolder();
}

void SetDataFolder(const std::string& path) {
    DataFolder() = path;
}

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
