// WAVE files in PCM, IMA and MS ADPCM: chunk walks, block sizes, seeks, loops, and hostile
// headers, against our own encoders' reconstructions.
#include "audio/DecoderMSWav.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr uint32_t Rate = 22050;

// A sweep with some noise, interleaved over the channels.
std::vector<int16_t> Tone(int frames, int channels) {
    // The sine reaches 12000 and the noise runs from -300 to 300, so a sample stays within 12300
    // and fits 16 bits. Pitch and noise depend on the channel, which makes swapped channels
    // visible, and the same arguments give the same samples again.
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(int16_t(12000 * std::sin(i * (0.01 + 0.002 * c) + i * i * 1e-6) +
                                      ((i * 7919 + c * 104729) % 601) - 300));
    return samples;
}

// One WAVE file in memory with one decoder and a cursor on it.
class WavPlayback {
public:
    // The stream borrows the buffer (both flags are false), so bytes is filled first and must not
    // change afterwards. The decoder's cursor reads through the stream's cursor, which therefore
    // has to exist before it.
    explicit WavPlayback(std::vector<uint8_t> file) : bytes(std::move(file)) {
        StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
        stream = std::make_unique<StreamMemoryBuffer>(&params);
        streamCursor = stream->CreateCursor();
        cursor = decoder.CreateCursor(streamCursor);
    }
    // Reverse of the construction: the decoder's cursor goes before the stream cursor it reads
    // from, and the stream itself follows when the members are destroyed.
    ~WavPlayback() {
        decoder.DestroyCursor(cursor);
        stream->DestroyCursor(streamCursor);
    }

    const TrackParams& Params() const { return cursor->GetTrackParams(); }
    // Decodes in calls of the given size until a call yields nothing (bounded for loops).
    std::vector<int16_t> DecodeAll(int32_t callBytes = 4096, size_t limit = 1 << 22) {
        std::vector<int16_t> out;
        // One sample more than callBytes / 2 leaves room for odd sizes: 1001 bytes need 501
        // samples, or 1002 bytes.
        std::vector<int16_t> chunk(size_t(callBytes) / 2 + 1);
        // The limit is tested before a call, so the result can exceed it by what one call
        // delivers. A looping cursor has no end of its own and stops here.
        while (out.size() < limit) {
            // Decode counts in bytes, the vectors in 16-bit samples, hence got / 2 below.
            const int32_t got = cursor->Decode(chunk.data(), callBytes);
            if (got <= 0) break;
            out.insert(out.end(), chunk.begin(), chunk.begin() + got / 2);
        }
        return out;
    }

    std::vector<uint8_t> bytes;
    DecoderMSWav decoder;
    std::unique_ptr<StreamMemoryBuffer> stream;
    StreamCursorInterface* streamCursor = nullptr;
    DecoderCursorInterface* cursor = nullptr;
};

std::vector<uint8_t> ImaFile(const AdpcmEncoding& encoding, int channels, int blockAlign,
                             uint32_t frames) {
    // frames counts per channel and goes into the fact chunk. The decoder needs it: the block
    // bytes alone do not tell where the sound stops in a padded last block, and a file without the
    // chunk has a sample count of 0.
    return WavWriter()
        .Fmt(WavWriter::Ima(uint16_t(channels), Rate, uint16_t(blockAlign)))
        .Fact(frames)
        .Data(encoding.bytes)
        .Build();
}

std::vector<uint8_t> MsFile(const AdpcmEncoding& encoding, int channels, int blockAlign,
                            uint32_t frames) {
    return WavWriter()
        .Fmt(WavWriter::MsAdpcm(uint16_t(channels), Rate, uint16_t(blockAlign)))
        .Fact(frames)
        .Data(encoding.bytes)
        .Build();
}
} // namespace

TEST(WavDecoder, PcmChunksPadsAndSeveralDataChunksPlayInOrder) {
    // 300 stereo frames are 600 samples. The cut at sample 200 is frame 100, so each data chunk
    // holds whole frames.
    const std::vector<int16_t> tone = Tone(300, 2);
    const std::vector<int16_t> first(tone.begin(), tone.begin() + 200);
    const std::vector<int16_t> second(tone.begin() + 200, tone.end());
    // LIST has 5 bytes and junk 3, so each is followed by a pad byte. A walk that forgot it would
    // look for the next chunk's name one byte early.
    WavPlayback wav(WavWriter()
                        .Fmt(WavWriter::Pcm(2, Rate, 16))
                        .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}) // odd: padded
                        .Data(Pcm16Bytes(first))
                        .Chunk("junk", {1, 2, 3})
                        .Data(Pcm16Bytes(second))
                        .Build());
    EXPECT_EQ(wav.Params().channels, 2);
    EXPECT_EQ(wav.Params().sampleRate, int32_t(Rate));
    EXPECT_EQ(wav.Params().bitsPerSample, 16);
    EXPECT_EQ(wav.Params().sampleCount, 300);
    EXPECT_EQ(wav.DecodeAll(1001), tone);
    EXPECT_FALSE(wav.cursor->HasData());

    // 1001 bytes on 4-byte frames deliver 1000.
    std::vector<int16_t> out(600);
    ASSERT_EQ(wav.cursor->Seek(0), 0);
    // The first data chunk ends after 100 frames, or 400 bytes, so this single call also has to
    // cross into the second one.
    EXPECT_EQ(wav.cursor->Decode(out.data(), 1001), 1000);
    // A frame of the second chunk.
    ASSERT_EQ(wav.cursor->Seek(250), 0);
    ASSERT_EQ(wav.cursor->Decode(out.data(), 4), 4);
    // Frame 250 starts at sample 250 * 2 = 500, which is frame 150 of the second chunk.
    EXPECT_EQ(out[0], tone[500]);
    EXPECT_EQ(out[1], tone[501]);
    // PCM accepts a seek to the end itself, frame 300 of 300; the ADPCM tests below expect -1 for
    // the same request.
    EXPECT_EQ(wav.cursor->Seek(300), 0);
    EXPECT_EQ(wav.cursor->Seek(301), -1);
}

TEST(WavDecoder, LoopsContinueFromFrameZeroWithinOneCall) {
    // A mono block of 256 bytes holds 505 IMA frames or 500 MS frames. 1500 frames fill three MS
    // blocks exactly, but leave 1500 - 2 * 505 = 490 in the third IMA block, so the IMA loop must
    // turn back before 15 frames of padding.
    const std::vector<int16_t> tone = Tone(1500, 1);
    const AdpcmEncoding ima = EncodeIma(tone, 1, 256);
    const AdpcmEncoding ms = EncodeMsAdpcm(tone, 1, 256);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        // ADPCM loses detail, so those two cases compare with the encoder's own reconstruction,
        // while PCM must give back the tone itself.
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {"pcm", WavWriter().Fmt(WavWriter::Pcm(1, Rate, 16)).Data(Pcm16Bytes(tone)).Build(), tone},
        {"ima", ImaFile(ima, 1, 256, 1500), ima.decoded},
        {"ms", MsFile(ms, 1, 256, 1500), ms.decoded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavPlayback wav(c.file);
        wav.cursor->SetLoop(true);
        // From 1490 ten frames are left, and the call asks for 20 mono frames, or 40 bytes: the
        // first ten must be the end of the sound, the other ten its start.
        ASSERT_EQ(wav.cursor->Seek(1490), 0);
        std::vector<int16_t> out(20);
        ASSERT_EQ(wav.cursor->Decode(out.data(), 40), 40);
        EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 10),
                  std::vector<int16_t>(c.expected.end() - 10, c.expected.end()));
        EXPECT_EQ(std::vector<int16_t>(out.begin() + 10, out.end()),
                  std::vector<int16_t>(c.expected.begin(), c.expected.begin() + 10));
        EXPECT_TRUE(wav.cursor->HasData());
    }
}

TEST(WavDecoder, ImaBlocksDecodeAsEncoded) {
    struct Case {
        int channels;
        int blockAlign;
        int framesPerBlock;
    };
    // An IMA block has 4 header bytes per channel, which carry one sample, and then two samples
    // per byte. For 1024 bytes in stereo that is (1024 - 8) / 2 * 2 + 1 = 1017 frames; for six
    // channels in 600 bytes (600 - 24) / 6 * 2 + 1 = 193.
    for (const Case& c : {Case{2, 1024, 1017}, Case{1, 512, 1017}, Case{6, 600, 193}}) {
        SCOPED_TRACE(c.channels);
        EXPECT_EQ(ImaFramesPerBlock(c.blockAlign, c.channels), c.framesPerBlock);
        // Three full blocks and a part of a fourth, so the decoding crosses block borders and has
        // to stop inside a block.
        const int frames = 3 * c.framesPerBlock + 100;
        const AdpcmEncoding encoding =
            EncodeIma(Tone(frames, c.channels), c.channels, c.blockAlign);
        WavPlayback wav(ImaFile(encoding, c.channels, c.blockAlign, uint32_t(frames)));
        ASSERT_EQ(wav.Params().channels, c.channels);
        EXPECT_EQ(wav.Params().sampleCount, frames);
        EXPECT_EQ(wav.Params().bitsPerSample, 16);
        // Each call asks for 500 frames. That is less than a block of 1017 and more than two
        // blocks of 193, so calls end inside blocks and also run over several.
        EXPECT_EQ(wav.DecodeAll(1000 * c.channels), encoding.decoded);
        // The last frame can be reached, the end cannot.
        EXPECT_EQ(wav.cursor->Seek(frames), -1);
        ASSERT_EQ(wav.cursor->Seek(frames - 1), 0);
        std::vector<int16_t> last(size_t(c.channels) * 4);
        // There is room for four frames, but one is left, so the call returns the 2 * channels
        // bytes of that frame.
        ASSERT_EQ(wav.cursor->Decode(last.data(), int32_t(last.size() * 2)), 2 * c.channels);
        EXPECT_EQ(last[0], encoding.decoded[size_t(frames - 1) * size_t(c.channels)]);
        EXPECT_FALSE(wav.cursor->HasData());
    }
}

TEST(WavDecoder, MsAdpcmBlocksDecodeAsEncoded) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // Each channel has 512 bytes of the block: 7 of header, which carry two samples, and 505
        // with two samples each, so 505 * 2 + 2 = 1012 frames for mono and stereo alike.
        const int blockAlign = 512 * channels;
        EXPECT_EQ(MsAdpcmFramesPerBlock(blockAlign, channels), channels == 1 ? 1012 : 1012);
        const int frames = 2 * 1012 + 333;
        const AdpcmEncoding encoding = EncodeMsAdpcm(Tone(frames, channels), channels, blockAlign);
        WavPlayback wav(MsFile(encoding, channels, blockAlign, uint32_t(frames)));
        ASSERT_EQ(wav.Params().channels, channels);
        // 998 bytes are 499 mono frames but no whole number of 4-byte stereo frames, so in stereo
        // a frame must not be lost or split between two calls.
        EXPECT_EQ(wav.DecodeAll(998), encoding.decoded);
        // Frame 1500 is frame 488 of the second block. An ADPCM sample depends on those before it,
        // so this value comes out right only if the block is decoded from its header up to there.
        ASSERT_EQ(wav.cursor->Seek(1500), 0);
        std::vector<int16_t> one(size_t(channels), 0);
        ASSERT_EQ(wav.cursor->Decode(one.data(), 2 * channels), 2 * channels);
        EXPECT_EQ(one[0], encoding.decoded[1500 * size_t(channels)]);
        EXPECT_EQ(wav.cursor->Seek(frames), -1);
        EXPECT_EQ(wav.cursor->Seek(frames - 1), 0);
    }
}

// The last block is padded to its full size: a seek inside an earlier block must still end the
// sound at its last frame, not play the padding after it.
TEST(WavDecoder, AnAdpcmSeekInsideABlockStillEndsAtTheLastFrame) {
    constexpr int Channels = 1;
    constexpr int BlockAlign = 256;
    // 1110 frames are two IMA blocks of 505 and 100 frames more, or two MS blocks of 500 and 110
    // more. Either way most of the third block is padding.
    constexpr int Frames = 2 * 505 + 100;
    constexpr int Start = 200;
    const std::vector<int16_t> tone = Tone(Frames, Channels);
    for (bool ima : {true, false}) {
        SCOPED_TRACE(ima ? "IMA" : "MS");
        const AdpcmEncoding encoding =
            ima ? EncodeIma(tone, Channels, BlockAlign) : EncodeMsAdpcm(tone, Channels, BlockAlign);
        WavPlayback wav(ima ? ImaFile(encoding, Channels, BlockAlign, Frames)
                            : MsFile(encoding, Channels, BlockAlign, Frames));
        ASSERT_EQ(wav.cursor->Seek(Start), 0);
        // 910 frames must follow. If the frames skipped by the seek were not counted as played, up
        // to 200 frames of padding would come out at the end.
        const std::vector<int16_t> rest = wav.DecodeAll(1000);
        EXPECT_EQ(rest, std::vector<int16_t>(encoding.decoded.begin() + Start,
                                             encoding.decoded.begin() + Frames));
        EXPECT_FALSE(wav.cursor->HasData());
    }
}

TEST(WavDecoder, OnlyTheFirstAdpcmDataChunkPlaysAndNoFactPlaysNothing) {
    // 2000 frames need four blocks of 505, the last one padded, so the chunk can yield 2020
    // frames.
    const AdpcmEncoding encoding = EncodeIma(Tone(2000, 1), 1, 256);
    WavPlayback twoChunks(WavWriter()
                              .Fmt(WavWriter::Ima(1, Rate, 256))
                              .Fact(4000)
                              .Data(encoding.bytes)
                              .Data(encoding.bytes)
                              .Build());
    // The fact chunk promises 4000 frames, more than the first data chunk has, so here the data
    // sets the end: four whole blocks, 2020 samples, padding included.
    EXPECT_EQ(twoChunks.DecodeAll().size(), encoding.bytes.size() / 256 * 505);
    WavPlayback noFact(WavWriter().Fmt(WavWriter::Ima(1, Rate, 256)).Data(encoding.bytes).Build());
    // The format is still accepted, so the channel count is set although the sound has no length.
    EXPECT_EQ(noFact.Params().channels, 1);
    EXPECT_EQ(noFact.Params().sampleCount, 0);
    EXPECT_FALSE(noFact.cursor->HasData());
    EXPECT_TRUE(noFact.DecodeAll().empty());
}

TEST(WavDecoder, EightBitPcmLoads) {
    // One byte per sample, so three bytes are three samples. The odd chunk size also brings a pad
    // byte, which must not be counted.
    WavPlayback wav(
        WavWriter().Fmt(WavWriter::Pcm(1, 8000, 8)).Data(Pcm8Bytes({128, 129, 127})).Build());
    EXPECT_EQ(wav.Params().bitsPerSample, 8);
    EXPECT_EQ(wav.Params().sampleCount, 3);
}

TEST(WavDecoder, NotAWaveFileHasNoSubDecoder) {
    std::vector<uint8_t> file = WavWriter().Fmt(WavWriter::Pcm(1, Rate, 16)).Build();
    // Spoils the first letter of the RIFF mark and leaves the rest of the file as it was.
    file[0] = 'X';
    AndroidLogClearCapture();
    WavPlayback wav(file);
    // The decoder still hands out a cursor for a file it cannot play. Zero channels mark it, and
    // each call on it returns a plain failure value.
    EXPECT_EQ(wav.Params().channels, 0);
    EXPECT_TRUE(AndroidLogContains(
        "SONRA",
        "Assertion failed (DecoderMSWavCursor:77): Could not initialize MSWav subdecoder"));
    int16_t out[4];
    EXPECT_EQ(wav.cursor->Decode(out, 8), 0);
    EXPECT_EQ(wav.cursor->Seek(0), -1);
    wav.cursor->SetLoop(true);
    EXPECT_FALSE(wav.cursor->HasData());
    // The function names and numbers in these texts are matched literally, so a change to the
    // decoder's messages has to be repeated here.
    EXPECT_TRUE(AndroidLogContains("SONRA", "(Decode:98): Not MSWav subdecoder, cannot decode"));
    EXPECT_TRUE(AndroidLogContains("SONRA", "(Seek:109): Not MSWav subdecoder, cannot Seek"));
    EXPECT_TRUE(AndroidLogContains("SONRA", "(SetLoop:119): Not MSWav subdecoder, cannot SetLoop"));
}

TEST(WavDecoder, HostileHeaders) {
    const std::vector<int16_t> tone = Tone(600, 1);
    const AdpcmEncoding ms = EncodeMsAdpcm(tone, 1, 256);
    const AdpcmEncoding ima = EncodeIma(tone, 1, 256);
    // Both helpers start from a valid format, let the caller change it and attach intact sample
    // data, so the changed header field alone decides the outcome.
    auto msWith = [&](auto change) {
        WavWriter::Format format = WavWriter::MsAdpcm(1, Rate, 256);
        change(format);
        return WavWriter().Fmt(format).Fact(600).Data(ms.bytes).Build();
    };
    auto pcmWith = [&](auto change) {
        WavWriter::Format format = WavWriter::Pcm(1, Rate, 16);
        change(format);
        return WavWriter().Fmt(format).Data(Pcm16Bytes(tone)).Build();
    };
    std::vector<uint8_t> badPredictor = ms.bytes;
    badPredictor[0] = 7; // of 7 pairs: not below the count
    // The chunk claims 2^30 bytes but holds 1200. The 600 samples that are really there are
    // expected to play.
    std::vector<uint8_t> lyingData = WavWriter()
                                         .Fmt(WavWriter::Pcm(1, Rate, 16))
                                         .Chunk("data", Pcm16Bytes(tone), 1u << 30)
                                         .Build();
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        // 0 channels stand for a refused header. A case with 1 channel and 0 samples has an
        // accepted header but a first block that cannot be decoded.
        int32_t channels;
        size_t samples;
    };
    const Case cases[] = {
        {"fmt under 16 bytes",
         WavWriter().Chunk("fmt ", {1, 0, 1, 0, 0x22, 0x56}).Data(Pcm16Bytes(tone)).Build(), 0, 0},
        {"zero channels", pcmWith([](auto& f) { f.channels = 0; }), 0, 0},
        {"zero bits", pcmWith([](auto& f) { f.bitsPerSample = 0; }), 0, 0},
        {"zero blockAlign", pcmWith([](auto& f) { f.blockAlign = 0; }), 0, 0},
        {"zero rate", pcmWith([](auto& f) { f.sampleRate = 0; }), 0, 0},
        {"unknown format", pcmWith([](auto& f) { f.formatTag = 3; }), 0, 0},
        {"ms over 256 pairs", msWith([](auto& f) {
             // The pair count is stored low byte first, so these two bytes make 1 + 1 * 256 = 257,
             // one more than the limit.
             f.extension[4] = 1;
             f.extension[5] = 1;
         }),
         0, 0},
        {"ms pairs past the extension", msWith([](auto& f) { f.extension.resize(20); }), 0, 0},
        {"ms without extension", msWith([](auto& f) { f.extension.clear(); }), 0, 0},
        {"ms zero samples per block", msWith([](auto& f) { f.extension[2] = f.extension[3] = 0; }),
         0, 0},
        {"ms 3 channels", msWith([](auto& f) { f.channels = 3; }), 0, 0},
        {"ima 9 channels",
         WavWriter().Fmt(WavWriter::Ima(9, Rate, 512)).Fact(100).Data(ima.bytes).Build(), 0, 0},
        {"ima block smaller than its header",
         WavWriter().Fmt(WavWriter::Ima(2, Rate, 6)).Fact(100).Data(ima.bytes).Build(), 0, 0},
        {"ms predictor past the pairs",
         WavWriter().Fmt(WavWriter::MsAdpcm(1, Rate, 256)).Fact(600).Data(badPredictor).Build(), 1,
         0},
        {"long fact chunk",
         WavWriter().Fmt(WavWriter::Ima(1, Rate, 256)).Fact(600, 5).Data(ima.bytes).Build(), 1,
         600},
        {"data size past the file", lyingData, 1, 600},
    };
    // Cleared once for the whole table, so the message checked after the loop may come from any
    // case; the one with 3 MS channels is meant.
    AndroidLogClearCapture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavPlayback wav(c.file);
        EXPECT_EQ(wav.Params().channels, c.channels);
        EXPECT_EQ(wav.DecodeAll().size(), c.samples);
    }
    EXPECT_TRUE(AndroidLogContains(
        "SONRA", "Only mono and stereo files are presently supported for MS-ADPCM format"));
}

TEST(WavDecoder, EveryCutOfAFileDecodesSafely) {
    const std::vector<int16_t> tone = Tone(700, 2);
    const std::vector<std::vector<uint8_t>> files = {
        WavWriter()
            .Fmt(WavWriter::Pcm(2, Rate, 16))
            .Chunk("LIST", {1, 2, 3})
            .Data(Pcm16Bytes(tone))
            .Build(),
        ImaFile(EncodeIma(tone, 2, 256), 2, 256, 700),
        MsFile(EncodeMsAdpcm(tone, 2, 256), 2, 256, 700),
    };
    for (const auto& whole : files) {
        // Runs up to and including the full length. Each prefix is copied into a vector of its
        // own, so a read past the cut leaves the buffer instead of finding the rest of the file.
        for (size_t length = 0; length <= whole.size(); ++length) {
            WavPlayback wav(std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
            // Even lengths loop and odd ones play once. A looping file may go on without end, so
            // DecodeAll gets a limit of 3000 samples.
            wav.cursor->SetLoop(length % 2 == 0);
            const std::vector<int16_t> out = wav.DecodeAll(1000, 3000);
            // A call of 1000 bytes adds at most 500 samples, and the last call may start just
            // below the limit.
            EXPECT_LE(out.size(), 3000u + 500);
            // Whether frame 350 can be reached depends on the cut, so the result is not checked;
            // the call just has to return.
            wav.cursor->Seek(350);
            wav.cursor->HasData();
        }
    }
}
