// Headerless PCM: loop points, zero-copy reads, seeks and missing parameters.
#include "audio/DecoderRaw.h"
#include "audio/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
constexpr int32_t FrameCount = 10;
// Mono 16-bit: 20 bytes.
const TrackParams Mono16{1, 22050, 16, FrameCount};

// Byte i of the data has the value i and a frame is 2 bytes, so frame n starts at value 2n and the
// output tells where it was read.
class DecoderRawTest : public ::testing::Test {
protected:
    DecoderRawTest() : bytes(FrameCount * 2), decoder(&Mono16) {
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
        StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
        stream = std::make_unique<StreamMemoryBuffer>(&params);
        streamCursor = stream->CreateCursor();
        cursor = decoder.CreateCursor(streamCursor);
    }
    ~DecoderRawTest() override {
        // The decoder cursor reads through the stream cursor, so it goes first.
        decoder.DestroyCursor(cursor);
        stream->DestroyCursor(streamCursor);
    }

    // Declared before the stream, which points into these bytes, so they are destroyed after it.
    std::vector<uint8_t> bytes;
    DecoderRaw decoder;
    std::unique_ptr<StreamMemoryBuffer> stream;
    StreamCursorInterface* streamCursor;
    DecoderCursorInterface* cursor;
};
} // namespace

TEST_F(DecoderRawTest, LoopingCopyContinuesFromTheStartWithinOneCall) {
    cursor->SetLoop(true);
    // Frame 8 is byte 16. Four bytes remain, and the other four come from the start.
    ASSERT_EQ(cursor->Seek(8), 0);
    uint8_t out[8] = {};
    EXPECT_EQ(cursor->Decode(out, 8), 8);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8),
              (std::vector<uint8_t>{16, 17, 18, 19, 0, 1, 2, 3}));
}

TEST_F(DecoderRawTest, LoopingNoCopyStopsAtTheLoopPoint) {
    cursor->SetLoop(true);
    ASSERT_TRUE(cursor->SupportsNoCopy());
    cursor->Seek(8);
    void* at = nullptr;
    // One pointer cannot span the end and the start, so the call yields 20 - 16 = 4 bytes and
    // leaves the stream rewound.
    EXPECT_EQ(cursor->DecodeNoCopy(&at, 8), 4);
    EXPECT_EQ(at, bytes.data() + 16);
    EXPECT_EQ(streamCursor->Tell(), 0);
    EXPECT_TRUE(cursor->HasData());
}

TEST_F(DecoderRawTest, WithoutLoopTheTailEndsIt) {
    cursor->Seek(9);
    uint8_t out[8] = {};
    EXPECT_EQ(cursor->Decode(out, 8), 2);
    EXPECT_FALSE(cursor->HasData());
    // The position just past the last frame is a valid target; one further is refused with -1.
    EXPECT_EQ(cursor->Seek(FrameCount), 0);
    EXPECT_EQ(cursor->Seek(FrameCount + 1), -1);
    EXPECT_EQ(cursor->Seek(-1), -1);
}

TEST_F(DecoderRawTest, ParametersComeFromTheDecoder) {
    EXPECT_EQ(cursor->GetTrackParams().sampleCount, FrameCount);
    const auto* shared = static_cast<const TrackParams*>(decoder.GetDecoderParams());
    DecoderRaw copy(shared);
    EXPECT_EQ(copy.GetParams().sampleRate, 22050);
    // Null parameters still give a usable cursor object, whose format has 0 channels.
    DecoderRaw empty(nullptr);
    DecoderCursorInterface* refused = empty.CreateCursor(streamCursor);
    EXPECT_EQ(refused->GetTrackParams().channels, 0);
    empty.DestroyCursor(refused);
    empty.DestroyCursor(nullptr);
}
