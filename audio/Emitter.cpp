/*
 * Takes the game's requests for an emitter and answers its queries, all under the object mutex.
 * Calls store a goal in requested, restart ramps and mark values dirty or pending; Update later
 * carries them to the driver source. state is the driver's side as last read, and the status
 * queries compare it with requested and stateRamp. Buffers are made in the constructor when a
 * cursor is given, otherwise by Init. The destructor frees nothing by hand, so teardown takes the
 * cursor and driver source out and calls FreeBuffers first.
 */
#include "audio/Emitter.h"

#include "audio/DataSource.h"
#include "audio/DecoderInterface.h"
#include "audio/SonraDriverSource.h"
#include "audio/SonraLog.h"
#include "audio/SonraMemory.h"

#include <cfloat>
#include <cstring>

namespace {
constexpr int BitsPerByte = 8;
constexpr int32_t QuarterSecondDivisor = 4;
constexpr int32_t Vector3DFirst = 8;
constexpr float DefaultConeAngle = 360.0f;

const char* const RuleLine =
    "  ###############################################################################";

void LogLine(const char* text) {
    SonraLogLine(ANDROID_LOG_ERROR, text);
}
} // namespace

// When voice and cursor can share the whole sound, the size follows the sample count; otherwise it
// is a quarter second of PCM. Mono 16-bit at 22050 Hz gives 22050 * 2 / 4 = 11025 bytes, cut to
// 11024 so that no frame is split.
int32_t Emitter::BufferBytes(SonraDriverSource* driverSource, DecoderCursorInterface* cursor) {
    const TrackParams& format = cursor->GetTrackParams();
    const int32_t frameBytes = format.channels * (format.bitsPerSample / BitsPerByte);
    int64_t size;
    if (driverSource->AcceptsWholeSound() && cursor->SupportsNoCopy())
        size = int64_t(format.bitsPerSample) * format.sampleCount / BitsPerByte;
    else
        size = int64_t(format.sampleRate) * frameBytes / QuarterSecondDivisor;
    // The sum is done in 64 bits and capped before the rounding, because the cap itself is odd and
    // would split a 16-bit sample.
    if (size > INT32_MAX) size = INT32_MAX;
    if (frameBytes > 0) size -= size % frameBytes;
    return int32_t(size);
}

Emitter::Emitter(int64_t id, int32_t priority, int32_t bank, int32_t bufferSize,
                 SonraDriverSource* driverSource, DecoderCursorInterface* cursor,
                 DataSource* source)
    : SoundObject(id), priority(priority), bank(bank), bufferSize(bufferSize),
      driverSource(driverSource), cursor(cursor), source(source) {
    // A new LinearFade is not done. Marking the ramps done keeps GetStatus from reporting a fade
    // and lets a stop or pause go ahead without waiting for one.
    gainRamp.done = true;
    stateRamp.done = true;
    pitchRamp.done = true;
    params[Emitter3DStoredOnly] = FLT_MAX;
    // Before preparation the format comes from the source, so the play position can be worked out
    // without a cursor.
    const TrackParams format =
        cursor ? cursor->GetTrackParams() : (source ? source->GetFormat() : TrackParams{});
    needsPreparation = !cursor;
    bytesPerSecond = (format.bitsPerSample / BitsPerByte) * format.channels * format.sampleRate;
    totalBytes = int32_t(TrackBytes(format));
    // A constructor cannot return failure; kill makes ShouldDestroy true whatever the reference
    // count.
    if (!driverSource || (!cursor && !source))
        kill = true;
    else if (cursor && !MakeBuffers())
        kill = true;
    Reset3DParameters();
    decoderType = source && source->GetDecoder() ? source->GetDecoder()->GetDecoderType() : 0;
}

Emitter::~Emitter() = default;

// A ring is made when the voice accepts whole sounds but the cursor cannot lend its data. Other
// pairings get one slot, which stays null for a no-copy cursor because DecodeNoCopy supplies the
// pointer. The count is 1 even then, as the feeding code divides by it.
bool Emitter::MakeBuffers() {
    const bool noCopy = cursor->SupportsNoCopy();
    if (!driverSource->AcceptsWholeSound() || noCopy) {
        buffers.assign(1, nullptr);
        bufferCount = 1;
        if (!noCopy) {
            buffers[0] = static_cast<uint8_t*>(SonraAlloc(size_t(bufferSize)));
            if (!buffers[0]) {
                __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                                    "Could not allocate all emitter internal buffer (%d/%d)\n", 0,
                                    1);
                bufferCount = 0;
            }
        }
        return bufferCount > 0;
    }
    // One more than the voice queues: it keeps pointers to queued buffers until played.
    const int32_t wanted = driverSource->GetBufferCount() + 1;
    buffers.reserve(size_t(wanted));
    for (int32_t i = 0; i < wanted; ++i) {
        auto* buffer = static_cast<uint8_t*>(SonraAlloc(size_t(bufferSize)));
        if (!buffer) {
            __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                                "Could not allocate all emitter internal buffer (%d/%d)\n", i,
                                wanted);
            // Buffers already allocated are kept; the result is false when there is not even one.
            break;
        }
        buffers.push_back(buffer);
    }
    bufferCount = int32_t(buffers.size());
    return bufferCount > 0;
}

// Call this once the voice has let go of its queue, since queued pointers lead into these blocks.
void Emitter::FreeBuffers() {
    SonraMutexLock lock(mutex);
    // No-copy slots are null: their data belongs to the source's stream.
    for (uint8_t* buffer : buffers) SonraFree(buffer);
    buffers.clear();
    bufferCount = 0;
    effectName.clear();
    pendingEffectName.clear();
}

// The caller becomes responsible for the cursor. The field is cleared, so a second call returns
// null and a prepared emitter's Update returns early.
DecoderCursorInterface* Emitter::TakeCursor() {
    SonraMutexLock lock(mutex);
    DecoderCursorInterface* taken = cursor;
    cursor = nullptr;
    return taken;
}

SonraDriverSource* Emitter::TakeDriverSource() {
    SonraMutexLock lock(mutex);
    SonraDriverSource* taken = driverSource;
    driverSource = nullptr;
    return taken;
}

void Emitter::Reset3DParameters() {
    relative = 0;
    const float defaults[] = {FLT_MAX, 1.0f, 1.0f, DefaultConeAngle, DefaultConeAngle, 0.0f};
    // Parameter ids start at 1 and the table at 0, so ids 4 and 5 get the cone angle. Id 7 is left
    // alone here and set by the constructor.
    for (int32_t id = 1; id < Emitter3DStoredOnly; ++id) params[id] = defaults[id - 1];
    // Marked dirty so that the first push hands the defaults to the driver source.
    for (int32_t id = 0; id < Emitter3DStoredOnly; ++id) dirty[id] = true;
    std::memset(vectors[0], 0, sizeof(vectors[0]));
    dirty[DirtyPosition] = true;
}

void Emitter::ShortenFadeOut(float fade) {
    // With a 2 second fade 1.5 seconds in, 0.5 remains: a new fade of 1 second is ignored, while
    // one of 0.2 restarts from the present value.
    if (fade < stateRamp.Remaining()) stateRamp.Restart(0.0f, fade);
}

void Emitter::Play(float fade) {
    SonraMutexLock lock(mutex);
    // A paused sound fades up from wherever its fade-out had got to; otherwise the fade starts
    // from silence.
    if (requested == EmitterPaused)
        stateRamp.Restart(1.0f, fade);
    else
        stateRamp = LinearFade{0.0f, 1.0f, 0.0f, fade, false};
    requested = EmitterPlaying;
}

void Emitter::Stop(float fade) {
    SonraMutexLock lock(mutex);
    // Nothing is sounding, so there is nothing to fade. Finishing the ramp lets the step act on
    // the stop at once.
    if (state != EmitterPlaying) {
        requested = EmitterStopped;
        stateRamp.Finish();
    } else if (requested == EmitterStopped) {
        ShortenFadeOut(fade);
    } else {
        requested = EmitterStopped;
        stateRamp.Restart(0.0f, fade);
    }
}

void Emitter::Pause(float fade) {
    SonraMutexLock lock(mutex);
    // A stop already asked for is not turned into a pause; the call can just make its fade end
    // sooner.
    if (requested == EmitterPaused || requested == EmitterStopped) {
        ShortenFadeOut(fade);
    } else if (requested == EmitterPlaying) {
        requested = EmitterPaused;
        if (state == EmitterPlaying)
            stateRamp.Restart(0.0f, fade);
        else
            stateRamp.Finish();
    }
}

void Emitter::Resume(float fade) {
    SonraMutexLock lock(mutex);
    // A pause can be undone while it is still fading out or after it has taken hold, but a
    // requested stop wins.
    if (requested == EmitterPaused || (state == EmitterPaused && requested != EmitterStopped)) {
        requested = EmitterPlaying;
        stateRamp.Restart(1.0f, fade);
    }
}

void Emitter::SetGain(float value, float fade) {
    SonraMutexLock lock(mutex);
    gain = value;
    gainRamp.Restart(value, fade);
}

void Emitter::SetPitch(float value, float fade) {
    SonraMutexLock lock(mutex);
    // GetPitch returns the new target until the next step replaces it with the ramp's current
    // value.
    pitch = value;
    pitchRamp.Restart(value, fade);
}

void Emitter::Set3DParameteri(int32_t id, int32_t value) {
    SonraMutexLock lock(mutex);
    if (id != 0) return;
    relative = value;
    dirty[0] = true;
}

void Emitter::Set3DParameterf(int32_t id, float value) {
    SonraMutexLock lock(mutex);
    if (id < 1 || id >= Emitter3DParameterCount) return;
    params[id] = value;
    dirty[id] = true;
}

void Emitter::Get3DParameteri(int32_t id, int32_t* value) {
    SonraMutexLock lock(mutex);
    if (id == 0) *value = relative;
}

void Emitter::Get3DParameterf(int32_t id, float* value) {
    SonraMutexLock lock(mutex);
    if (id >= 1 && id < Emitter3DParameterCount) *value = params[id];
}

void Emitter::Set3DVector(int32_t kind, const float* xyz) {
    SonraMutexLock lock(mutex);
    // The range check also guards the index: kinds 8 to 10 map to rows 0 to 2.
    if (kind < DirtyPosition || kind > DirtyDirection) return;
    std::memcpy(vectors[kind - Vector3DFirst], xyz, sizeof(vectors[0]));
    dirty[kind] = true;
}

void Emitter::Get3DVector(int32_t kind, float* xyz) {
    SonraMutexLock lock(mutex);
    if (kind < DirtyPosition || kind > DirtyDirection) return;
    std::memcpy(xyz, vectors[kind - Vector3DFirst], sizeof(vectors[0]));
}

void Emitter::SetDSPParameter(int32_t id, const char* name) {
    SonraMutexLock lock(mutex);
    // An empty name is ignored, so it does not remove an effect set earlier.
    if (id != 0 || !name || !*name) return;
    pendingEffectName = name;
    effectPending = true;
}

void Emitter::SwitchMusicState(const char* name) {
    SonraMutexLock lock(mutex);
    // Without a cursor the request is dropped, not kept for after preparation.
    if (!cursor || decoderType != NativeDecoderType) return;
    // At most 33 characters are copied into an array of 34, which leaves room for the terminator.
    const size_t length = strnlen(name, MusicStateNameMax);
    std::memcpy(musicState, name, length);
    musicState[length] = '\0';
    HandMusicStateToCursor();
    musicSwitchPending = true;
}

int32_t Emitter::GetStatus() {
    SonraMutexLock lock(mutex);
    switch (state) {
    case EmitterPlaying:
        // While the ramp runs, requested tells its direction: a pause during playback reads as
        // fading out until the ramp is done.
        if (stateRamp.done) return StatusPlaying;
        return requested == EmitterPlaying ? StatusFadingIn : StatusFadingOut;
    case EmitterPaused:
        return StatusPaused;
    case EmitterIdle:
    case EmitterStopped:
        return StatusStopped;
    default:
        return StatusError;
    }
}

bool Emitter::IsPlaying() {
    SonraMutexLock lock(mutex);
    // True from the moment Play is called, before the driver has started the voice.
    return state == EmitterPlaying || requested == EmitterPlaying;
}

bool Emitter::IsDoneLocked() const {
    // Both sides must agree, so a stop that is still fading is not done. A new emitter is done as
    // well, and without a reference or a Play it counts as ready to destroy.
    return (state == EmitterStopped && requested == EmitterStopped) ||
           (state == EmitterIdle && requested == EmitterIdle);
}

bool Emitter::IsDone() {
    SonraMutexLock lock(mutex);
    return IsDoneLocked();
}

bool Emitter::ShouldDestroy() {
    SonraMutexLock lock(mutex);
    // kill and the error state override references held by the game.
    return kill || (IsDoneLocked() && RefCountLocked() == 0) || state == EmitterError;
}

bool Emitter::IsAlive() {
    return !ShouldDestroy();
}

float Emitter::GetPlayCursor() {
    SonraMutexLock lock(mutex);
    if (totalBytes <= 0 || bytesPerSecond <= 0 || !driverSource) return 0.0f;
    // The remainder folds loops back into the track: at 176400 bytes per second, a 10 second track
    // with 2646000 bytes played gives 882000, or 5 seconds.
    return float(driverSource->GetBytesPlayed() % totalBytes) / float(bytesPerSecond);
}

void Emitter::PrintDebug() {
    SonraMutexLock lock(mutex);
    const int level = ANDROID_LOG_ERROR;
    LogLine(RuleLine);
    LogLine("  ##############################      Emitter      ##############################");
    LogLine(RuleLine);
    LogLine("  #");
    __android_log_print(level, SonraLogTag, "  #    Emitter Id : %lld\n", (long long)GetId());
    LogLine("  #");
    __android_log_print(level, SonraLogTag, "  #    State : %d\n", state);
    __android_log_print(level, SonraLogTag, "  #    Looping : %d\n", int(loopApplied));
    __android_log_print(level, SonraLogTag, "  #    GroupId : %d\n", group);
    __android_log_print(level, SonraLogTag, "  #    Reference count : %d\n", RefCountLocked());
    LogLine("  #");
    LogLine(RuleLine);
    if (driverSource) driverSource->PrintDebug();
}
