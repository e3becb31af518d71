// An audio archive file: the index trailer or the header scan at mount, then every entry read
// and seeked through its handle.
#include "audio/SonraArchive.h"
#include "audio/SonraFileSystem.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SonraFileSystemStdio fileSystem;
    const std::string& path = WriteFuzzFile(data, size);
    for (bool strip : {false, true}) {
        if (fileSystem.SetArchive(path.c_str(), true, strip, true) != 0) continue;
        std::vector<uint8_t> bytes;
        for (const auto& [key, entry] : fileSystem.GetArchive()->GetEntries()) {
            SonraFileHandle* handle = fileSystem.Open(key.c_str(), 6);
            if (!handle) continue;
            bytes.resize(entry.localHeader.uncompressedSize % 65536 + 1);
            handle->Read(bytes.data(), 1, bytes.size());
            handle->Seek(-1, 2);
            handle->Read(bytes.data(), 1, 1);
            fileSystem.Close(handle);
        }
    }
    fileSystem.SetArchive(nullptr, false, false, false);
    EndFuzzInput();
    return 0;
}
