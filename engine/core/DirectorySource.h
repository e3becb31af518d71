#pragma once
// A file source over one directory: a table of the file names it holds, read at construction
// and by every rescan, that hands out mapped streams over them. A lookup is one hash probe on
// the name's canonical pointer, with no string comparison and no system call. The table only
// grows: a file that disappears keeps its entry, and its stream then opens without data.
#include "engine/core/FileSource.h"

#include <memory>
#include <mutex>
#include <unordered_map>

class DirectorySource : public FileSource {
public:
    // The pattern names the mount ("*" when empty); it does not restrict which files are served.
    DirectorySource(const PooledString& path, const PooledString& pattern);
    // Streams still handed out are not destroyed: their owners hand them back first.
    ~DirectorySource() override;

    // Resource names come from data: an absolute name or one holding ".." is refused with a log
    // line.
    Stream* Open(const PooledString& name) override;
    bool CloseStream(Stream* stream) override;
    void Rescan() override;
    std::vector<PooledString> ListFiles(const PooledString& filter) override;
    int32_t GetFileCount() override;
    PooledString GetPath() override { return path; }
    PooledString GetPattern() override { return pattern; }
    bool Exists(const PooledString& name) override;

    // The path with a "/" behind it.
    const PooledString& GetPrefix() const { return prefix; }

private:
    using Entries = std::unordered_map<PooledString, std::vector<Stream*>, PooledStringHash>;

    const PooledString path;
    const PooledString prefix;
    const PooledString pattern;
    Entries entries;
    std::mutex lock;
};

// The names of a directory's entries other than ".", ".." and sub-directories (entries of
// unknown type are asked with stat). A directory that cannot be opened gives none.
std::vector<PooledString> ListDirectory(const PooledString& directory);

// An empty pointer when the path is not a directory.
std::shared_ptr<FileSource> CreateDirectorySource(const PooledString& path,
                                                  const PooledString& pattern);
