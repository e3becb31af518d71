/*
 * Serves opens from blobs in memory and counts them by name. Blobs and counters share the
 * lower-cased key that Key makes, so any spelling of a name reaches both. Open returns a raw
 * pointer, but the source owns the stream until CloseStream destroys it.
 */
#include "tests/support/CountingFileSource.h"

#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"

#include <algorithm>
#include <cctype>

std::shared_ptr<CountingFileSource> CountingFileSource::Install() {
    auto source = std::make_shared<CountingFileSource>();
    FileSystem::GetInstance()->Mount(source);
    return source;
}

std::string CountingFileSource::Key(const std::string& name) {
    std::string key = name;
    // The character goes in as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

void CountingFileSource::Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    files[Key(name)] = bytes;
}

void CountingFileSource::Remove(const std::string& name) {
    files.erase(Key(name));
}

int CountingFileSource::OpenCount(const std::string& name) const {
    auto found = opens.find(Key(name));
    return found == opens.end() ? 0 : found->second;
}

Stream* CountingFileSource::Open(const PooledString& name) {
    const std::string key = Key(name.c_str());
    // Counted before the lookup, so a failed open counts too. Asking Exists and then opening adds
    // one for a present file, two for a missing one.
    ++opens[key];
    auto found = files.find(key);
    if (found == files.end()) return nullptr;
    live.push_back(
        std::make_unique<MemoryStream>(found->second.data(), uint32_t(found->second.size()), name));
    return live.back().get();
}

bool CountingFileSource::CloseStream(Stream* stream) {
    auto found = std::find_if(live.begin(), live.end(), [&](const std::unique_ptr<Stream>& held) {
        return held.get() == stream;
    });
    // A stream this source did not hand out, or has already closed, is refused and nothing
    // changes.
    if (found == live.end()) return false;
    live.erase(found);
    return true;
}

// The filter is ignored, and the names come back lower-cased and sorted.
std::vector<PooledString> CountingFileSource::ListFiles(const PooledString&) {
    std::vector<PooledString> names;
    for (const auto& file : files) names.emplace_back(file.first.c_str());
    return names;
}

bool CountingFileSource::Exists(const PooledString& name) {
    // A missing name counts as an open attempt too: loaders ask before they open.
    const std::string key = Key(name.c_str());
    if (files.count(key)) return true;
    ++opens[key];
    return false;
}
