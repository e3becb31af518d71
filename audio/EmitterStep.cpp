// The emitter step: preparation, ramps, the driver source's state, feeding and the play position.
#include "audio/DataSource.h"
#include "audio/DecoderInterface.h"
#include "audio/Emitter.h"
#include "audio/NativeStateCursor.h"
#include "audio/SonraDriverSource.h"
#include "audio/StreamInterface.h"

#include <algorithm>

namespace {
constexpr int BitsPerByte = 8;
} // namespace

// Runs from Update with the mutex held and builds the chain in order: stream cursor, decoder
// cursor, buffer size, buffers. A source that is not ready counts as failure here, not as a reason
// to wait.
bool Emitter::Init() {
    StreamInterface* stream = source ? source->GetStream() : nullptr;
    DecoderInterface* decoder = source ? source->GetDecoder() : nullptr;
    StreamCursorInterface* streamCursor = nullptr;
    if (source && source->IsReady() && driverSource && stream && decoder)
        streamCursor = stream->CreateCursor();
    if (streamCursor) cursor = decoder->CreateCursor(streamCursor);
    if (cursor) bufferSize = BufferBytes(driverSource, cursor);
    if (!cursor || bufferSize <= 0) {
        // The decoder cursor goes first because it was built on the stream cursor.
        if (cursor) decoder->DestroyCursor(cursor);
        if (streamCursor) stream->DestroyCursor(streamCursor);
        cursor = nullptr;
        kill = true;
        state = EmitterError;
        return false;
    }
    if (!MakeBuffers()) {
        kill = true;
        return false;
    }
    needsPreparation = false;
    return true;
}

// The order matters. Ramps step before MoveTowardsRequested, which waits for stateRamp.done; the
// driver's state is read before feeding; and feeding comes before Play, so a starting voice has
// data queued.
void Emitter::Update(float seconds) {
    SonraMutexLock lock(mutex);
    if (needsPreparation && state != EmitterError && !Init()) return;
    if (!cursor || !driverSource) return;
    if (restart) {
        restart = false;
        cursor->Reset();
        // A voice that has been used is reset and the step ends there. The flag is already
        // cleared, so the next step carries on as normal.
        if (driverSource->GetState() != SourceInitial) {
            driverSource->Reset();
            return;
        }
    }
    if (loopRequested != loopApplied) {
        cursor->SetLoop(loopRequested);
        loopApplied = loopRequested;
    }
    // Tracks with more channels are not positioned; their dirty flags simply stay set.
    if (cursor->GetTrackParams().channels == 1) Push3DParameters();
    ApplyEffect();
    driverSource->SetUpdateInterval(seconds);
    ApplyRamps(seconds);
    if (!FollowDriverState()) return;
    if (decoderType == NativeDecoderType)
        FeedNative();
    else
        Feed();
    MoveTowardsRequested();
}

void Emitter::Push3DParameters() {
    for (int32_t id = 0; id < Emitter3DStoredOnly; ++id) {
        if (!dirty[id]) continue;
        // Id 0 is an integer and the others are floats, so the pointer handed over must match the
        // id.
        if (id == 0)
            driverSource->Set3DParameter(id, &relative);
        else
            driverSource->Set3DParameter(id, &params[id]);
        dirty[id] = false;
    }
    for (int32_t kind = DirtyPosition; kind <= DirtyDirection; ++kind) {
        if (!dirty[kind]) continue;
        driverSource->Set3DParameter(kind, vectors[kind - DirtyPosition]);
        dirty[kind] = false;
    }
}

void Emitter::ApplyEffect() {
    if (!effectPending) return;
    effectName = pendingEffectName;
    pendingEffectName.clear();
    effectPending = false;
    driverSource->SetFilter(0, effectName.c_str());
}

void Emitter::ApplyRamps(float seconds) {
    gainRamp.Step(seconds);
    stateRamp.Step(seconds);
    // The three factors multiply: a half-finished fade-in at 0.5, group gain 0.8 and gain 0.5 give
    // 0.2. The driver is called just when the result differs from what it holds.
    effectiveGain = stateRamp.Value() * groupGain * gainRamp.Value();
    if (driverSource->GetGain() != effectiveGain) driverSource->SetGain(effectiveGain);
    pitchRamp.Step(seconds);
    pitch = pitchRamp.Value();
    if (driverSource->GetPitch() != pitch) driverSource->SetPitch(pitch);
}

bool Emitter::FollowDriverState() {
    // Driver states are compared directly with EmitterState values, so the two numberings must
    // stay in step.
    state = driverSource->GetState();
    // A voice can also stop because it ran dry. If the cursor still has data, requested stays as
    // it was and MoveTowardsRequested can start the voice again.
    if (state == EmitterStopped && requested != EmitterStopped && !cursor->HasData()) {
        // The sound has ended: the next step rewinds and resets the voice.
        requested = EmitterStopped;
        restart = true;
        idle = true;
    }
    return state != EmitterError;
}

void Emitter::FeedOne() {
    // At most one buffer is queued per call, which bounds the decoding done in a step.
    if (!driverSource->IsBufferFree() || !cursor->HasData()) return;
    void* slot = buffers.empty() ? nullptr : buffers[size_t(nextBuffer)];
    if (!slot && !cursor->SupportsNoCopy()) {
        // MoveTowardsRequested turns this into the error state, which makes ShouldDestroy true.
        requested = EmitterError;
        return;
    }
    // A no-copy cursor points the slot at its own data; the ring's slot stays as it was.
    const int32_t bytes = cursor->DecodeNoCopy(&slot, bufferSize);
    // The ring does not advance when nothing was decoded, so the same slot is tried next time.
    if (bytes <= 0) return;
    driverSource->UploadBuffer(slot, bytes);
    nextBuffer = (nextBuffer + 1) % bufferCount;
}

void Emitter::Feed() {
    FeedOne();
}

void Emitter::HandMusicStateToCursor() {
    // For a cursor of another type the cast gives null and the call does nothing.
    if (auto* native = dynamic_cast<NativeStateCursor*>(cursor))
        native->SetInteractiveMusicState(musicState);
}

void Emitter::FeedNative() {
    if (musicSwitchPending) {
        musicSwitchPending = false;
        // An idle voice has no queued audio worth keeping, so cursor, voice and ring start afresh
        // in the new state.
        if (idle) {
            cursor->Reset();
            HandMusicStateToCursor();
            driverSource->Reset();
            nextBuffer = 0;
        } else {
            int32_t freedBuffers = 0;
            int32_t freedBytes = 0;
            // Queued audio still holds the old state. What the voice gives back is decoded again,
            // so the trim is limited to what the cursor can rewind.
            driverSource->TrimQueued(cursor->GetRewindableBytes(), &freedBuffers, &freedBytes);
            if (freedBytes > 0) {
                // Steps back around the ring without going negative: with 5 buffers, next 1 and 2
                // freed, 1 + 5 - 2 = 4.
                if (nextBuffer < freedBuffers) nextBuffer += bufferCount;
                nextBuffer -= freedBuffers;
                // Rewinding by the freed bytes makes the new audio join where the queue was cut.
                cursor->Rewind(freedBytes);
                uint8_t* slot = buffers.empty() ? nullptr : buffers[size_t(nextBuffer)];
                if (slot && driverSource->IsBufferFree()) {
                    const int32_t bytes = cursor->Decode(slot, bufferSize);
                    if (bytes > 0) {
                        driverSource->UploadBuffer(slot, bytes);
                        nextBuffer = (nextBuffer + 1) % bufferCount;
                    }
                }
                // This step's buffer has been dealt with; when nothing was freed, the normal feed
                // below runs instead.
                return;
            }
        }
    }
    FeedOne();
}

void Emitter::MoveTowardsRequested() {
    if (requested == state) return;
    switch (requested) {
    case EmitterIdle:
        // Nothing has been asked for, so the goal adopts the driver's state.
        requested = state;
        break;
    case EmitterPlaying:
        idle = false;
        driverSource->Play();
        state = driverSource->GetState();
        break;
    case EmitterPaused:
        // The request stays open and is looked at again each step until the fade-out is done.
        if (!stateRamp.done) break;
        driverSource->SetGain(0.0f);
        driverSource->Pause();
        state = driverSource->GetState();
        break;
    case EmitterStopped:
        // The voice was not started, so both sides settle on idle, which counts as done.
        if (state == EmitterIdle) {
            requested = EmitterIdle;
            break;
        }
        if (!stateRamp.done) break;
        driverSource->Stop();
        state = driverSource->GetState();
        // A driver that reports idle after a stop is recorded as stopped; otherwise the two sides
        // would differ and IsDoneLocked would stay false.
        if (state == EmitterIdle) state = EmitterStopped;
        idle = true;
        // The next step rewinds the cursor and resets the voice, ready for another Play.
        restart = true;
        break;
    default:
        state = requested = EmitterError;
        break;
    }
}

void Emitter::SetPlayCursor(float seconds) {
    SonraMutexLock lock(mutex);
    if (!driverSource || !cursor || decoderType == NativeDecoderType) return;
    const TrackParams& format = cursor->GetTrackParams();
    if (format.sampleCount <= 0 || !source || !source->IsReady()) return;
    // Negative times count as 0. At 48000 Hz, 1.5 seconds is frame 72000.
    const auto frame = uint32_t(std::max(seconds, 0.0f) * float(format.sampleRate));
    driverSource->Reset();
    // Keeps GetPlayCursor in line with the new position: frame 72000 of 16-bit stereo is 288000
    // bytes.
    driverSource->SetBytesPlayed(int64_t(frame) * format.channels *
                                 (format.bitsPerSample / BitsPerByte));
    cursor->Seek(int32_t(frame));
    if (requested == EmitterPaused) requested = EmitterStopped;
}
