/*
 * Prepares and decodes MS-ADPCM blocks for the shared ADPCM code. The constructor reads the block
 * length in samples and the coefficient pairs from the format extension, then calls Start;
 * DecodeBlock later passes those pairs on with each block.
 */
#include "audio/WavSubDecoderMsAdpcm.h"

#include "audio/SonraBytes.h"
#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"

#include <algorithm>

namespace {
constexpr size_t ExtensionFixedBytes = 6;
constexpr size_t PairBytes = 4;

} // namespace

WavSubDecoderMsAdpcm::WavSubDecoderMsAdpcm(StreamCursorInterface* streamCursor,
                                           const WavHeader& header)
    : WavSubDecoderAdpcm(streamCursor, header) {
    if (channels <= 0 || channels > MsAdpcmMaxChannels) {
        if (channels > 0)
            __android_log_print(ANDROID_LOG_INFO, SonraLogTag, "%s\n",
                                "Only mono and stereo files are presently supported for MS-ADPCM "
                                "format");
        Fail();
        return;
    }
    // Must come before Start: it supplies samplesPerBlock, and it moves the stream cursor, which
    // Start then places on the sample data.
    if (!ReadExtension()) {
        Fail();
        return;
    }
    WarnOddBlock(MsAdpcmHeaderBytesPerChannel);
    Start(samplesPerBlock);
}

// The extension follows the first 16 bytes of this file's own "fmt " chunk and is bounded by
// its room; more pairs than fit, or than the extension holds, refuse the file.
bool WavSubDecoderMsAdpcm::ReadExtension() {
    // The size check also keeps the subtraction below from wrapping.
    if (!streamCursor || header.fmtSize < WavHeader::FormatBytes) return false;
    const size_t length = std::min<size_t>(header.fmtSize - WavHeader::FormatBytes, ExtensionRoom);
    if (length < ExtensionFixedBytes) return false;
    uint8_t extension[ExtensionRoom];
    if (streamCursor->Seek(int32_t(header.fmtOffset + WavHeader::FormatBytes), SeekStart) != 0 ||
        streamCursor->Read(extension, int32_t(length)) != int32_t(length))
        return false;
    samplesPerBlock = SonraU16(extension + 2);
    const size_t count = SonraU16(extension + 4);
    // An extension of 34 bytes holds exactly 7 pairs, as 6 + 7 * 4 = 34; a count of 8 would need
    // 38 and is refused.
    if (count > size_t(MsAdpcmMaxCoefficientPairs) ||
        ExtensionFixedBytes + count * PairBytes > length)
        return false;
    pairCount = int(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pair = extension + ExtensionFixedBytes + i * PairBytes;
        // Coefficients are signed: the stored value 0xFF00 becomes -256.
        pairs[i] = {int16_t(SonraU16(pair)), int16_t(SonraU16(pair + 2))};
    }
    return true;
}

int32_t WavSubDecoderMsAdpcm::DecodeBlock(size_t bytes) {
    return DecodeMsAdpcmBlock(rawBlock.data(), bytes, channels, pairs, pairCount,
                              blockBuffer.data(), int32_t(blockBuffer.size()) / channels);
}
