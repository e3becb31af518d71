/*
 * Turns a name into an open handle by putting the last pushed prefix in front and trying the
 * mounted archive and the disk in the order chosen at mounting. File access goes through the hook
 * table that SonraFileIO returns, which constructing the stdio subclass fills in; while its open
 * hook is null, Open gives null. Handles are allocated here and go back through Close.
 */
#include "audio/SonraFileSystem.h"

#include "audio/SonraArchive.h"
#include "audio/SonraFileIOHooks.h"

#include <cstring>
#include <string_view>

namespace {
constexpr int32_t Ok = 0;
constexpr int32_t FailedResult = -1;
SonraFileSystem* singleton = nullptr;
} // namespace

SonraFileSystem::SonraFileSystem() = default;
SonraFileSystem::~SonraFileSystem() = default;

// Opens the archive's own file anew for each entry, so handles do not share a FILE; offset and
// size tell the handle where its entry lies.
SonraFileHandle* SonraFileSystem::OpenArchiveEntry(const std::string& path, int32_t modeCode) {
    uint32_t offset = 0;
    uint32_t size = 0;
    if (!archive->Find(path.c_str(), &offset, &size)) return nullptr;
    const SonraFileIOHooks& io = SonraFileIO();
    FILE* file = io.open ? io.open(archive->GetPath().c_str(), modeCode) : nullptr;
    if (!file) return nullptr;
    return new SonraArchiveFileHandle(path, file, int32_t(offset), int32_t(size));
}

SonraFileHandle* SonraFileSystem::Open(const char* name, int32_t modeCode) {
    if (!name) return nullptr;
    // Built in one allocation and handed to the handle: a cached sound opens its file for
    // every play.
    const std::string_view prefix = pathStack.empty() ? std::string_view() : pathStack.back();
    std::string path;
    path.reserve(prefix.size() + strlen(name));
    // No separator is added: "music/" with "a.ogg" gives "music/a.ogg", but "music" gives
    // "musica.ogg". Prefixes do not nest either, as the last one pushed stands alone.
    path.append(prefix).append(name);
    if (archive && archiveFirst) {
        if (SonraFileHandle* entry = OpenArchiveEntry(path, modeCode)) return entry;
    }
    const SonraFileIOHooks& io = SonraFileIO();
    // The path is moved from only once the open succeeded, so the archive lookup below still has
    // it whole.
    if (FILE* file = io.open ? io.open(path.c_str(), modeCode) : nullptr)
        return new SonraFileHandle(std::move(path), file);
    if (archive && !archiveFirst) return OpenArchiveEntry(path, modeCode);
    return nullptr;
}

int32_t SonraFileSystem::Close(SonraFileHandle* handle) {
    if (!handle) return FailedResult;
    const SonraFileIOHooks& io = SonraFileIO();
    // A handle without a FILE skips the hook but is still deleted.
    if (handle->GetFile() && io.close) io.close(handle->GetFile());
    delete handle;
    return Ok;
}

int32_t SonraFileSystem::SetArchive(const char* path, bool lowerCase, bool stripDirectories,
                                    bool archiveFirst) {
    // Dropped before the new one is built, so a failed mount also loses the old archive, and an
    // Open made during construction goes to the disk.
    archive.reset();
    if (!path) {
        this->archiveFirst = false;
        return FailedResult;
    }
    archive = std::make_unique<SonraArchive>(*this, path, lowerCase, stripDirectories);
    this->archiveFirst = archiveFirst;
    if (!archive->IsOk()) {
        archive.reset();
        this->archiveFirst = false;
        return FailedResult;
    }
    return Ok;
}

int32_t SonraFileSystem::PushPath(const char* prefix) {
    if (!prefix) return FailedResult;
    pathStack.emplace_back(prefix);
    return Ok;
}

int32_t SonraFileSystem::PopPath() {
    if (pathStack.empty()) return FailedResult;
    pathStack.pop_back();
    return Ok;
}

SonraFileSystemStdio::SonraFileSystemStdio() {
    SonraFileIO() = SonraStdioHooks();
}

SonraFileSystem* GetSonraFileSystem() {
    if (!singleton) singleton = new SonraFileSystemStdio();
    return singleton;
}

void DestroySonraFileSystem() {
    delete singleton;
    // Cleared so that the next GetSonraFileSystem builds a new instance, which installs the stdio
    // hooks again.
    singleton = nullptr;
}
