// Frames decoded per second (and as a multiple of real time) by the audio engine's decoders,
// each beside a reference: libsndfile for the WAVE codings, libvorbisfile's ov_read for Ogg
// Vorbis, and a bare mpc_demux_decode loop for Musepack. The same 10 s stereo files for both,
// read from memory by every side, as the game reads its sound packs: the references through
// their own callbacks (libsndfile's virtual I/O, ov_open_callbacks, an mpc_reader).
#include "audio/DecoderMPC.h"
#include "audio/DecoderMSWav.h"
#include "audio/DecoderStbVorbis.h"
#include "audio/StreamMemoryBuffer.h"
#include "bench/BenchFolder.h"
#include "bench/PeerRatio.h"
#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/WavWriter.h"

#include <benchmark/benchmark.h>
#include <mpc/mpcdec.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// A fixture built on first use writes one tone in five codings, and the benchmarks share its
// paths. Each benchmark loads its file's bytes before the timed loop, then opens, decodes to the
// end and closes the file inside it, so both sides of a pair pay for opening as well as decoding.
// EngineDecode drives the engine's decoders and SndfileDecode the WAVE references, while the
// Vorbis and Musepack references have loops of their own. The frames counted go to Report, and
// main pairs the benchmarks by name.
constexpr int Rate = 44100;
constexpr int ChannelCount = 2;
// Frames count once for both channels: 441,000 frames are 882,000 samples.
constexpr int FrameCount = Rate * 10;
// The headers and the ADPCM encoders both take this value and must agree on it.
constexpr int BlockAlign = 2048;
// Room for 1024 frames of 16-bit stereo, so the engine, libsndfile and ov_read are all asked for
// the same amount per call.
constexpr int32_t CallBytes = 4096;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Fixture {
    // Must stay ahead of the paths: members are initialised in declaration order, and the paths
    // are built from folder.path.
    BenchFolder folder;
    std::string pcm, ima, ms, ogg, mpc;
    // True only if both encoders succeeded, so a missing mpcenc skips the Vorbis benchmarks too.
    bool encoded = false;

    Fixture()
        : pcm(folder.path + "/pcm.wav"), ima(folder.path + "/ima.wav"), ms(folder.path + "/ms.wav"),
          ogg(folder.path + "/tone.ogg"), mpc(folder.path + "/tone.mpc") {
        std::vector<int16_t> tone;
        for (int i = 0; i < FrameCount; ++i) {
            // Left then right, interleaved. The left peaks at no more than 9000 + 3000 = 12000,
            // well inside int16_t, so the cast cannot overflow.
            tone.push_back(int16_t(9000 * std::sin(i * 0.031) + 3000 * std::sin(i * 0.0071)));
            tone.push_back(int16_t(8000 * std::sin(i * 0.017)));
        }
        // Has to be written before the encoders run, as both take this file as their input.
        SaveBytes(
            pcm,
            WavWriter().Fmt(WavWriter::Pcm(ChannelCount, Rate, 16)).Data(Pcm16Bytes(tone)).Build());
        // A stereo IMA block of 2048 bytes holds 2041 frames, and 441,000 is not a multiple of
        // that, so the fact chunk is needed to state the true length. The same goes for MS ADPCM
        // with its 2036 frames per block.
        SaveBytes(ima, WavWriter()
                           .Fmt(WavWriter::Ima(ChannelCount, Rate, BlockAlign))
                           .Fact(FrameCount)
                           .Data(EncodeIma(tone, ChannelCount, BlockAlign).bytes)
                           .Build());
        SaveBytes(ms, WavWriter()
                          .Fmt(WavWriter::MsAdpcm(ChannelCount, Rate, BlockAlign))
                          .Fact(FrameCount)
                          .Data(EncodeMsAdpcm(tone, ChannelCount, BlockAlign).bytes)
                          .Build());
        encoded =
            std::system(("oggenc -Q -o " + ogg + " " + pcm + " >/dev/null 2>&1").c_str()) == 0 &&
            std::system(
                ("mpcenc --silent --overwrite " + pcm + " " + mpc + " >/dev/null 2>&1").c_str()) ==
                0;
    }
};

// The benchmark library may call a benchmark function several times; the static keeps the files
// from being written and encoded again.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// A file's bytes read through a cursor, for the references' callbacks.
struct MemoryFile {
    explicit MemoryFile(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
    // Copies what is left when less than count remains, and returns 0 at the end. The subtraction
    // cannot wrap because the cursor never passes the size.
    size_t Read(void* into, size_t count) {
        count = std::min(count, bytes.size() - at);
        std::memcpy(into, bytes.data() + at, count);
        at += count;
        return count;
    }
    // False, with the cursor kept, for a place outside the file.
    bool Seek(int64_t offset, int whence) {
        // Anything but SEEK_SET and SEEK_CUR counts from the end: in a 100-byte file, offset -10
        // then leads to 90.
        const int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? int64_t(at)
                                                  : int64_t(bytes.size());
        // The place just past the last byte is allowed; a Read there returns 0.
        if (base + offset < 0 || base + offset > int64_t(bytes.size())) return false;
        at = size_t(base + offset);
        return true;
    }
    // Borrowed, so the vector must outlive this object and any library handle that reads through
    // it.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// The pointer must be the MemoryFile itself; the Musepack callbacks therefore pass r->data and not
// the reader.
MemoryFile& FileOf(void* data) {
    return *static_cast<MemoryFile*>(data);
}

SF_VIRTUAL_IO SndfileMemoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) { return sf_count_t(FileOf(data).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* data) {
        // libsndfile expects the resulting position, so a refused seek reports the unchanged
        // cursor.
        FileOf(data).Seek(offset, whence);
        return sf_count_t(FileOf(data).at);
    };
    io.read = [](void* into, sf_count_t count, void* data) {
        return sf_count_t(FileOf(data).Read(into, size_t(count)));
    };
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t(0); };
    io.tell = [](void* data) { return sf_count_t(FileOf(data).at); };
    return io;
}

ov_callbacks VorbisMemoryCallbacks() {
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* into, size_t size, size_t count, void* data) {
        // Counts whole items as fread does: with 10 bytes left, three items of 4 bytes give 2. The
        // test avoids dividing by zero.
        return size ? FileOf(data).Read(into, size * count) / size : 0;
    };
    callbacks.seek_func = [](void* data, ogg_int64_t offset, int whence) {
        return FileOf(data).Seek(offset, whence) ? 0 : -1;
    };
    // With no close function ov_clear leaves the MemoryFile alone, which the caller owns.
    callbacks.close_func = nullptr;
    callbacks.tell_func = [](void* data) { return long(FileOf(data).at); };
    return callbacks;
}

mpc_reader MusepackMemoryReader(MemoryFile& file) {
    mpc_reader reader{};
    reader.read = [](mpc_reader* r, void* into, mpc_int32_t size) {
        return mpc_int32_t(FileOf(r->data).Read(into, size_t(size)));
    };
    reader.seek = [](mpc_reader* r, mpc_int32_t offset) -> mpc_bool_t {
        return FileOf(r->data).Seek(offset, SEEK_SET);
    };
    reader.tell = [](mpc_reader* r) { return mpc_int32_t(FileOf(r->data).at); };
    reader.get_size = [](mpc_reader* r) { return mpc_int32_t(FileOf(r->data).bytes.size()); };
    reader.canseek = [](mpc_reader*) -> mpc_bool_t { return 1; };
    // The reader keeps only this pointer, so file must outlive it.
    reader.data = &file;
    return reader;
}

// Takes the frames of all iterations together. The rate flag divides by the measured time: 441,000
// frames are 10 s of sound, and decoding them in 0.1 s shows as 100.
void Report(benchmark::State& state, int64_t frames) {
    state.SetItemsProcessed(frames);
    state.counters["x_realtime"] =
        benchmark::Counter(double(frames) / Rate, benchmark::Counter::kIsRate);
}

template <typename Decoder>
void EngineDecode(benchmark::State& state, Decoder& decoder, const std::string& path) {
    std::vector<uint8_t> bytes = FileBytes(path);
    StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
    StreamMemoryBuffer stream(&params);
    std::vector<uint8_t> out(CallBytes);
    int64_t frames = 0;
    for (auto _ : state) {
        // The decoder's cursor reads through the stream's cursor, so it is created second and
        // destroyed first.
        StreamCursorInterface* streamCursor = stream.CreateCursor();
        DecoderCursorInterface* cursor = decoder.CreateCursor(streamCursor);
        // A failed open shows as a track with zero channels.
        if (cursor->GetTrackParams().channels == 0) state.SkipWithError("the file does not open");
        // Decode returns bytes, and a stereo 16-bit frame takes 4, so a full call adds 1024. Zero
        // or a negative result ends the pass.
        for (int32_t got; (got = cursor->Decode(out.data(), CallBytes)) > 0;)
            frames += got / (ChannelCount * 2);
        decoder.DestroyCursor(cursor);
        stream.DestroyCursor(streamCursor);
    }
    Report(state, frames);
}

void SndfileDecode(benchmark::State& state, const std::string& path) {
    const std::vector<uint8_t> bytes = FileBytes(path);
    SF_VIRTUAL_IO io = SndfileMemoryIo();
    std::vector<short> out(CallBytes / 2);
    int64_t frames = 0;
    for (auto _ : state) {
        // libsndfile wants the format field zeroed before opening for reading.
        SF_INFO info{};
        // A new cursor for each pass, so that reading starts at byte 0 again.
        MemoryFile memory(bytes);
        SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
        if (!file) {
            state.SkipWithError("libsndfile does not open the file");
            break;
        }
        // This call counts in frames, not samples or bytes, so the result is added as it is.
        for (sf_count_t got; (got = sf_readf_short(file, out.data(), CallBytes / 4)) > 0;)
            frames += got;
        sf_close(file);
    }
    Report(state, frames);
}

void BM_WavPcm(benchmark::State& state) {
    DecoderMSWav decoder;
    EngineDecode(state, decoder, Data().pcm);
}
void BM_WavPcmSndfile(benchmark::State& state) {
    SndfileDecode(state, Data().pcm);
}
void BM_WavIma(benchmark::State& state) {
    DecoderMSWav decoder;
    EngineDecode(state, decoder, Data().ima);
}
void BM_WavImaSndfile(benchmark::State& state) {
    SndfileDecode(state, Data().ima);
}
void BM_WavMsAdpcm(benchmark::State& state) {
    DecoderMSWav decoder;
    EngineDecode(state, decoder, Data().ms);
}
void BM_WavMsAdpcmSndfile(benchmark::State& state) {
    SndfileDecode(state, Data().ms);
}

void BM_VorbisStb(benchmark::State& state) {
    if (!Data().encoded) return state.SkipWithError("oggenc or mpcenc is missing");
    DecoderStbVorbis decoder;
    EngineDecode(state, decoder, Data().ogg);
}

void BM_VorbisOvRead(benchmark::State& state) {
    if (!Data().encoded) return state.SkipWithError("oggenc or mpcenc is missing");
    const std::vector<uint8_t> bytes = FileBytes(Data().ogg);
    std::vector<char> out(CallBytes);
    int64_t frames = 0;
    for (auto _ : state) {
        OggVorbis_File file;
        MemoryFile memory(bytes);
        if (ov_open_callbacks(&memory, &file, nullptr, 0, VorbisMemoryCallbacks()) != 0)
            return state.SkipWithError("ov_open_callbacks failed");
        int section = 0;
        // The arguments ask for little-endian, 2-byte, signed samples, giving the same 4 bytes per
        // frame as the engine. Errors are negative and end the loop just as the end of the stream
        // does.
        for (long got; (got = ov_read(&file, out.data(), CallBytes, 0, 2, 1, &section)) > 0;)
            frames += got / (ChannelCount * 2);
        ov_clear(&file);
    }
    Report(state, frames);
}

void BM_MusepackEngine(benchmark::State& state) {
    if (!Data().encoded) return state.SkipWithError("oggenc or mpcenc is missing");
    DecoderMPC decoder(nullptr);
    EngineDecode(state, decoder, Data().mpc);
}

void BM_MusepackBareDemux(benchmark::State& state) {
    if (!Data().encoded) return state.SkipWithError("oggenc or mpcenc is missing");
    // Uses the library's own sample type and buffer length, so this reference does no conversion
    // to 16 bits.
    std::vector<MPC_SAMPLE_FORMAT> buffer(MPC_DECODER_BUFFER_LENGTH);
    int64_t frames = 0;
    const std::vector<uint8_t> bytes = FileBytes(Data().mpc);
    for (auto _ : state) {
        MemoryFile memory(bytes);
        // Declared before the demuxer because the demuxer goes on reading through it until
        // mpc_demux_exit.
        mpc_reader reader = MusepackMemoryReader(memory);
        mpc_demux* demux = mpc_demux_init(&reader);
        if (!demux) return state.SkipWithError("mpc_demux_init failed");
        for (;;) {
            mpc_frame_info frame{};
            frame.buffer = buffer.data();
            // The library marks the end of the stream with bits of -1 while the status is still
            // OK, so both must be tested.
            if (mpc_demux_decode(demux, &frame) != MPC_STATUS_OK || frame.bits == -1) break;
            // Already per channel, so no division is needed.
            frames += frame.samples;
        }
        mpc_demux_exit(demux);
    }
    Report(state, frames);
}
} // namespace

BENCHMARK(BM_WavPcm);
BENCHMARK(BM_WavPcmSndfile);
BENCHMARK(BM_WavIma);
BENCHMARK(BM_WavImaSndfile);
BENCHMARK(BM_WavMsAdpcm);
BENCHMARK(BM_WavMsAdpcmSndfile);
BENCHMARK(BM_VorbisStb);
BENCHMARK(BM_VorbisOvRead);
BENCHMARK(BM_MusepackEngine);
BENCHMARK(BM_MusepackBareDemux);

int main(int argc, char** argv) {
    // In each pair the engine's benchmark comes first and its reference second; the strings must
    // match the registered function names.
    return RunWithPeerRatios(argc, argv,
                             {{"BM_WavPcm", "BM_WavPcmSndfile"},
                              {"BM_WavIma", "BM_WavImaSndfile"},
                              {"BM_WavMsAdpcm", "BM_WavMsAdpcmSndfile"},
                              {"BM_VorbisStb", "BM_VorbisOvRead"},
                              {"BM_MusepackEngine", "BM_MusepackBareDemux"}});
}
