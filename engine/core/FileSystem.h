#pragma once
// The process-wide mount list: a resource name is served by the first mounted source that holds
// a file of that name. It is used from the game thread and from the worker thread's tasks. Its
// lock serialises every list operation, including the calls into the sources, which take their
// own lock inside it: always the file system's lock first, then a source's.
//
// Use of a resource stream: Open(name), Stream::Open, Stream::Seek(0), reads, Stream::Close,
// then Close(stream), which destroys it.
#include "engine/core/FileSource.h"

#include <memory>
#include <mutex>
#include <vector>

class FileSystem {
public:
    // Created on first use.
    static FileSystem* GetInstance();
    // Destroys the instance; a later GetInstance makes a new, empty one.
    static void DestroyInstance();

    // Mounts a directory at the end of the list; null (and nothing changes) when the path is
    // not a directory. Mounting a folder twice gives two sources.
    FileSource* MountDirectory(const PooledString& path, const PooledString& pattern);
    // Mounts a source of another kind at the end of the list; gives it back.
    FileSource* Mount(std::shared_ptr<FileSource> source);
    // The stream of the first source that has the name; no later source is asked, even when the
    // first cannot make the stream. Null when no source has it, or when the name is absolute or
    // holds ".." (with a log line).
    Stream* Open(const PooledString& name);
    // Hands a stream back to the source that made it; a stream no source knows is left alone.
    void Close(Stream* stream);
    // Removes the first source mounted with that path.
    void Unmount(const PooledString& path);
    FileSource* FindSource(const PooledString& path, const PooledString& pattern);
    void UnmountAll();
    void RescanAll();
    // Every source's names for the filter, in mount order.
    std::vector<PooledString> ListFiles(const PooledString& filter);
    int32_t GetFileCount();

private:
    FileSystem() = default;
    ~FileSystem() = default;

    std::mutex lock;
    std::vector<std::shared_ptr<FileSource>> sources;
};
