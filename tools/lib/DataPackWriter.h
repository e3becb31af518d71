#pragma once
// Writes data packs: an offset count, the offsets relative to the data area, then the entries
// back to back, the first of them the name table (an s16 count and a stream string per entry).
#include "tools/lib/StreamWriter.h"

#include <string>
#include <vector>

class DataPackWriter {
public:
    // At most 32767 entries fit the name table.
    static constexpr size_t MaxEntries = 32767;

    // Entries keep the order they are added in; entry k + 1 gets name k. Throws
    // std::length_error past kMaxEntries.
    void Add(const std::string& name, const std::vector<uint8_t>& bytes);
    void Add(const std::string& name, const std::string& bytes);
    size_t EntryCount() const { return entries.size(); }

    // The pack's bytes.
    std::vector<uint8_t> Build() const;
    // The pack framing around raw entries, entry 0 included (packs whose first entry is not a
    // name table, such as the texts pack).
    static std::vector<uint8_t> BuildRaw(const std::vector<std::vector<uint8_t>>& rawEntries);
    bool Save(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries;
};

// A pack of the regular files of a folder (not its sub-folders), named by their file names in
// byte order. Throws std::runtime_error when the folder cannot be read.
DataPackWriter PackFolder(const std::string& folder);
