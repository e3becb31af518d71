#pragma once
// A file source over named byte blobs held in memory that counts how often each name was
// opened, for tests of loaders that must read a file once. Mount it with Install.
#include "engine/core/FileSource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CountingFileSource : public FileSource {
public:
    // A new source mounted on the file system (after the sources already there).
    static std::shared_ptr<CountingFileSource> Install();

    void Add(const std::string& name, const std::vector<uint8_t>& bytes);
    void Remove(const std::string& name);
    // Opens of the name so far (names compare ignoring letter case).
    int OpenCount(const std::string& name) const;
    // Streams handed out and not yet taken back.
    int LiveStreams() const { return int(live.size()); }

    Stream* Open(const PooledString& name) override;
    bool CloseStream(Stream* stream) override;
    void Rescan() override {}
    std::vector<PooledString> ListFiles(const PooledString& filter) override;
    int32_t GetFileCount() override { return int32_t(files.size()); }
    PooledString GetPath() override { return PooledString("counting:"); }
    PooledString GetPattern() override { return PooledString("*"); }
    bool Exists(const PooledString& name) override;

private:
    static std::string Key(const std::string& name);

    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, int> opens;
    std::vector<std::unique_ptr<Stream>> live;
};
