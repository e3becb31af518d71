// The sound tool's output plays in the engine's decoders at the described length.
#include "audio/DecoderMPC.h"
#include "audio/DecoderMSWav.h"
#include "audio/DecoderStbVorbis.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
// Returns an empty vector when the file cannot be opened, since a failed stream yields no
// characters.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Opens a decoder cursor on top of a stream cursor over the bytes and returns the track's
// parameters by value, so they stay valid once both cursors are gone. Without a stream cursor the
// result is a value-initialised TrackParams, and the callers' expectations have to catch that.
TrackParams ParamsOf(DecoderInterface& decoder, const std::vector<uint8_t>& file) {
    StreamMemoryBufferParams params{file.data(), int32_t(file.size()), false, false};
    StreamMemoryBuffer stream(&params);
    StreamCursorInterface* streamCursor = stream.CreateCursor();
    if (!streamCursor) return {};
    DecoderCursorInterface* cursor = decoder.CreateCursor(streamCursor);
    const TrackParams result = cursor->GetTrackParams();
    // The decoder cursor was built on the stream cursor, so it is destroyed first.
    decoder.DestroyCursor(cursor);
    stream.DestroyCursor(streamCursor);
    return result;
}
} // namespace

TEST(Makesound, RendersEveryCodingAtTheDescribedLength) {
    TempDir dir;
    const std::string tool = std::string(TARNWICK_TOOLS_DIR) + "/makesound";
    for (const char* coding : {"pcm16", "pcm8", "ima", "ms"}) {
        SCOPED_TRACE(coding);
        const std::string source = dir.Write(
            "sound.json",
            std::string("{ \"sampleRate\": 8000, \"channels\": 2, \"loops\": 2, \"coding\": \"") +
                coding +
                "\", \"parts\": [ { \"tone\": 440, \"seconds\": 0.5, \"attack\": 0.01 },"
                " { \"sweep\": [200, 900], \"seconds\": 0.25 }, { \"silence\": 0.25 } ] }");
        const std::string output = dir.File("sound.wav");
        ASSERT_EQ(std::system((tool + " " + source + " " + output + " >/dev/null").c_str()), 0);
        DecoderMSWav decoder;
        const TrackParams params = ParamsOf(decoder, FileBytes(output));
        EXPECT_EQ(params.channels, 2);
        EXPECT_EQ(params.sampleRate, 8000);
        // The parts last 0.5 + 0.25 + 0.25 = 1 second, which is 8000 frames at 8000 Hz, and two
        // loops make 16000. The block codings must report this exact length too, with no padding
        // from their last block counted.
        EXPECT_EQ(params.sampleCount, 16000);
    }
    const std::string bad = dir.Write("bad.json", "{ \"channels\": 3 }");
    EXPECT_NE(std::system((tool + " " + bad + " " + dir.File("x.wav") + " 2>/dev/null").c_str()),
              0);
    // The Ogg case runs only where oggenc can be started; elsewhere it is passed over without a
    // failure.
    if (std::system("oggenc --version >/dev/null 2>&1") == 0) {
        const std::string source =
            dir.Write("ogg.json", "{ \"parts\": [ { \"tone\": 300, \"seconds\": 1 } ] }");
        ASSERT_EQ(
            std::system((tool + " " + source + " " + dir.File("x.ogg") + " >/dev/null").c_str()),
            0);
        DecoderStbVorbis vorbis;
        // The description gives no sample rate, so one second coming out as 22050 samples also
        // pins the tool's default rate.
        EXPECT_EQ(ParamsOf(vorbis, FileBytes(dir.File("x.ogg"))).sampleCount, 22050);
    }
}

TEST(Makesound, DemoSoundsOpenInTheirDecoders) {
    const std::string folder = std::string(TARNWICK_GAMEDATA_DIR) + "/sounds/";
    // A decoder belongs to one data source: a new one for each file.
    for (const char* name : {"gun.wav", "step.wav", "click.wav", "theme.ogg", "ambience.mpc"}) {
        SCOPED_TRACE(name);
        // The decoder is chosen by the last three characters of the name. An entry with another
        // extension needs its own branch below, because the pointer stays null when none matches
        // and is dereferenced right after.
        const std::string extension = std::string(name).substr(std::string(name).size() - 3);
        std::unique_ptr<DecoderInterface> decoder;
        if (extension == "wav") decoder = std::make_unique<DecoderMSWav>();
        if (extension == "ogg") decoder = std::make_unique<DecoderStbVorbis>();
        if (extension == "mpc") decoder = std::make_unique<DecoderMPC>(nullptr);
        const TrackParams params = ParamsOf(*decoder, FileBytes(folder + name));
        EXPECT_GT(params.channels, 0);
        EXPECT_GT(params.sampleCount, 0);
    }
}
