// A name from data that becomes part of a path: the safety check, the normalised path the file
// streams open, and the file system's open, which must never serve a file from outside the
// mounted folder.
#include "engine/core/FilePath.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Stream.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* Outside = "outside";

// A mounted folder with files inside, beside a file that no name may reach.
FileSystem& MountedFolder() {
    static const TempDir root;
    static FileSystem* files = [] {
        root.Write("secret", Outside);
        root.Write("mount/present", "inside");
        root.Write("mount/sub/deep", "inside");
        FileSystem* system = FileSystem::GetInstance();
        system->MountDirectory(PooledString(root.File("mount").c_str()), PooledString("*"));
        return system;
    }();
    return *files;
}

void CheckOpen(FileSystem& files, const PooledString& name) {
    Stream* stream = files.Open(name);
    if (!stream) return;
    char bytes[16] = {};
    stream->Open();
    stream->Seek(0);
    stream->Read(bytes, sizeof(bytes) - 1);
    stream->Close();
    files.Close(stream);
    if (strcmp(bytes, Outside) == 0) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    const PooledString name(text.c_str());
    IsSafeResourceName(name);
    NormalizePath(name);
    CheckOpen(MountedFolder(), name);
    EndFuzzInput();
    return 0;
}
