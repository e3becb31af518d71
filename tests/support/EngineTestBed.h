#pragma once
// The internal audio engine on a capture driver, driven by hand: steps with a chosen time, then
// the mix drained from the driver. The stream and decoder types are registered as the public
// engine registers them.
#include "audio/DataSourceHandle.h"
#include "audio/EmitterHandle.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraEngineInternal.h"

#include <cstdint>
#include <vector>

class CaptureDriver;

class EngineTestBed {
public:
    static constexpr int32_t Rate = 32000;
    static constexpr float StepSeconds = 0.1f;
    // One step's worth of output frames.
    static constexpr int32_t StepFrames = 3200;

    using DriverMaker = CaptureDriver* (*)();
    // native: the factory of decoder type 4 (none when null); makeDriver: a capture driver of the
    // test's own kind (a plain CaptureDriver when null).
    explicit EngineTestBed(DecoderFactory native = nullptr, DriverMaker makeDriver = nullptr);
    ~EngineTestBed();
    EngineTestBed(const EngineTestBed&) = delete;
    EngineTestBed& operator=(const EngineTestBed&) = delete;

    SonraEngineInternal& Engine() { return *engine; }
    CaptureDriver& Driver() { return *driver; }
    // The source step, then the emitter step.
    void Step(float seconds = StepSeconds);
    // A step, then one step's worth of the mix.
    std::vector<int16_t> StepAndCapture(float seconds = StepSeconds);
    // 16-bit PCM in memory (copied) with the raw decoder, at once.
    DataSourceHandle LoadPcm(const std::vector<int16_t>& samples, int32_t channels,
                             int32_t rate = Rate, int32_t group = 0);
    // The same samples as a WAVE file held in memory (copied), at once or by the source step.
    DataSourceHandle LoadWav(const std::vector<int16_t>& samples, int32_t channels, int32_t rate,
                             int32_t group = 0, int32_t mode = -1);

    static int32_t Peak(const std::vector<int16_t>& samples);

private:
    SonraEngineInternal* engine;
    CaptureDriver* driver = nullptr;
};
