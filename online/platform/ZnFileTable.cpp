#include "online/platform/ZnFileTable.h"

#include <mutex>

namespace {

FILE* slots[ZnFileSlots] = {};
std::mutex slotsLock;

FILE* StreamOf(int handle) {
    if (handle < 1 || handle > ZnFileSlots) return nullptr;
    return slots[handle - 1];
}

} // namespace

int ZN_API_FILE_OPEN(const char* path, const char* mode) {
    if (!path || !mode) return ZnNoFile;
    std::lock_guard<std::mutex> hold(slotsLock);
    for (int slot = 0; slot < ZnFileSlots; ++slot) {
        if (slots[slot]) continue;
        slots[slot] = fopen(path, mode);
        return slots[slot] ? slot + 1 : ZnNoFile;
    }
    return ZnNoFile;
}

int ZN_API_FILE_CLOSE(int handle) {
    std::lock_guard<std::mutex> hold(slotsLock);
    FILE* stream = StreamOf(handle);
    if (!stream) return 0;
    slots[handle - 1] = nullptr;
    return fclose(stream);
}

int ZN_API_FILE_READ(void* buffer, int elementSize, int count, int handle) {
    FILE* stream = StreamOf(handle);
    if (!stream || !buffer || elementSize <= 0 || count <= 0) return 0;
    return static_cast<int>(
        fread(buffer, static_cast<size_t>(elementSize), static_cast<size_t>(count), stream));
}

int ZN_API_FILE_WRITE(const void* data, int elementSize, int count, int handle) {
    FILE* stream = StreamOf(handle);
    if (!stream || !data || elementSize <= 0 || count <= 0) return 0;
    return static_cast<int>(
        fwrite(data, static_cast<size_t>(elementSize), static_cast<size_t>(count), stream));
}

int ZN_API_FILE_GET_LENGTH(int handle) {
    FILE* stream = StreamOf(handle);
    if (!stream) return 0;
    fseek(stream, 0, SEEK_SET);
    long start = ftell(stream);
    fseek(stream, 0, SEEK_END);
    long end = ftell(stream);
    fseek(stream, 0, SEEK_SET);
    return static_cast<int>(end - start);
}
