#pragma once
// The software mixer's voice: queued 16-bit PCM is copied (step 1.0) or linearly resampled to the
// output rate and added into the driver's 32-bit stereo accumulator with click-free gain ramps and
// an end fade; mono voices get distance, cone, pan and doppler from the 3D state. Gains, pitches
// and steps are 14-bit fixed point. The source mutex guards everything; the driver's mix takes it
// inside the driver mutex.
#include "audio/DecoderInterface.h"
#include "audio/MixGainRamp.h"
#include "audio/Mixer3DState.h"
#include "audio/SonraDriverSource.h"
#include "audio/SonraMutex.h"

#include <cstdint>
#include <vector>

class MixBuffers;

inline constexpr int32_t DefaultSourceBuffers = 3;

class SonraMixingSource : public SonraDriverSource {
public:
    SonraMixingSource(const TrackParams& format, int32_t bufferCount, int32_t id);
    ~SonraMixingSource() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    void Reset() override;
    int32_t GetState() override;
    int64_t GetBytesPlayed() override;
    void SetBytesPlayed(int64_t bytes) override;
    bool IsBufferFree() override;
    void UploadBuffer(const void* data, int32_t bytes) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    float GetGain() override;
    float GetPitch() override;
    void Set3DParameter(int32_t kind, const void* value) override;
    void SetFilter(int32_t, const void*) override {}
    void SetUpdateInterval(float seconds) override;
    bool AcceptsWholeSound() override { return true; }
    void TrimQueued(int32_t bytes, int32_t* freedBuffers, int32_t* freedBytes) override;
    void PrintDebug() override {}
    int32_t GetBufferCount() override { return bufferCount; }

    void ClearBuffers();
    // Adds this voice's next frames into the interleaved stereo accumulator.
    void Mix(int32_t* accumulator, int32_t frames, MixBuffers& buffers);

    int32_t GetId() const { return id; }
    // For tests and diagnostics, under the source mutex.
    int32_t GetStep();
    int32_t GetRawGain();
    int32_t GetRawTargetPitch();
    int32_t GetRampFrames() const { return rampFrames; }
    int32_t GetStandardBufferBytes() const { return standardBufferBytes; }
    int32_t GetUpdateInterval() const { return updateInterval; }

private:
    struct Slot {
        const uint8_t* data = nullptr;
        int32_t size = 0;
        int32_t uploadedSize = 0;
        int32_t fraction = 0;
        int32_t position = 0;
        bool free = true;
    };

    void Init();
    void EmptyQueue();
    int32_t Next(int32_t index) const { return (index + 1) % bufferCount; }
    int32_t SlotFrames(const Slot& slot) const { return slot.size / bytesPerFrame; }
    int32_t AvailableFrames(int32_t frames) const;
    int32_t FetchFrames(uint8_t* destination, int32_t bytes, int64_t advance, int64_t* moved);
    // available < 0: the whole ring is queued and shorter than the call (no ramp, no fade).
    MixGainRamp StartRamp(int32_t asked, int32_t available, int32_t produced, int32_t targetLeft,
                          int32_t targetRight);
    void FinishRamp(const MixGainRamp& ramp, int32_t asked, int32_t available, int32_t targetLeft,
                    int32_t targetRight);
    void MixDirect(int32_t* accumulator, int32_t frames, int32_t targetLeft, int32_t targetRight);
    void MixResampled(int32_t* accumulator, int32_t frames, int32_t targetLeft, int32_t targetRight,
                      MixBuffers& buffers);

    int32_t updateInterval;
    SonraMutex mutex;
    int32_t rateRatio = 0;
    TrackParams format;
    int32_t rampFrames;
    int32_t gain = FixedOne;
    int32_t currentLeft = 0;
    int32_t currentRight = 0;
    int32_t targetPitch = FixedOne;
    int32_t currentPitch = FixedOne;
    int32_t pitchStep = 0;
    int32_t step = FixedOne;
    int32_t bufferCount;
    int32_t writeIndex = 0;
    int32_t readIndex = 0;
    int32_t state = SourceInitial;
    int32_t id;
    // 64 bits: a 32-bit count wraps after hours of looping.
    int64_t bytesPlayed = 0;
    int32_t bytesPerFrame;
    int32_t standardBufferBytes = 0;
    std::vector<Slot> slots;
    Source3DParameters params3D;
    int32_t dopplerFactor = FixedOne;
    bool rampStarted = false;
};
