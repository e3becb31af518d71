#include "engine/core/MappedFileStream.h"

#include "engine/core/FilePath.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFileStream::MappedFileStream(const PooledString& path) : path(NormalizePath(path)) {}

// Owners close the stream first; a mapping or descriptor left behind is still released.
MappedFileStream::~MappedFileStream() {
    if (base) munmap(const_cast<uint8_t*>(base), mappingSize);
    CloseDescriptor();
}

void MappedFileStream::Open() {
    if (openCount++ != 0) return;
    // Non-blocking, so that a named pipe among the resources cannot stall the open; regular
    // files read and map the same either way.
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status;
    // Only regular files the 32-bit size can describe have data.
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
                            status.st_size < 0 || uint64_t(status.st_size) > UINT32_MAX))
        CloseDescriptor();
    opened = descriptor >= 0;
    size = opened ? uint32_t(status.st_size) : 0;
    mappingSize = size;
    // The file may have changed since an earlier open.
    position = std::min(position, size);
}

void MappedFileStream::Close() {
    if (openCount <= 0 || --openCount != 0) return;
    if (base) munmap(const_cast<uint8_t*>(base), mappingSize);
    base = nullptr;
    CloseDescriptor();
    opened = false;
}

void MappedFileStream::CloseDescriptor() {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

const uint8_t* MappedFileStream::MapFile() {
    if (base) return base;
    if (descriptor < 0) return nullptr;
    // An empty file cannot be mapped; either way the descriptor has done its work.
    if (mappingSize > 0) {
        void* mapping = mmap(nullptr, mappingSize, PROT_READ, MAP_SHARED, descriptor, 0);
        if (mapping != MAP_FAILED) base = static_cast<const uint8_t*>(mapping);
    }
    CloseDescriptor();
    return base;
}
