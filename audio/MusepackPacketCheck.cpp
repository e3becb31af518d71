#include "audio/MusepackPacketCheck.h"

#include "audio/StreamInterface.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t MagicBytes = 4;
constexpr int32_t KeyBytes = 2;
constexpr int32_t MaxSizeBytes = 9; // 63 bits of size, seven per byte
constexpr uint8_t SizeContinues = 0x80;
constexpr uint8_t SizeBits = 0x7F;
constexpr char ApeTagPreamble[] = "APETAGEX";

bool IsCapital(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}

// The packet keys of the format; the library takes any other key for damage it skips over.
bool IsKnownKey(const uint8_t* key) {
    static const char* const Keys[] = {"SH", "RG", "EI", "SO", "ST", "AP", "CT", "SE"};
    for (const char* known : Keys)
        if (std::memcmp(key, known, KeyBytes) == 0) return true;
    return false;
}

// Nothing, or an APE tag block, from at to the end of the stream.
bool IsTagBlock(StreamCursorInterface* cursor, int64_t at, int64_t size) {
    if (at == size) return true;
    char preamble[sizeof ApeTagPreamble - 1];
    return size - at >= int64_t(sizeof preamble) && cursor->Seek(int32_t(at), SeekStart) == 0 &&
           cursor->Read(preamble, int32_t(sizeof preamble)) == int32_t(sizeof preamble) &&
           std::memcmp(preamble, ApeTagPreamble, sizeof preamble) == 0;
}

// Walks the packets from just past the magic; true when known packets tile the stream up to
// its end packet, with one stream header ahead of the first audio packet.
bool PacketsTile(StreamCursorInterface* cursor, int64_t size) {
    int64_t at = MagicBytes;
    int streamHeaders = 0;
    while (at < size) {
        uint8_t head[KeyBytes + MaxSizeBytes];
        const int32_t wanted = int32_t(std::min<int64_t>(sizeof head, size - at));
        if (cursor->Seek(int32_t(at), SeekStart) != 0 || cursor->Read(head, wanted) != wanted ||
            wanted < KeyBytes + 1 || !IsCapital(head[0]) || !IsCapital(head[1]))
            return false;
        uint64_t packetSize = 0;
        int32_t i = KeyBytes;
        for (;; ++i) {
            if (i >= wanted) return false;
            packetSize = (packetSize << 7) | (head[i] & SizeBits);
            if (!(head[i] & SizeContinues)) break;
        }
        const int32_t headerBytes = i + 1;
        if (packetSize < uint64_t(headerBytes) || packetSize > uint64_t(size - at)) return false;
        if (std::memcmp(head, "SH", KeyBytes) == 0 && ++streamHeaders > 1) return false;
        if (std::memcmp(head, "AP", KeyBytes) == 0 && streamHeaders == 0) return false;
        if (!IsKnownKey(head)) return false;
        at += int64_t(packetSize);
        // The stream's end: only a tag block may follow it.
        if (std::memcmp(head, "SE", KeyBytes) == 0)
            return streamHeaders == 1 && IsTagBlock(cursor, at, size);
    }
    return false;
}
} // namespace

bool MusepackPacketsFit(StreamCursorInterface* cursor) {
    if (!cursor || !cursor->GetStream()) return false;
    const int64_t size = cursor->GetStream()->GetSize();
    uint8_t magic[MagicBytes];
    bool fits = true;
    if (cursor->Seek(0, SeekStart) == 0 && cursor->Read(magic, MagicBytes) == MagicBytes &&
        std::memcmp(magic, "MPCK", MagicBytes) == 0)
        fits = PacketsTile(cursor, size);
    cursor->Seek(0, SeekStart);
    return fits;
}
