/*
 * Opens a pack by mapping its file, copying the offset table out through a DataReader and checking
 * it once, so that later lookups are plain arithmetic on offsets and base. Entries are handed out
 * through a single entryStream that points into the mapping, so it has to be deleted before the
 * file is unmapped. The name table is read on the first use of names, through that same stream
 * slot, which closes whatever entry was open.
 */
#include "engine/core/DataPack.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstring>

DataPack::~DataPack() {
    CloseEntry();
    Close();
}

bool DataPack::Fail(const char* reason) {
    LogPrintf("DataPack: %s is not a valid pack: %s", fileName.c_str(), reason);
    // Close returns early while open is false, so the flag has to be up for the stream and mapping
    // to be released.
    open = true;
    Close();
    return false;
}

bool DataPack::Open(const std::string& name) {
    // An open pack ignores name and keeps its current file; switching files needs a Close first.
    if (open) return true;
    fileName = name;
    fileStream = new MappedFileStream(fileName.c_str());
    fileStream->Open();
    if (!fileStream->IsOpened()) {
        fileStream->Close();
        delete fileStream;
        fileStream = nullptr;
        return false;
    }
    open = true;
    const uint32_t size = fileStream->GetSize();
    base = static_cast<const uint8_t*>(fileStream->Map(size, true));
    if (!base || size < 2) return Fail("no header");
    // Entry sizes are signed 32-bit counts.
    if (size > uint32_t(INT32_MAX)) return Fail("larger than 2 GB");

    uint16_t count = 0;
    const auto tableFits = [&] { return 2 + 4ull * count <= size; };
    {
        // Done with before any failure closes the stream.
        DataReader in(*fileStream, fileName.c_str());
        in.U16(count);
        if (tableFits()) {
            offsets.resize(count);
            in.Bytes(offsets.data(), 4u * count);
        }
    }
    // Tested again out here because Fail deletes fileStream, which the reader's destructor still
    // uses when it syncs.
    if (!tableFits()) return Fail("offset table past the end of the file");
    const uint64_t dataStart = 2 + 4ull * count;
    // Entries lie inside the data area, each starting where the one before it ends or later.
    const uint64_t dataSize = size - dataStart;
    for (uint32_t i = 0; i < count; ++i) {
        // An offset equal to dataSize is accepted, since it can mark the end of the last entry.
        // Together with the order test below, this keeps the subtraction in GetEntrySize from
        // going below zero.
        if (offsets[i] > dataSize) return Fail("an offset lies past the end of the file");
        if (i > 0 && offsets[i] < offsets[i - 1]) return Fail("offsets go backwards");
    }
    offsetCount = int32_t(count);
    return true;
}

void DataPack::Close() {
    CloseEntry();
    if (!open) return;
    if (fileStream) {
        fileStream->Unmap();
        fileStream->Close();
        delete fileStream;
        fileStream = nullptr;
    }
    offsets.clear();
    names.clear();
    nameIndex.clear();
    namesRead = false;
    offsetCount = 0;
    base = nullptr;
    open = false;
}

int32_t DataPack::GetEntrySize(int32_t index) const {
    // The last offset only marks an end: with offsetCount 3, indices 0 and 1 pass. With 0 or 1
    // offsets the bound is negative and no index passes.
    if (!open || index < 0 || index > offsetCount - 2) return -1;
    return int32_t(offsets[index + 1] - offsets[index]);
}

const uint8_t* DataPack::GetEntryData(int32_t index) const {
    if (!open || GetEntrySize(index) <= 0) return nullptr;
    // Offsets count from the data area, which with 3 offsets starts at byte 2 + 12 = 14.
    return base + 2 + 4 * size_t(offsetCount) + offsets[index];
}

MemLinkStream* DataPack::OpenEntry(int32_t index) {
    CloseEntry();
    const uint8_t* data = GetEntryData(index);
    if (!data) return nullptr;
    // The mapping is read-only; the stream only reads it.
    entryStream = new MemLinkStream(const_cast<uint8_t*>(data), uint32_t(GetEntrySize(index)),
                                    "MemLinkStream");
    return entryStream;
}

MemLinkStream* DataPack::OpenEntryByName(const PooledString& name) {
    const int32_t index = FindEntry(name);
    return index < 0 ? nullptr : OpenEntry(index);
}

void DataPack::CloseEntry() {
    delete entryStream;
    entryStream = nullptr;
}

void DataPack::ReadNames() {
    if (namesRead || !open) return;
    // Set before the read, so that an empty or damaged table is not tried again until Close resets
    // the flag.
    namesRead = true;
    MemLinkStream* stream = OpenEntry(0);
    if (!stream) return;
    {
        const std::string what = "DataPack: the names of " + fileName;
        DataReader in(*stream, what.c_str());
        uint16_t raw = 0;
        in.U16(raw);
        const int16_t count = int16_t(raw);
        if (count < 0) {
            LogPrintf("DataPack: %s has a negative name count %d", fileName.c_str(), count);
        } else {
            // A damaged table keeps the names before the damage.
            names.resize(size_t(count));
            // try_emplace leaves an existing key alone: the names a, b, a give a the index 1 and b
            // the index 2.
            for (int32_t k = 0; k < count && in.Text(names[k]); ++k)
                nameIndex.try_emplace(names[k], k + 1);
        }
    }
    CloseEntry();
}

int32_t DataPack::FindEntry(const PooledString& name) {
    ReadNames();
    if (names.empty()) return -1;
    auto found = nameIndex.find(name);
    return found == nameIndex.end() ? -1 : found->second;
}

PooledString DataPack::GetEntryName(int32_t index) {
    ReadNames();
    if (!open || index < 1 || index > int32_t(names.size())) return PooledString::Empty;
    return names[index - 1];
}
