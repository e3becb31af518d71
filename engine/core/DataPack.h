#pragma once
// One file that holds many small files, its entries, back to back:
//
//   offset 0      u16 N, the number of offsets (low byte first)
//   offset 2      N x u32 offsets, relative to the data area; entry i is the bytes from
//                 offsets[i] up to offsets[i + 1], so the pack holds N - 1 entries
//   2 + 4N        the data area
//
// Entry 0 is the name table: an s16 count, then that many stream strings; name k is the name of
// entry k + 1, matched in any letter case. The pack maps its file once and exposes an entry as a
// linked memory stream over the bytes in place. The header and every offset are checked against
// the file size at open: a pack that lies fails to open with a log line.
#include "engine/core/MappedFileStream.h"
#include "engine/core/MemLinkStream.h"

#include <string>
#include <unordered_map>
#include <vector>

class DataPack {
public:
    DataPack() = default;
    DataPack(const DataPack&) = delete;
    DataPack& operator=(const DataPack&) = delete;
    virtual ~DataPack();

    // True at once when the pack is open. False when the file is missing, or (with a log line)
    // when its header or offsets do not fit the file.
    bool Open(const std::string& fileName);
    // Also deletes the entry stream, whose bytes go with the mapping.
    void Close();
    bool IsOpen() const { return open; }

    // N, one more than the number of entries; 0 when closed.
    int32_t GetEntryCount() const { return open ? offsetCount : 0; }
    // -1 for an index that names no entry.
    int32_t GetEntrySize(int32_t index) const;
    // Null when closed or when the entry is empty or does not exist.
    const uint8_t* GetEntryData(int32_t index) const;
    // The pack's one entry stream, named "MemLinkStream": opening another entry, closing the
    // entry or a name lookup that reads the name table deletes it. Null for an empty entry.
    MemLinkStream* OpenEntry(int32_t index);
    MemLinkStream* OpenEntryByName(const PooledString& name);
    void CloseEntry();
    // The index of the first entry with the name, -1 when none has it.
    int32_t FindEntry(const PooledString& name);
    // The name of entry index (1..name count); the empty handle otherwise.
    PooledString GetEntryName(int32_t index);

    const std::string& GetFileName() const { return fileName; }

private:
    void ReadNames();
    bool Fail(const char* reason);

    bool open = false;
    std::string fileName;
    MappedFileStream* fileStream = nullptr;
    MemLinkStream* entryStream = nullptr;
    int32_t offsetCount = 0;
    std::vector<uint32_t> offsets;
    bool namesRead = false;
    std::vector<PooledString> names;
    // Name to the first entry that has it.
    std::unordered_map<PooledString, int32_t, PooledStringHash> nameIndex;
    const uint8_t* base = nullptr;
};
