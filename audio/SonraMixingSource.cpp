/*
 * Holds the control side of a mixer voice: its play state, its gain and pitch in fixed point, its
 * 3D parameters and a ring of buffer slots. UploadBuffer fills the slot at writeIndex and moves
 * on, while readIndex marks the slot whose turn it is to play. Stop and Reset empty the ring;
 * Pause keeps it. A voice left without slots by the constructor goes into SourceError, and no
 * method here brings it out.
 */
#include "audio/SonraMixingSource.h"

#include "audio/SonraLog.h"

#include <cstring>
#include <new>

namespace {
constexpr int32_t InitialUpdateInterval = 540; // about 33 ms in 14-bit seconds
constexpr float RampSeconds = 0.003f;
constexpr int32_t StandardBufferMs = 250;
constexpr int32_t MsPerSecond = 1000;
constexpr int32_t MaxPitch = 2 * FixedOne;
constexpr int32_t MinPitch = 1;
constexpr int IntervalSmoothingShift = 3;

void CopyVector(float* destination, const void* value) {
    std::memcpy(destination, value, 3 * sizeof(float));
}
} // namespace

// The ramp length is counted in frames at the source's own rate: 44100 Hz gives 132.
SonraMixingSource::SonraMixingSource(const TrackParams& params, int32_t count, int32_t sourceId)
    : updateInterval(InitialUpdateInterval), format(params),
      rampFrames(int32_t(float(params.sampleRate) * RampSeconds)), bufferCount(count), id(sourceId),
      bytesPerFrame(params.channels * (params.bitsPerSample / 8)) {
    Init();
    if (bytesPerFrame > 0) {
        const int32_t bytes = int32_t(int64_t(format.channels) * format.sampleRate *
                                      StandardBufferMs * (format.bitsPerSample / 8) / MsPerSecond);
        // Cut down to whole frames: 22050 Hz mono 16-bit gives 11025 bytes for 250 ms, which
        // becomes 11024.
        standardBufferBytes = bytes - bytes % bytesPerFrame;
    }
    const int32_t wanted = bufferCount;
    // Running out of memory is not passed on to the creator; the voice carries on with the slots
    // it got, possibly none.
    try {
        slots.reserve(size_t(wanted > 0 ? wanted : 0));
        for (int32_t i = 0; i < wanted; ++i)
            slots.push_back(Slot{nullptr, 0, standardBufferBytes, 0, 0, true});
    } catch (const std::bad_alloc&) {
    }
    if (int32_t(slots.size()) < wanted) {
        __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                            "Could not allocate all buffer for source % d : %d allocated on %d\n",
                            id, int(slots.size()), wanted);
        // Next wraps by bufferCount, so it must match the real number of slots or the indices
        // would run past the vector.
        bufferCount = int32_t(slots.size());
    }
    if (bufferCount < 1) state = SourceError;
}

SonraMixingSource::~SonraMixingSource() {
    ClearBuffers();
}

void SonraMixingSource::Init() {
    gain = FixedOne;
    targetPitch = FixedOne;
    // Source frames per output frame: 16000 Hz against 32000 gives 8192, or 0.5. The product is
    // 64-bit because a rate such as 192000 times 16384 does not fit in 32 bits.
    rateRatio = int32_t(int64_t(format.sampleRate) * FixedOne / OutputSampleRate);
    params3D = Source3DParameters{};
    dopplerFactor = FixedOne;
    writeIndex = 0;
    readIndex = 0;
}

void SonraMixingSource::ClearBuffers() {
    SonraMutexLock lock(mutex);
    slots.clear();
}

// Called with the source mutex already held. Both indices return to 0 together, since the ring
// relies on reading in the order of writing.
void SonraMixingSource::EmptyQueue() {
    for (Slot& slot : slots) slot.free = true;
    writeIndex = 0;
    readIndex = 0;
    bytesPlayed = 0;
}

void SonraMixingSource::Play() {
    SonraMutexLock lock(mutex);
    if (state != SourceError) state = SourcePlaying;
}

void SonraMixingSource::Stop() {
    SonraMutexLock lock(mutex);
    if (state == SourceError) return;
    state = SourceStopped;
    EmptyQueue();
    currentLeft = 0;
    currentRight = 0;
}

void SonraMixingSource::Pause() {
    SonraMutexLock lock(mutex);
    // Pausing has an effect only while playing. The queue and the byte count stay, so Play goes on
    // from the same place.
    if (state != SourcePlaying) return;
    state = SourcePaused;
    currentLeft = 0;
    currentRight = 0;
}

// Also drops the queue and byte count, but leaves gain, pitch and 3D parameters as they were.
// Without slots it does nothing, which keeps SourceError in place.
void SonraMixingSource::Reset() {
    SonraMutexLock lock(mutex);
    if (slots.empty()) return;
    state = SourceInitial;
    EmptyQueue();
}

int32_t SonraMixingSource::GetState() {
    SonraMutexLock lock(mutex);
    // A playing voice whose queue ran dry reports itself stopped.
    if (state == SourcePlaying && (slots.empty() || slots[size_t(readIndex)].free))
        return SourceStopped;
    return state;
}

int64_t SonraMixingSource::GetBytesPlayed() {
    SonraMutexLock lock(mutex);
    return bytesPlayed;
}

// Stop and Reset put the count back to 0, so a starting position has to be set after them.
void SonraMixingSource::SetBytesPlayed(int64_t bytes) {
    SonraMutexLock lock(mutex);
    bytesPlayed = bytes;
}

bool SonraMixingSource::IsBufferFree() {
    SonraMutexLock lock(mutex);
    if (state == SourceError || slots.empty()) return false;
    // Slots are filled in ring order: after three uploads into three slots writeIndex is back at
    // 0, and that slot must be freed before the next upload.
    return slots[size_t(writeIndex)].free;
}

// Stores the pointer and not the samples, so the caller must keep the memory alive and unchanged
// for as long as the slot is in use. When the ring is full the data is dropped with a log line, so
// ask IsBufferFree first.
void SonraMixingSource::UploadBuffer(const void* data, int32_t bytes) {
    SonraMutexLock lock(mutex);
    if (state == SourceError || bytes <= 0 || slots.empty()) return;
    Slot& slot = slots[size_t(writeIndex)];
    if (!slot.free) {
        __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                            "Trying to upload to source %d, but no buffer free\n", id);
        return;
    }
    slot = Slot{static_cast<const uint8_t*>(data), bytes, bytes, 0, 0, false};
    writeIndex = Next(writeIndex);
}

// Limits the value to 0 to 1 before scaling: 0.5 is stored as 8192, and 3.0 as 16384.
void SonraMixingSource::SetGain(float value) {
    SonraMutexLock lock(mutex);
    if (value > 1)
        gain = FixedOne;
    else if (value < 0)
        gain = 0;
    else
        gain = int32_t(value * float(FixedOne));
}

// Accepts up to 2.0, and turns zero or less into the smallest step instead of a standstill.
void SonraMixingSource::SetPitch(float value) {
    SonraMutexLock lock(mutex);
    if (value > 2)
        targetPitch = MaxPitch;
    else if (value <= 0)
        targetPitch = MinPitch;
    else
        targetPitch = int32_t(value * float(FixedOne));
    // A voice that is not playing takes the new pitch at once. A playing one keeps its current
    // pitch here and records the distance: going from 1.0 to 1.5 leaves a pitchStep of 8192.
    if (state != SourcePlaying)
        currentPitch = targetPitch;
    else
        pitchStep = targetPitch - currentPitch;
}

float SonraMixingSource::GetGain() {
    SonraMutexLock lock(mutex);
    return float(gain) / float(FixedOne);
}

float SonraMixingSource::GetPitch() {
    SonraMutexLock lock(mutex);
    // Reports the pitch asked for, after limiting, even if currentPitch has not reached it.
    return float(targetPitch) / float(FixedOne);
}

void SonraMixingSource::Set3DParameter(int32_t kind, const void* value) {
    if (!value) return;
    SonraMutexLock lock(mutex);
    float number;
    // Copied before the kind is looked at, so value must point to at least four readable bytes
    // even for an unknown kind. The vector kinds read three floats.
    std::memcpy(&number, value, sizeof number);
    switch (kind) {
    case Source3DRelative:
        std::memcpy(&params3D.relative, value, sizeof(int32_t));
        break;
    case Source3DMaxDistance:
        params3D.maxDistance = number;
        break;
    case Source3DReferenceDistance:
        params3D.referenceDistance = number;
        break;
    case Source3DRolloff:
        params3D.rolloff = number;
        break;
    case Source3DConeInner:
        params3D.coneInner = number;
        break;
    case Source3DConeOuter:
        params3D.coneOuter = number;
        break;
    case Source3DConeOuterGain:
        params3D.coneOuterGain = number;
        break;
    case Source3DPosition:
        CopyVector(params3D.position, value);
        break;
    case Source3DVelocity:
        CopyVector(params3D.velocity, value);
        break;
    case Source3DDirection:
        CopyVector(params3D.direction, value);
        break;
    default:
        break;
    }
}

void SonraMixingSource::SetUpdateInterval(float seconds) {
    // A running average; the mix does not depend on it.
    updateInterval +=
        (int32_t(seconds * float(FixedOne)) - updateInterval) >> IntervalSmoothingShift;
}

int32_t SonraMixingSource::GetStep() {
    SonraMutexLock lock(mutex);
    return step;
}

int32_t SonraMixingSource::GetRawGain() {
    SonraMutexLock lock(mutex);
    // The fixed-point value itself, 16384 for full gain, where GetGain would return 1.0.
    return gain;
}

int32_t SonraMixingSource::GetRawTargetPitch() {
    SonraMutexLock lock(mutex);
    return targetPitch;
}
