/*
 * Tests whether the lengths in a Vorbis comment header stay inside their packet. ReadFirstPackets
 * joins page segments into packets and hands back the second one; VorbisCommentsFit then walks it
 * with one offset, which moves forward only after a bounds check.
 */
#include "audio/VorbisCommentCheck.h"

#include "audio/SonraBytes.h"
#include "audio/StreamInterface.h"

#include <cstring>
#include <vector>

namespace {
constexpr int32_t PageHeaderBytes = 27;
constexpr int32_t SegmentCountOffset = 26;
constexpr int32_t MaxSegments = 255;
constexpr uint8_t LacingContinues = 255;
constexpr size_t CommentTypeBytes = 7; // 0x03 "vorbis"
constexpr uint8_t CommentPacketType = 3;

// Collects the first two packets, page by page; false when the stream ends first.
bool ReadFirstPackets(StreamCursorInterface* cursor, std::vector<uint8_t>& second) {
    std::vector<uint8_t> packet;
    int complete = 0;
    const int32_t size = cursor->GetStream() ? cursor->GetStream()->GetSize() : 0;
    while (complete < 2) {
        uint8_t header[PageHeaderBytes];
        if (cursor->Read(header, PageHeaderBytes) != PageHeaderBytes ||
            std::memcmp(header, "OggS", 4) != 0)
            return false;
        const int segments = header[SegmentCountOffset];
        uint8_t lacing[MaxSegments];
        if (cursor->Read(lacing, segments) != segments) return false;
        for (int s = 0; s < segments && complete < 2; ++s) {
            const size_t at = packet.size();
            // Keeps a packet from growing past the size of the whole stream, whatever the lacing
            // values claim.
            if (int64_t(at) + lacing[s] > size) return false;
            packet.resize(at + lacing[s]);
            if (lacing[s] && cursor->Read(packet.data() + at, lacing[s]) != lacing[s]) return false;
            // A segment of 255 bytes means the packet goes on, even into the next page: 300 bytes
            // are laced as 255 and 45, and exactly 255 bytes as 255 and 0.
            if (lacing[s] == LacingContinues) continue;
            if (++complete == 2) second.swap(packet);
            packet.clear();
        }
    }
    return true;
}
} // namespace

bool VorbisCommentsFit(StreamCursorInterface* cursor) {
    if (!cursor) return false;
    std::vector<uint8_t> packet;
    const bool read = ReadFirstPackets(cursor, packet);
    // Done before the result is looked at, so a refused stream is rewound too.
    cursor->Seek(0, SeekStart);
    if (!read || packet.size() < CommentTypeBytes + 4 || packet[0] != CommentPacketType)
        return false;
    size_t at = CommentTypeBytes;
    auto take = [&](uint64_t bytes) {
        // The offset never passes the packet's end, so this subtraction cannot wrap; adding the
        // length to the offset first could.
        if (bytes > packet.size() - at) return false;
        at += size_t(bytes);
        return true;
    };
    auto length = [&](uint32_t& value) {
        if (packet.size() - at < 4) return false;
        value = SonraU32(packet.data() + at);
        at += 4;
        return true;
    };
    uint32_t vendor = 0, count = 0;
    // Each comment needs at least its 4-byte length, so this bounds the loop below by the packet
    // size. The product is 64-bit because a count of 0x40000000 times 4 would be 0 in 32 bits.
    if (!length(vendor) || !take(vendor) || !length(count) ||
        uint64_t(count) * 4 > packet.size() - at)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t comment = 0;
        if (!length(comment) || !take(comment)) return false;
    }
    return true;
}
