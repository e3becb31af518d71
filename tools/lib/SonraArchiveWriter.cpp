/*
 * Lays archive entries out as local headers, names, extra bytes and data, with an index after them
 * on request. Entries collect in one list, and nothing is turned into bytes until a build walks
 * that list. The index states where each entry's data begins by adding up sizes again, so the size
 * constants must match the fields the build writes.
 */
#include "tools/lib/SonraArchiveWriter.h"

#include "tools/lib/StreamWriter.h"

namespace {
constexpr uint32_t ZipSignature = 0x04034B50;
constexpr uint32_t EngineSignature = 0x05044C51;
constexpr uint16_t ArchiveVersion = 10;
constexpr uint16_t DescriptorFlag = 1u << 3;
constexpr size_t LocalHeaderSize = 30;
constexpr size_t DescriptorSize = 12;
constexpr uint32_t TrailerSize = 8;

// The stated size goes only into size fields; offsets and copied bytes follow the real data, so a
// false size leaves the layout intact.
uint32_t StatedSize(const SonraArchiveWriter::Entry& entry) {
    return entry.statedSize.value_or(uint32_t(entry.data.size()));
}

// Where each entry's data begins.
std::vector<uint32_t> DataOffsets(const std::vector<SonraArchiveWriter::Entry>& entries) {
    std::vector<uint32_t> offsets;
    size_t at = 0;
    for (const auto& entry : entries) {
        // The descriptor stands before the data here, so it shifts the offset. With no extra bytes
        // or descriptors, a 5-byte name puts the data at 35; after 10 data bytes, a 3-byte name
        // puts the next at 78.
        at += LocalHeaderSize + entry.name.size() + entry.extra.size() +
              (entry.descriptor ? DescriptorSize : 0);
        offsets.push_back(uint32_t(at));
        at += entry.data.size();
    }
    return offsets;
}
} // namespace

SonraArchiveWriter::Entry& SonraArchiveWriter::Add(const std::string& name,
                                                   const std::vector<uint8_t>& data) {
    Entry entry;
    entry.name = name;
    entry.data = data;
    entries.push_back(std::move(entry));
    // The reference points into the vector, whose elements may move when it grows.
    return entries.back();
}

SonraArchiveWriter::Entry& SonraArchiveWriter::Add(const std::string& name,
                                                   const std::string& data) {
    return Add(name, std::vector<uint8_t>(data.begin(), data.end()));
}

std::vector<uint8_t> SonraArchiveWriter::BuildIndex() const {
    StreamWriter out;
    const std::vector<uint32_t> offsets = DataOffsets(entries);
    out.U32(uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        out.U32(uint32_t(entry.name.size()));
        out.Bytes(entry.name.data(), entry.name.size());
        out.U32(offsets[i]);
        out.U16(entry.descriptor ? DescriptorFlag : 0);
        out.U16(entry.method);
        out.U32(StatedSize(entry));
        out.U32(StatedSize(entry));
        out.U16(uint16_t(entry.extra.size()));
    }
    return out.Data();
}

std::vector<uint8_t> SonraArchiveWriter::Build(bool withIndex,
                                               std::optional<uint32_t> trailerLength) const {
    StreamWriter out;
    for (const Entry& entry : entries) {
        const uint32_t size = StatedSize(entry);
        out.U32(entry.engineSignature ? EngineSignature : ZipSignature);
        out.U16(ArchiveVersion);
        out.U16(entry.descriptor ? DescriptorFlag : 0);
        out.U16(entry.method);
        out.U16(0); // time
        out.U16(0); // date
        out.U32(0); // CRC-32, which the engine never checks
        out.U32(entry.descriptor ? 0 : size);
        out.U32(entry.descriptor ? 0 : size);
        out.U16(uint16_t(entry.name.size()));
        out.U16(uint16_t(entry.extra.size()));
        out.Bytes(entry.name.data(), entry.name.size());
        out.Bytes(entry.extra.data(), entry.extra.size());
        if (entry.descriptor) {
            out.U32(0);
            out.U32(size);
            out.U32(size);
        }
        out.Bytes(entry.data.data(), entry.data.size());
    }
    if (withIndex) {
        const std::vector<uint8_t> index = BuildIndex();
        out.Bytes(index.data(), index.size());
        out.Bytes("ZET_", 4);
        // The length covers the index and these 8 trailer bytes, so counting it back from the end
        // reaches the index's first byte. One entry with a 5-byte name gives 31 + 8 = 39.
        out.U32(trailerLength.value_or(uint32_t(index.size()) + TrailerSize));
    }
    return out.Data();
}
