/*
 * Turns one input into the form a reader needs and clears the log capture afterwards. The folders
 * are function statics, made on first use and shared by every later input of the process, so a
 * file written for one input stays until it is overwritten.
 */
#include "tests/fuzz/FuzzInput.h"

#include "engine/core/FileSystem.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

std::unique_ptr<MemoryStream> FuzzStream(const uint8_t* data, size_t size, const char* name) {
    return std::make_unique<MemoryStream>(data, static_cast<uint32_t>(size), PooledString(name));
}

const std::string& WriteFuzzFile(const uint8_t* data, size_t size) {
    static const TempDir folder;
    static const std::string path = folder.File("input");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    // Opening with "wb" has already emptied the file, so an empty input leaves nothing of a longer
    // one before it.
    if (size > 0) fwrite(data, 1, size, file);
    fclose(file);
    return path;
}

const TempDir& MountedFuzzFolder(const FuzzFiles& files) {
    static const TempDir folder;
    static const bool mounted = [&] {
        for (const auto& [name, bytes] : files) folder.Write(name, bytes);
        return FileSystem::GetInstance()->MountDirectory(PooledString(folder.Path().c_str()),
                                                         PooledString("*")) != nullptr;
    }();
    (void)mounted;
    return folder;
}

std::string FuzzText(const uint8_t* data, size_t size) {
    // The bytes 'a', 'b', 0, 'c' give "ab"; without a zero the length is the whole size.
    const void* zero = memchr(data, 0, size);
    const size_t length =
        zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    return std::string(reinterpret_cast<const char*>(data), length);
}

void EndFuzzInput() {
    AndroidLogClearCapture();
}
