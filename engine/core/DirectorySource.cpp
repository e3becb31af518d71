/*
 * Keeps a table from file name to the streams currently handed out for that name, and answers
 * lookups from it without touching the disk. Open adds a stream under its name and CloseStream
 * removes and deletes it, so each stream has to come back to the source that made it. Rescan adds
 * names found in the directory and notifies the streams of names it already knew. One mutex guards
 * the table in all of these, because they may run on different threads.
 */
#include "engine/core/DirectorySource.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "engine/core/MappedFileStream.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

PooledString PrefixOf(const PooledString& path) {
    if (path.Length() > 0 && path.c_str()[path.Length() - 1] == '/') return path;
    return PooledString::Concat(path, PooledString("/"));
}

bool Refused(const PooledString& name) {
    if (IsSafeResourceName(name)) return false;
    LogPrintf("DirectorySource: refused resource name %s", name.c_str());
    return true;
}

// The text after the last "." (the whole name without one); empty when "." ends the name.
PooledString ExtensionOf(const PooledString& name) {
    const char* text = name.c_str();
    // Only the last dot counts: "a.tar.gz" gives "gz", while "readme" gives "readme" and so
    // matches a filter of that name.
    const char* dot = strrchr(text, '.');
    if (!dot) return name;
    if (dot[1] == 0) return PooledString::Empty;
    return PooledString(dot + 1);
}

} // namespace

DirectorySource::DirectorySource(const PooledString& path, const PooledString& pattern)
    : path(path), prefix(PrefixOf(path)),
      pattern(pattern.IsEmpty() || pattern.Length() == 0 ? PooledString("*") : pattern),
      entries(11) {
    entries.max_load_factor(1.0f);
    // Needs prefix, which the initialiser list has set by now. Being called from a constructor, it
    // runs this class's Rescan even if a derived class overrides it.
    Rescan();
}

DirectorySource::~DirectorySource() = default;

Stream* DirectorySource::Open(const PooledString& name) {
    if (Refused(name)) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    auto entry = entries.find(name);
    // A file created since the last scan is not found until Rescan adds it.
    if (entry == entries.end()) return nullptr;
    auto* stream = new MappedFileStream(PooledString::Concat(prefix, name));
    // CloseStream finds the entry by the stream's name, so this has to be the table key and not
    // the prefixed path.
    stream->SetName(name);
    entry->second.push_back(stream);
    return stream;
}

bool DirectorySource::CloseStream(Stream* stream) {
    if (!stream) return false;
    std::lock_guard<std::mutex> guard(lock);
    // Reads the stream's name, so the pointer must still be alive. If the name was changed after
    // Open, the lookup misses and the stream is not deleted.
    auto entry = entries.find(stream->GetName());
    if (entry == entries.end()) return false;
    std::vector<Stream*>& streams = entry->second;
    // Matching by pointer picks one of several streams open on the same file, and turns away a
    // stream of the same name from another source.
    auto found = std::find(streams.begin(), streams.end(), stream);
    if (found == streams.end()) return false;
    streams.erase(found);
    delete stream;
    return true;
}

void DirectorySource::Rescan() {
    std::lock_guard<std::mutex> guard(lock);
    for (const PooledString& name : ListDirectory(prefix)) {
        // No times or sizes are compared: a name that is already known counts as a change for its
        // open streams, whether or not the file differs.
        auto [entry, added] = entries.try_emplace(name);
        if (!added)
            for (Stream* stream : entry->second) stream->AddChange();
    }
}

std::vector<PooledString> DirectorySource::ListFiles(const PooledString& filter) {
    std::vector<PooledString> names;
    names.reserve(100);
    // Apart from "*" or an empty filter, the filter is a bare extension such as "txt", not a
    // pattern such as "*.txt". Names come back in the hash table's order, which is unspecified.
    const bool all = filter.IsEmpty() || filter.Length() == 0 || strcmp(filter.c_str(), "*") == 0;
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& entry : entries) {
        if (all) {
            names.push_back(entry.first);
            continue;
        }
        const PooledString extension = ExtensionOf(entry.first);
        if (!extension.IsEmpty() && extension == filter) names.push_back(entry.first);
    }
    return names;
}

int32_t DirectorySource::GetFileCount() {
    // A rescan on another thread may be adding entries.
    std::lock_guard<std::mutex> guard(lock);
    return int32_t(entries.size());
}

bool DirectorySource::Exists(const PooledString& name) {
    if (Refused(name)) return false;
    std::lock_guard<std::mutex> guard(lock);
    // Answers from the table, so a file deleted since it was scanned still counts as existing.
    return entries.count(name) != 0;
}

std::vector<PooledString> ListDirectory(const PooledString& directory) {
    std::vector<PooledString> names;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return names;
    std::string full;
    while (const dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        if (entry->d_type == DT_DIR) continue;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems do not report types: ask the entry itself.
            full.assign(directory.c_str());
            if (!full.empty() && full.back() != '/') full += '/';
            full += entry->d_name;
            struct stat status;
            // If stat fails, the entry is kept as a file name.
            if (stat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
        }
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

std::shared_ptr<FileSource> CreateDirectorySource(const PooledString& path,
                                                  const PooledString& pattern) {
    if (!IsDirectory(path)) return nullptr;
    return std::make_shared<DirectorySource>(path, pattern);
}
