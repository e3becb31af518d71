/*
 * Keeps an ordered list of mounted sources and passes each request on to them under one lock. A
 * stream comes from Open and goes back through Close, which offers it to the sources in turn until
 * one accepts it. The list shares ownership of its sources, while the mount and find methods give
 * out plain pointers that keep nothing alive.
 */
#include "engine/core/FileSystem.h"

#include "engine/core/DirectorySource.h"
#include "engine/core/FilePath.h"
#include "engine/core/Log.h"

namespace {
// The worker thread may be the first to ask for the instance.
std::mutex instanceLock;
FileSystem* instance = nullptr;
} // namespace

FileSystem* FileSystem::GetInstance() {
    // Held over both the test and the creation, so two threads asking at once cannot each make an
    // instance.
    std::lock_guard<std::mutex> guard(instanceLock);
    if (!instance) instance = new FileSystem();
    return instance;
}

// Pointers obtained earlier from GetInstance are dead after this, so other threads must have
// finished with the file system. Without an instance it does nothing.
void FileSystem::DestroyInstance() {
    std::lock_guard<std::mutex> guard(instanceLock);
    delete instance;
    instance = nullptr;
}

FileSource* FileSystem::MountDirectory(const PooledString& path, const PooledString& pattern) {
    // The directory is read before the list is locked, so opens go on meanwhile.
    std::shared_ptr<FileSource> source = CreateDirectorySource(path, pattern);
    if (!source) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    sources.push_back(source);
    return source.get();
}

FileSource* FileSystem::Mount(std::shared_ptr<FileSource> source) {
    if (!source) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    sources.push_back(source);
    return source.get();
}

Stream* FileSystem::Open(const PooledString& name) {
    if (!IsSafeResourceName(name)) {
        LogPrintf("FileSystem: refused resource name %s", name.c_str());
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& source : sources)
        if (source->Exists(name)) return source->Open(name);
    return nullptr;
}

// Hand a stream back before its source is unmounted: once the source has left the list, no
// remaining one recognises the stream.
void FileSystem::Close(Stream* stream) {
    if (!stream) return;
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& source : sources)
        if (source->CloseStream(stream)) return;
}

void FileSystem::Unmount(const PooledString& path) {
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        if ((*it)->GetPath() == path) {
            // Erasing invalidates the iterator, so the loop has to end here. A folder mounted
            // twice needs two calls.
            sources.erase(it);
            return;
        }
    }
}

FileSource* FileSystem::FindSource(const PooledString& path, const PooledString& pattern) {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& source : sources)
        if (source->GetPath() == path && source->GetPattern() == pattern) return source.get();
    return nullptr;
}

void FileSystem::UnmountAll() {
    std::lock_guard<std::mutex> guard(lock);
    sources.clear();
}

void FileSystem::RescanAll() {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& source : sources) source->Rescan();
}

// A name held by two sources is listed twice, although Open serves only the first; GetFileCount
// likewise adds up the sources without removing duplicates.
std::vector<PooledString> FileSystem::ListFiles(const PooledString& filter) {
    std::vector<PooledString> names;
    names.reserve(1000);
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& source : sources) {
        std::vector<PooledString> own = source->ListFiles(filter);
        names.insert(names.end(), own.begin(), own.end());
    }
    return names;
}

int32_t FileSystem::GetFileCount() {
    std::lock_guard<std::mutex> guard(lock);
    int32_t count = 0;
    for (const auto& source : sources) count += source->GetFileCount();
    return count;
}
