// Ogg Vorbis and Musepack cursors on files made by oggenc and mpcenc, against the reference
// decoders (oggdec on libvorbisfile, mpcdec).
#include "audio/DecoderMPC.h"
#include "audio/DecoderStbVorbis.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr uint32_t Rate = 44100;
constexpr int FrameCount = 30000;
constexpr int ChannelCount = 2;
// The libraries may round differently by a few steps.
constexpr int ToleranceLsb = 8;

// A file that cannot be opened gives an empty vector, since reading from a failed stream ends at
// once.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Joins little-endian byte pairs from the given offset on; an odd last byte is dropped.
std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes, size_t from = 0) {
    std::vector<int16_t> samples;
    for (size_t i = from; i + 1 < bytes.size(); i += 2)
        samples.push_back(int16_t(bytes[i] | (bytes[i + 1] << 8)));
    return samples;
}

// True only when the command exits with 0, so a tool that is not installed counts as a failure
// just like one that stops with an error.
bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Only the common length is compared, and an empty input gives 0, so callers must check the sizes
// separately. The subtraction is done in int because two 16-bit samples can lie up to 65535 apart.
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// One encoded file, its reference decoding, and a cursor of the decoder under test.
struct Playback {
    // The chain runs from the bytes to the memory stream, its cursor and the decoder's cursor. The
    // stream is given a pointer into bytes, which is therefore a member declared before the stream
    // and destroyed after it. The decoder is held by reference and must outlive this object.
    Playback(DecoderInterface& decoder, std::vector<uint8_t> file)
        : decoder(decoder), bytes(std::move(file)) {
        StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
        stream = std::make_unique<StreamMemoryBuffer>(&params);
        streamCursor = stream->CreateCursor();
        cursor = decoder.CreateCursor(streamCursor);
    }
    // The decoder's cursor goes first because it was made on the stream cursor; the stream itself
    // is freed after both, with the members.
    ~Playback() {
        decoder.DestroyCursor(cursor);
        stream->DestroyCursor(streamCursor);
    }
    // Decode answers in bytes, so half of that is the number of samples to keep. The loop ends
    // only on a call that yields nothing, so use it on a cursor that does not loop.
    std::vector<int16_t> DecodeAll(int32_t callBytes) {
        std::vector<int16_t> out;
        std::vector<int16_t> chunk(size_t(callBytes) / 2);
        for (;;) {
            const int32_t got = cursor->Decode(chunk.data(), callBytes);
            if (got <= 0) break;
            out.insert(out.end(), chunk.begin(), chunk.begin() + got / 2);
        }
        return out;
    }

    DecoderInterface& decoder;
    std::vector<uint8_t> bytes;
    std::unique_ptr<StreamMemoryBuffer> stream;
    StreamCursorInterface* streamCursor = nullptr;
    DecoderCursorInterface* cursor = nullptr;
};

// The encoded files are made once and shared by the whole suite, so tests that damage a file work
// on a copy in memory.
class CompressedDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir();
        std::vector<int16_t> tone;
        // The two channels differ in pitch and loudness, so swapped or mixed channels show up as
        // large differences.
        for (int i = 0; i < FrameCount; ++i) {
            tone.push_back(int16_t(9000 * std::sin(i * 0.031)));
            tone.push_back(int16_t(7000 * std::sin(i * 0.017 + 1)));
        }
        const std::string wav = dir->Write("tone.wav", [&] {
            const auto b = WavWriter()
                               .Fmt(WavWriter::Pcm(ChannelCount, Rate, 16))
                               .Data(Pcm16Bytes(tone))
                               .Build();
            return std::string(b.begin(), b.end());
        }());
        const std::string d = dir->Path() + "/";
        // Each decoding needs the file encoded just before it. The first command to fail stops the
        // chain and leaves the flag false, which makes SetUp skip the fixture's tests.
        encoded = RunQuietly("oggenc -Q -o " + d + "tone.ogg " + wav) &&
                  RunQuietly("oggdec -Q -R -o " + d + "ogg.raw " + d + "tone.ogg") &&
                  RunQuietly("mpcenc --silent --overwrite " + wav + " " + d + "tone.mpc") &&
                  RunQuietly("mpcdec " + d + "tone.mpc " + d + "mpc.wav");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (!encoded) GTEST_SKIP() << "oggenc, oggdec, mpcenc or mpcdec is missing";
    }

    static std::vector<uint8_t> Ogg() { return FileBytes(dir->File("tone.ogg")); }
    static std::vector<uint8_t> Mpc() { return FileBytes(dir->File("tone.mpc")); }
    static std::vector<int16_t> OggReference() {
        return AsSamples(FileBytes(dir->File("ogg.raw")));
    }
    // mpcdec writes a canonical 44-byte WAVE header.
    static std::vector<int16_t> MpcReference() {
        return AsSamples(FileBytes(dir->File("mpc.wav")), 44);
    }

    static TempDir* dir;
    static bool encoded;
};

TempDir* CompressedDecoderTest::dir = nullptr;
bool CompressedDecoderTest::encoded = false;
} // namespace

TEST_F(CompressedDecoderTest, VorbisMatchesTheReference) {
    DecoderStbVorbis decoder;
    Playback ogg(decoder, Ogg());
    const TrackParams& params = ogg.cursor->GetTrackParams();
    EXPECT_EQ(params.channels, ChannelCount);
    EXPECT_EQ(params.sampleRate, int32_t(Rate));
    EXPECT_EQ(params.bitsPerSample, 16);
    // The count is in frames, not in single samples: 30000 for stereo, where the decoded vector
    // holds 60000 values.
    EXPECT_EQ(params.sampleCount, FrameCount);
    const std::vector<int16_t> reference = OggReference();
    // 4002 bytes are 1000 and a half stereo frames, so the request size does not fall on a frame
    // boundary; the joined output must still match the reference in length and content.
    const std::vector<int16_t> decoded = ogg.DecodeAll(4002);
    EXPECT_EQ(decoded.size(), reference.size());
    EXPECT_LE(MaxDifference(decoded, reference), ToleranceLsb);
    EXPECT_FALSE(ogg.cursor->HasData());
}

TEST_F(CompressedDecoderTest, VorbisLoopEndsACallAtTheTailAndGoesOn) {
    DecoderStbVorbis decoder;
    Playback ogg(decoder, Ogg());
    const std::vector<int16_t> reference = OggReference();
    ogg.cursor->SetLoop(true);
    std::vector<int16_t> buffer(FrameCount * ChannelCount + 1000);
    // Up to the end: the tail only.
    int32_t total = 0;
    // 30000 frames of 4 bytes are 120000 bytes. The total must land there exactly, because a call
    // that ran on into the next pass would overshoot it.
    while (total < FrameCount * ChannelCount * 2) {
        const int32_t got = ogg.cursor->Decode(buffer.data(), 8000);
        ASSERT_GT(got, 0);
        total += got;
    }
    EXPECT_EQ(total, FrameCount * ChannelCount * 2);
    // The next call starts the second pass, so its 200 samples are compared with the first 200 of
    // the reference.
    ASSERT_EQ(ogg.cursor->Decode(buffer.data(), 400), 400);
    EXPECT_LE(MaxDifference(std::vector<int16_t>(buffer.begin(), buffer.begin() + 200),
                            std::vector<int16_t>(reference.begin(), reference.begin() + 200)),
              ToleranceLsb);
    // Clearing the capture here ties the message below to this Seek.
    AndroidLogClearCapture();
    EXPECT_EQ(ogg.cursor->Seek(1000), -1);
    EXPECT_TRUE(AndroidLogContains("SONRA", "(Seek:228): Vorbis decoder can only seek to 0"));
    EXPECT_EQ(ogg.cursor->Seek(0), 0);
}

TEST_F(CompressedDecoderTest, MusepackMatchesTheReferenceAndLoopsWithoutAGap) {
    // A null pointer means no rate override, so the rate reported is the file's own.
    DecoderMPC decoder(nullptr);
    Playback mpc(decoder, Mpc());
    const TrackParams& params = mpc.cursor->GetTrackParams();
    EXPECT_EQ(params.channels, ChannelCount);
    EXPECT_EQ(params.sampleRate, int32_t(Rate));
    EXPECT_EQ(params.sampleCount, FrameCount);
    const std::vector<int16_t> reference = MpcReference();
    const std::vector<int16_t> decoded = mpc.DecodeAll(3000);
    EXPECT_EQ(decoded.size(), reference.size());
    EXPECT_LE(MaxDifference(decoded, reference), ToleranceLsb);

    EXPECT_EQ(mpc.cursor->Seek(1000), -1);
    // DecodeAll has used up the cursor, so it must go back to the start before the loop is tried.
    ASSERT_EQ(mpc.cursor->Seek(0), 0);
    mpc.cursor->SetLoop(true);
    std::vector<int16_t> all((FrameCount + 500) * ChannelCount);
    // A single call asks for 30500 frames, more than the file holds, and must be filled
    // completely. Unlike the Vorbis cursor, this one carries on across the loop point within the
    // call.
    ASSERT_EQ(mpc.cursor->Decode(all.data(), int32_t(all.size() * 2)), int32_t(all.size() * 2));
    // The 500 frames after the first 30000 must equal the start of the reference, which rules out
    // silence or lost frames at the join.
    EXPECT_LE(MaxDifference(
                  std::vector<int16_t>(all.begin() + FrameCount * ChannelCount, all.end()),
                  std::vector<int16_t>(reference.begin(), reference.begin() + 500 * ChannelCount)),
              ToleranceLsb);
}

TEST_F(CompressedDecoderTest, VorbisCommentCountsBeyondTheirPacketAreRefused) {
    std::vector<uint8_t> bytes = Ogg();
    // The Vorbis comment header starts with packet type 3 and the codec name. The escape ends at
    // the 'v', which is not a hex digit.
    const std::string tag = "\x03vorbis";
    const auto found = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    ASSERT_NE(found, bytes.end());
    const size_t vendor = size_t(found - bytes.begin()) + tag.size();
    // The vendor length is a 32-bit field, but its two low bytes are enough for a vendor string
    // shorter than 65536 bytes. The comment count follows that string.
    const uint32_t vendorLength = uint32_t(bytes[vendor] | (bytes[vendor + 1] << 8));
    const size_t count = vendor + 4 + vendorLength;
    // Written low byte first, FF FF FF 7F is 0x7FFFFFFF, the largest positive 32-bit signed count.
    for (int i = 0; i < 4; ++i) bytes[count + size_t(i)] = i == 3 ? 0x7F : 0xFF;
    DecoderStbVorbis decoder;
    AndroidLogClearCapture();
    Playback ogg(decoder, bytes);
    // A refused file still gives a cursor; the refusal shows as zero channels.
    EXPECT_EQ(ogg.cursor->GetTrackParams().channels, 0);
    EXPECT_TRUE(AndroidLogContains("SONRA", "Could not open vorbis stream, error"));
}

TEST_F(CompressedDecoderTest, MusepackRateOverride) {
    // Only a positive value replaces the file's rate: 48000 is reported as such, while 0 and -1
    // leave 44100. The decoder gets the address of the loop variable, which outlives it in each
    // pass.
    for (int32_t override : {48000, 0, -1}) {
        DecoderMPC decoder(&override);
        Playback mpc(decoder, Mpc());
        EXPECT_EQ(mpc.cursor->GetTrackParams().sampleRate, override > 0 ? override : int32_t(Rate));
    }
}

TEST_F(CompressedDecoderTest, EveryCutOfAFileFailsOrDecodesSafely) {
    DecoderStbVorbis vorbis;
    DecoderMPC musepack(nullptr);
    for (auto [decoder, whole] :
         {std::pair<DecoderInterface*, std::vector<uint8_t>>{&vorbis, Ogg()},
          std::pair<DecoderInterface*, std::vector<uint8_t>>{&musepack, Mpc()}}) {
        // Cuts are 7 bytes apart within the first 400 bytes and 211 apart after that, which keeps
        // the number of runs down. The first one is an empty file.
        for (size_t length = 0; length < whole.size(); length += (length < 400 ? 7 : 211)) {
            Playback cut(*decoder,
                         std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
            // A cut may decode to nothing, but never to more than the whole file's 60000 samples.
            EXPECT_LE(cut.DecodeAll(4000).size(), size_t(FrameCount * ChannelCount));
        }
    }
}

TEST(MusepackSamples, ConvertByTruncationAndSaturation) {
    EXPECT_EQ(MpcSampleTo16(1.0f), 32767);
    EXPECT_EQ(MpcSampleTo16(-1.0f), -32768);
    EXPECT_EQ(MpcSampleTo16(0.5f), 16384);
    EXPECT_EQ(MpcSampleTo16(-0.99999f), -32767);
    EXPECT_EQ(MpcSampleTo16(7.0f), 32767);
    EXPECT_EQ(MpcSampleTo16(-7.0f), -32768);
}

namespace {
// The offset of each packet of an SV8 file, after its 4-byte magic.
std::vector<size_t> PacketOffsets(const std::vector<uint8_t>& file) {
    std::vector<size_t> offsets;
    // The smallest packet is a two-letter key and one size byte, so fewer than 3 remaining bytes
    // end the walk.
    for (size_t at = 4; at + 3 <= file.size();) {
        offsets.push_back(at);
        size_t size = 0, i = at + 2;
        // The size holds 7 bits per byte, high bits first, and a set top bit means another byte
        // follows: 0x81 0x02 is 1 * 128 + 2 = 130. It includes the key and the size bytes
        // themselves, so adding it to the packet's offset reaches the next packet. The file must
        // be well formed, as a size of 0 would not move on.
        do size = (size << 7) | (file[i] & 0x7F);
        while (file[i++] & 0x80);
        at += size;
    }
    return offsets;
}

// Gives the first packet with this key, or the file's size when there is none.
size_t FindPacket(const std::vector<uint8_t>& file, const char* key) {
    for (size_t at : PacketOffsets(file))
        if (file[at] == key[0] && file[at + 1] == key[1]) return at;
    return file.size();
}
} // namespace

TEST_F(CompressedDecoderTest, MusepackPacketsThatDoNotTileTheStreamAreRefused) {
    const std::vector<uint8_t> whole = Mpc();
    const size_t sh = FindPacket(whole, "SH"), ap = FindPacket(whole, "AP");
    ASSERT_LT(ap, whole.size());
    // The stream header is the first packet, so the second packet's offset marks its end.
    const size_t shSize = PacketOffsets(whole)[1] - sh;
    // Each edit works on its own copy, so every case has one kind of damage and the original stays
    // whole.
    auto edited = [&](auto edit) {
        std::vector<uint8_t> file = whole;
        edit(file);
        return file;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"a second stream header before the audio", edited([&](std::vector<uint8_t>& f) {
             // The copied range comes from the untouched file because a vector cannot insert a
             // range of its own elements.
             f.insert(f.begin() + long(ap), whole.begin() + long(sh),
                      whole.begin() + long(sh + shSize));
         })},
        {"an unknown key", edited([&](std::vector<uint8_t>& f) { f[ap] = 'Z'; })},
        {"a key that is no capital", edited([&](std::vector<uint8_t>& f) { f[ap + 1] = 'p'; })},
        {"a packet longer than the stream",
         edited([&](std::vector<uint8_t>& f) { f[ap + 2] = 0xFF; })},
        {"audio before the stream header", edited([&](std::vector<uint8_t>& f) {
             // With the header's key renamed, the audio packet comes with no stream header before
             // it.
             f[sh] = 'R';
             f[sh + 1] = 'G';
         })},
        {"bytes after the end packet", edited([&](std::vector<uint8_t>& f) {
             // The packet is well formed in itself: two key bytes, a size byte of 4 and one byte
             // of payload. Only its place is wrong.
             f.insert(f.end(), {'A', 'P', 4, 0});
         })},
        {"no end packet", std::vector<uint8_t>(whole.begin(), whole.begin() + long(ap))},
    };
    DecoderMPC decoder(nullptr);
    // The undamaged file opens with this same decoder, so the refusals below are due to the edits.
    EXPECT_GT(Playback(decoder, whole).cursor->GetTrackParams().channels, 0);
    for (const auto& c : cases) {
        Playback damaged(decoder, c.file);
        EXPECT_EQ(damaged.cursor->GetTrackParams().channels, 0) << c.name;
        EXPECT_TRUE(damaged.DecodeAll(4000).empty()) << c.name;
    }
}

// A loop goes back to the start without the seek table the file supplies: a table of nonsense
// changes nothing of what a looping cursor plays.
TEST_F(CompressedDecoderTest, MusepackLoopsWithoutTheFilesSeekTable) {
    std::vector<uint8_t> file = Mpc();
    const size_t table = FindPacket(file, "ST");
    if (table == file.size()) GTEST_SKIP() << "this mpcenc writes no seek table";
    const std::vector<size_t> offsets = PacketOffsets(file);
    // The first offset beyond the table is where the next packet starts; this relies on a packet
    // following the table.
    const size_t next = *std::upper_bound(offsets.begin(), offsets.end(), table);
    size_t payload = table + 2;
    // Steps past the size bytes, so that the fill below spares the key and the size and the
    // packets still tile the file.
    while (file[payload++] & 0x80) {
    }
    std::fill(file.begin() + long(payload), file.begin() + long(next), uint8_t(0xFF));

    DecoderMPC decoder(nullptr);
    Playback mpc(decoder, file);
    ASSERT_EQ(mpc.cursor->GetTrackParams().sampleCount, FrameCount);
    mpc.cursor->SetLoop(true);
    // Two full passes and 500 frames more make the cursor go back to the start twice within one
    // call.
    std::vector<int16_t> twice(size_t(2 * FrameCount + 500) * ChannelCount);
    ASSERT_EQ(mpc.cursor->Decode(twice.data(), int32_t(twice.size() * 2)),
              int32_t(twice.size() * 2));
    const std::vector<int16_t> reference = MpcReference();
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass begins at sample 60000, straight after the first return to the start,
        // and must match the reference as closely as the first.
        const auto from = twice.begin() + long(pass) * FrameCount * ChannelCount;
        EXPECT_LE(
            MaxDifference(std::vector<int16_t>(from, from + FrameCount * ChannelCount), reference),
            ToleranceLsb)
            << pass;
    }
}
