/*
 * Collects named entries and frames them as one pack in memory. Build puts the table of names in
 * front as entry 0 and leaves the offsets and the joining of the data to BuildRaw, which also
 * serves packs without such a table. PackFolder fills a writer from the files of a folder.
 */
#include "tools/lib/DataPackWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

void DataPackWriter::Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Build writes the count as a signed 16-bit number, whose largest value is this limit.
    if (entries.size() >= MaxEntries) throw std::length_error("too many entries for a pack");
    if (name.size() > 0xFFFF) throw std::length_error("entry name longer than 65535 bytes");
    entries.push_back({name, bytes});
}

void DataPackWriter::Add(const std::string& name, const std::string& bytes) {
    Add(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> DataPackWriter::Build() const {
    StreamWriter names;
    names.S16(int16_t(entries.size()));
    for (const Entry& entry : entries) names.String(entry.name);
    std::vector<std::vector<uint8_t>> raw;
    raw.reserve(entries.size() + 1);
    raw.push_back(names.Data());
    for (const Entry& entry : entries) raw.push_back(entry.bytes);
    return BuildRaw(raw);
}

// Two entries of 5 and 3 bytes give the count 3 and the offsets 0, 5 and 8, so the size of each
// entry is the difference between its offset and the next.
std::vector<uint8_t> DataPackWriter::BuildRaw(const std::vector<std::vector<uint8_t>>& rawEntries) {
    // N offsets: the start of every entry, then the end of the last.
    const size_t count = rawEntries.size() + 1;
    // The count field has 16 bits and includes the end offset, which leaves room for 65534 raw
    // entries.
    if (count > 0xFFFF) throw std::length_error("too many entries for a pack");
    StreamWriter pack;
    pack.U8(uint8_t(count & 0xFF));
    pack.U8(uint8_t(count >> 8));
    // The sum is kept in 64 bits so that passing the 32-bit limit is noticed before the value is
    // narrowed.
    uint64_t offset = 0;
    pack.U32(0);
    for (const auto& entry : rawEntries) {
        offset += entry.size();
        if (offset > UINT32_MAX) throw std::length_error("pack larger than 4 GB");
        pack.U32(uint32_t(offset));
    }
    for (const auto& entry : rawEntries) pack.Bytes(entry.data(), entry.size());
    return pack.Data();
}

bool DataPackWriter::Save(const std::string& path) const {
    return SaveBytes(path, Build());
}

DataPackWriter PackFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file()) files.push_back(item.path());
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so the failure has to be looked for after the loop.
    if (error) throw std::runtime_error("cannot read folder " + folder + ": " + error.message());
    // Directory iteration has no specified order; sorting makes the same folder give the same
    // entry order each time.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    DataPackWriter writer;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path.string());
        writer.Add(path.filename().string(),
                   std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()));
    }
    return writer;
}
