/*
 * Keeps the list of voices and the listener parameters, and mixes the voices into 16-bit stereo on
 * request. A mix copies the parameters into the shared buffer state, lets the sources add into a
 * zeroed 32-bit accumulator, then clamps the sums into the output. The driver mutex covers
 * parameter changes, creation, destruction and FillBuffer, so the list cannot change in the middle
 * of a mix.
 */
#include "audio/SonraMixingDriver.h"

#include "audio/AudioTrackDriverSource.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr int32_t SampleMax = 32767;
constexpr int32_t SampleMin = -32768;
constexpr float DefaultSpeedOfSound = 343.3f;
constexpr int32_t DefaultDistanceModel = 2;
} // namespace

SonraMixingDriver::~SonraMixingDriver() {
    SonraMutexLock lock(mutex);
    buffers.Release();
    // The sources belong to the engine, which destroys them first.
    sources.clear();
}

// Takes the listener vectors from a fresh Mixer3DState so the defaults are stated once. It does
// not lock the mutex itself.
void SonraMixingDriver::SetDefaults3D() {
    dopplerFactor = 1.0f;
    speedOfSound = DefaultSpeedOfSound;
    distanceModel = DefaultDistanceModel;
    unusedValue = 0;
    const Mixer3DState defaults;
    std::memcpy(listenerPosition, defaults.listenerPosition, sizeof listenerPosition);
    std::memcpy(listenerVelocity, defaults.listenerVelocity, sizeof listenerVelocity);
    std::memcpy(orientation, defaults.at, 3 * sizeof(float));
    std::memcpy(orientation + 3, defaults.up, 3 * sizeof(float));
}

// The kind decides how much is read from value: one float or int32, three floats for position and
// velocity, six for orientation (at, then up). Unknown kinds are ignored, and a change is heard
// from the next mix on.
void SonraMixingDriver::SetGlobal3DParameter(int32_t kind, const void* value) {
    if (!value) return;
    SonraMutexLock lock(mutex);
    switch (kind) {
    case Global3DDopplerFactor:
        std::memcpy(&dopplerFactor, value, sizeof(float));
        break;
    case Global3DSpeedOfSound:
        std::memcpy(&speedOfSound, value, sizeof(float));
        break;
    case Global3DDistanceModel:
        std::memcpy(&distanceModel, value, sizeof(int32_t));
        break;
    case Global3DUnused:
        std::memcpy(&unusedValue, value, sizeof(int32_t));
        break;
    case Global3DListenerPosition:
        std::memcpy(listenerPosition, value, 3 * sizeof(float));
        break;
    case Global3DListenerVelocity:
        std::memcpy(listenerVelocity, value, 3 * sizeof(float));
        break;
    case Global3DListenerOrientation:
        std::memcpy(orientation, value, 6 * sizeof(float));
        break;
    default:
        break;
    }
}

SonraMixingSource* SonraMixingDriver::NewSource(const TrackParams& format, int32_t count,
                                                int32_t id) {
    // Gives null instead of throwing when the object cannot be allocated, which CreateDriverSource
    // passes on.
    return new (std::nothrow) AudioTrackDriverSource(format, count, id);
}

SonraDriverSource* SonraMixingDriver::CreateDriverSource(const TrackParams& format,
                                                         const int32_t* count) {
    SonraMutexLock lock(mutex);
    if (!running) return nullptr;
    // A null count means DefaultSourceBuffers. The id is used up only when creation succeeds.
    SonraMixingSource* source =
        NewSource(format, count ? *count : DefaultSourceBuffers, nextSourceId);
    if (!source) return nullptr;
    sources.push_back(source);
    ++nextSourceId;
    return source;
}

void SonraMixingDriver::DestroyDriverSource(SonraDriverSource* source) {
    if (!source) return;
    SonraMutexLock lock(mutex);
    const auto found = std::find(sources.begin(), sources.end(), source);
    // Unlinked before deletion and under the mutex FillBuffer holds, so a mix cannot reach a
    // deleted source. A source not in the list is deleted all the same.
    if (found != sources.end()) sources.erase(found);
    delete source;
}

bool SonraMixingDriver::IsRunning() {
    SonraMutexLock lock(mutex);
    return running;
}

void SonraMixingDriver::FillBuffer(int16_t* output, int32_t frames) {
    SonraMutexLock lock(mutex);
    // When the driver is not running the output is not even zeroed, so the caller's buffer keeps
    // its old contents.
    if (running) MixAll(output, frames);
}

void SonraMixingDriver::MixAll(int16_t* output, int32_t frames) {
    if (frames <= 0) return;
    Mixer3DState& state = buffers.state;
    std::memcpy(state.listenerPosition, listenerPosition, sizeof listenerPosition);
    std::memcpy(state.listenerVelocity, listenerVelocity, sizeof listenerVelocity);
    std::memcpy(state.at, orientation, 3 * sizeof(float));
    std::memcpy(state.up, orientation + 3, 3 * sizeof(float));
    state.distanceModel = distanceModel;
    state.dopplerFactor = dopplerFactor;
    state.unusedValue = unusedValue;
    // A higher doppler factor lowers the effective speed of sound: 343.3 with factor 2 gives
    // 171.65. A factor of 0 or less would make the division meaningless, so the plain speed is
    // used.
    state.reducedSpeed = dopplerFactor > 0 ? speedOfSound / dopplerFactor : speedOfSound;

    const size_t values = size_t(frames) * 2;
    int32_t* accumulator = buffers.Accumulator(values);
    if (!accumulator) return;
    // The sources add to what is there, so leftovers of the previous mix must go first.
    std::fill(accumulator, accumulator + values, 0);
    for (SonraMixingSource* source : sources) source->Mix(accumulator, frames, buffers);
    // Clamping waits until all voices are summed: 30000 + 10000 - 15000 stays 25000, while
    // clamping after the second voice would give 17767. A final sum of 40000 becomes 32767.
    for (size_t i = 0; i < values; ++i)
        output[i] = int16_t(std::clamp(accumulator[i], SampleMin, SampleMax));
}
