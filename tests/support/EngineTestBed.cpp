#include "tests/support/EngineTestBed.h"

#include "audio/DecoderMPC.h"
#include "audio/DecoderMSWav.h"
#include "audio/DecoderRaw.h"
#include "audio/DecoderStbVorbis.h"
#include "audio/StreamCFile.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/support/CaptureDriver.h"
#include "tools/lib/WavWriter.h"

#include <algorithm>
#include <cstdlib>

namespace {
CaptureDriver* lastDriver = nullptr;
EngineTestBed::DriverMaker chosenMaker = nullptr;

SonraDriver* MakeCaptureDriver() {
    lastDriver = chosenMaker ? chosenMaker() : new CaptureDriver();
    return lastDriver;
}
} // namespace

EngineTestBed::EngineTestBed(DecoderFactory native, DriverMaker makeDriver) {
    chosenMaker = makeDriver;
    SetSonraDriverFactory(MakeCaptureDriver);
    engine = GetSonraEngineInternal();
    engine->Initialize();
    driver = lastDriver;
    engine->RegisterStreamType(CreateStreamMemoryBuffer);
    engine->RegisterStreamType(CreateStreamCFile);
    engine->RegisterDecoderType(CreateDecoderRaw);
    engine->RegisterDecoderType(CreateDecoderMSWav);
    engine->RegisterDecoderType(CreateDecoderStbVorbis);
    engine->RegisterDecoderType(CreateDecoderMPC);
    engine->RegisterDecoderType(native);
    engine->RegisterDecoderType(nullptr);
}

EngineTestBed::~EngineTestBed() {
    DestroySonraEngineInternal();
    SetSonraDriverFactory(nullptr);
}

void EngineTestBed::Step(float seconds) {
    engine->UpdateSources();
    engine->UpdateEmitters(seconds);
}

std::vector<int16_t> EngineTestBed::StepAndCapture(float seconds) {
    Step(seconds);
    return driver->Capture(StepFrames);
}

DataSourceHandle EngineTestBed::LoadPcm(const std::vector<int16_t>& samples, int32_t channels,
                                        int32_t rate, int32_t group) {
    StreamMemoryBufferParams stream{reinterpret_cast<const uint8_t*>(samples.data()),
                                    int32_t(samples.size() * sizeof(int16_t)), true, false};
    TrackParams format{channels, rate, 16, int32_t(samples.size()) / channels};
    return engine->LoadDataSource(MemoryBufferStream, &stream, RawDecoderType, &format, group);
}

DataSourceHandle EngineTestBed::LoadWav(const std::vector<int16_t>& samples, int32_t channels,
                                        int32_t rate, int32_t group, int32_t mode) {
    const std::vector<uint8_t> bytes =
        WavWriter()
            .Fmt(WavWriter::Pcm(uint16_t(channels), uint32_t(rate), 16))
            .Data(Pcm16Bytes(samples))
            .Build();
    StreamMemoryBufferParams stream{bytes.data(), int32_t(bytes.size()), true, false};
    if (mode < 0)
        return engine->LoadDataSource(MemoryBufferStream, &stream, MSWavDecoderType, nullptr,
                                      group);
    return engine->LoadDataSourceAsync(MemoryBufferStream, &stream, MSWavDecoderType, nullptr,
                                       group, uint16_t(mode));
}

int32_t EngineTestBed::Peak(const std::vector<int16_t>& samples) {
    int32_t peak = 0;
    for (int16_t sample : samples) peak = std::max(peak, std::abs(int32_t(sample)));
    return peak;
}
