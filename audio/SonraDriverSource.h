#pragma once
// One voice of the output driver, as the engine's emitters drive it: a small ring of queued PCM
// blocks (owned by the uploader), gain, pitch and 3D settings, and a playback state.
#include <cstdint>

enum SonraSourceState : int32_t {
    SourceError = -1,
    SourceInitial = 0,
    SourcePlaying = 1,
    SourcePaused = 2,
    SourceStopped = 3,
};

// The kinds of SonraDriverSource::Set3DParameter.
enum SonraSource3DKind : int32_t {
    Source3DRelative = 0, // int32_t
    Source3DMaxDistance = 1,
    Source3DReferenceDistance = 2,
    Source3DRolloff = 3,
    Source3DConeInner = 4,
    Source3DConeOuter = 5,
    Source3DConeOuterGain = 6,
    Source3DPosition = 8, // three floats
    Source3DVelocity = 9,
    Source3DDirection = 10,
};

class SonraDriverSource {
public:
    virtual ~SonraDriverSource() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Reset() = 0;
    virtual int32_t GetState() = 0;
    virtual int64_t GetBytesPlayed() = 0;
    virtual void SetBytesPlayed(int64_t bytes) = 0;
    virtual bool IsBufferFree() = 0;
    // The data is not copied: it must stay valid until its slot is free again.
    virtual void UploadBuffer(const void* data, int32_t bytes) = 0;
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float GetGain() = 0;
    virtual float GetPitch() = 0;
    virtual void Set3DParameter(int32_t kind, const void* value) = 0;
    virtual void SetFilter(int32_t kind, const void* filter) = 0;
    virtual void SetUpdateInterval(float seconds) = 0;
    virtual bool AcceptsWholeSound() = 0;
    // Drops queued, unplayed bytes from the newest end; reports what was freed.
    virtual void TrimQueued(int32_t bytes, int32_t* freedBuffers, int32_t* freedBytes) = 0;
    virtual void PrintDebug() = 0;
    virtual int32_t GetBufferCount() = 0;
};
