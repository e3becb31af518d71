// The engine's emitter operations: creation, play control with the priority banks, groups and
// the per-emitter setters and queries.
#include "audio/PriorityBankSet.h"
#include "audio/SonraDriver.h"
#include "audio/SonraDriverSource.h"
#include "audio/SonraEngineInternalImpl.h"
#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"

#include <cstring>

namespace {
void LogInfo(const char* text) {
    SonraLogLine(ANDROID_LOG_INFO, text);
}

// Keeps 0 to SonraGroupCount - 1 and turns a negative or too large number into the default group.
// It is needed because the load calls store a source's group without checking it.
int32_t ValidGroup(int32_t group) {
    return group >= 0 && group < SonraGroupCount ? group : SonraDefaultGroup;
}
} // namespace

// Returns a bare pointer, so the caller must hold the source lock for as long as it uses the
// result. Null covers a dangling handle, a source still loading and one without a stream or
// decoder.
DataSource* SonraEngineInternal::SourceForEmitter(const DataSourceHandle& handle) {
    DataSource* source = FindDataSource(handle);
    if (!source) {
        LogInfo("Could not get a data source, cannot create emitter");
        return nullptr;
    }
    if (!source->IsReady()) {
        LogInfo("Data source not ready yet, cannot create emitter");
        return nullptr;
    }
    return source->GetStream() && source->GetDecoder() ? source : nullptr;
}

// Gathers what an emitter needs in order (source, cursors, driver voice, buffer size) and gives
// back what it already holds when a step fails. With prepareLater the cursors are skipped, and the
// emitter starts with a null cursor and a buffer size of 0.
EmitterHandle SonraEngineInternal::MakeEmitter(const DataSourceHandle& handle, int32_t priority,
                                               const int32_t* hint, bool prepareLater) {
    SonraSharedLock lock(dataSourceLock);
    DataSource* source = SourceForEmitter(handle);
    if (!source) return EmitterHandle();
    StreamInterface* stream = source->GetStream();
    DecoderInterface* decoder = source->GetDecoder();
    StreamCursorInterface* streamCursor = nullptr;
    DecoderCursorInterface* cursor = nullptr;
    // Safe to call at any stage because it tests both cursors. The decoder cursor reads through
    // the stream cursor and is destroyed first.
    auto giveBack = [&] {
        if (cursor) decoder->DestroyCursor(cursor);
        if (streamCursor) stream->DestroyCursor(streamCursor);
    };
    // A source made ready without reading its format (load modes above 2) plays nothing.
    TrackParams format = source->GetFormat();
    if (format.channels < 1) return EmitterHandle();
    if (!prepareLater) {
        streamCursor = stream->CreateCursor();
        cursor = streamCursor ? decoder->CreateCursor(streamCursor) : nullptr;
        if (!cursor) {
            giveBack();
            return EmitterHandle();
        }
        // The freshly opened cursor's own format replaces the one stored in the source, hence the
        // second channel check below.
        format = cursor->GetTrackParams();
    }
    // Without a driver, as before one has been made, there is no voice and so no emitter.
    SonraDriverSource* voice =
        format.channels >= 1 && driver ? driver->CreateDriverSource(format, hint) : nullptr;
    if (!voice) {
        giveBack();
        return EmitterHandle();
    }
    int32_t bufferSize = 0;
    if (cursor) {
        // The size depends on both the voice and the cursor, so it cannot be worked out before the
        // voice exists. If it fails, the voice has to go back to the driver as well.
        bufferSize = Emitter::BufferBytes(voice, cursor);
        if (bufferSize <= 0) {
            giveBack();
            driver->DestroyDriverSource(voice);
            return EmitterHandle();
        }
    }
    // From here on the emitter holds the voice and the cursor, so giveBack must not be called any
    // more.
    auto* emitter = new Emitter(NextEmitterId(), priority, source->priorityBank, bufferSize, voice,
                                cursor, source);
    emitter->SetGroup(ValidGroup(source->GetGroupId()));
    source->AddEmitterId(emitter->GetId());
    // Registered while the source is held, so that its destruction always finds the emitter.
    return Register<EmitterHandle>(emitter, newEmitters, newEmitterLock);
}

EmitterHandle SonraEngineInternal::CreateEmitter(const DataSourceHandle& source, int32_t priority,
                                                 const int32_t* hint) {
    return MakeEmitter(source, priority, hint, false);
}

// Checks the source and claims a voice at once; opening the cursors is what is put off.
EmitterHandle SonraEngineInternal::CreateEmitterAsync(const DataSourceHandle& source,
                                                      int32_t priority, const int32_t* hint) {
    return MakeEmitter(source, priority, hint, true);
}

// Takes just the id out of the emitter, so the source lock is not needed while the emitter lock is
// held.
DataSourceHandle SonraEngineInternal::GetData(const EmitterHandle& handle) {
    const int64_t id = WithEmitter(handle, InvalidSoundId, [](Emitter& emitter) {
        DataSource* source = emitter.GetDataSource();
        return source ? source->GetId() : InvalidSoundId;
    });
    if (id == InvalidSoundId) return DataSourceHandle();
    // By id alone: its first use looks the source up.
    return DataSourceHandle(id, &SonraEngineInternalCell(), nullptr, 0, 0);
}

// Runs the bank's admission before the sound starts. Play and PlayAllEmitters share it so that
// neither gets round the bank limits.
void SonraEngineInternal::PlayEmitter(Emitter* emitter, bool loop, float fade) {
    if (emitter->IsInBank()) {
        // An emitter played again leaves its bank first; otherwise it would still hold a place
        // while asking for a new one.
        banks->RemoveEmitter(emitter->GetBank(), emitter);
        emitter->SetInBank(false);
    }
    // A refused emitter is stopped without a fade, even if it was playing before this call. Its
    // loop flag stays as it was.
    if (!banks->AddEmitter(emitter->GetBank(), emitter)) {
        emitter->SetInBank(false);
        emitter->Stop(0.0f);
        return;
    }
    // Asked before Play, while the answer still tells whether the emitter was already sounding.
    if (emitter->IsPlaying()) emitter->SetRestart();
    emitter->Play(fade);
    emitter->SetLoop(loop);
    emitter->SetInBank(true);
}

// The place in the bank is given up at once, even if a fade is still to come, so another emitter
// can take it in the meantime.
void SonraEngineInternal::StopEmitter(Emitter* emitter, float fade) {
    if (emitter->IsInBank()) banks->RemoveEmitter(emitter->GetBank(), emitter);
    emitter->SetInBank(false);
    emitter->Stop(fade);
}

bool SonraEngineInternal::SetPriorityBank(int32_t bank, int32_t threshold, int32_t maximum,
                                          int32_t behaviour) {
    return banks->SetBank(bank, threshold, maximum, behaviour);
}

void SonraEngineInternal::Play(const EmitterHandle& handle, bool loop, float fade) {
    WithEmitter(handle, 0, [&](Emitter& emitter) {
        PlayEmitter(&emitter, loop, fade);
        return 0;
    });
}

void SonraEngineInternal::Stop(const EmitterHandle& handle, float fade) {
    WithEmitter(handle, 0, [&](Emitter& emitter) {
        StopEmitter(&emitter, fade);
        return 0;
    });
}

// Passes each emitter's present loop flag back in, because PlayEmitter overwrites it. The bank may
// refuse some of the emitters.
void SonraEngineInternal::PlayAllEmitters(uint32_t mask, float fade) {
    ForEmittersInGroups(mask,
                        [&](Emitter* emitter) { PlayEmitter(emitter, emitter->GetLoop(), fade); });
}

void SonraEngineInternal::StopAllEmitters(uint32_t mask, float fade) {
    ForEmittersInGroups(mask, [&](Emitter* emitter) { StopEmitter(emitter, fade); });
}

void SonraEngineInternal::PauseAllEmitters(uint32_t mask, float fade) {
    ForEmittersInGroups(mask, [&](Emitter* emitter) { emitter->Pause(fade); });
}

void SonraEngineInternal::ResumeAllEmitters(uint32_t mask, float fade) {
    ForEmittersInGroups(mask, [&](Emitter* emitter) { emitter->Resume(fade); });
}

// The group is unsigned, so -1 arrives as 4294967295, fails the range test and becomes the default
// group; the log converts it back and shows -1.
void SonraEngineInternal::SetGroup(const EmitterHandle& handle, uint32_t group) {
    if (group >= uint32_t(SonraGroupCount)) {
        __android_log_print(
            ANDROID_LOG_INFO, SonraLogTag,
            "Emitter group Id cannot be %d (needs %d~%d), set to k_nSonraGroupId_default\n",
            int(group), 0, SonraGroupCount - 1);
        group = SonraDefaultGroup;
    }
    WithEmitter(handle, 0, [group](Emitter& emitter) {
        emitter.SetGroup(int32_t(group));
        return 0;
    });
}

// Drops a null or over-long name before looking for the emitter. A name of exactly
// MusicStateNameMax characters is still accepted.
void SonraEngineInternal::SetInteractiveMusicState(const EmitterHandle& handle, const char* name) {
    if (!name) return;
    if (std::strlen(name) > size_t(MusicStateNameMax)) {
        __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                            "%s : Music state name too long (%d characters, at most %d)\n",
                            "SetInteractiveMusicState", int(std::strlen(name)), MusicStateNameMax);
        return;
    }
    WithEmitter(handle, 0, [name](Emitter& emitter) {
        DataSource* source = emitter.GetDataSource();
        // A source that is not ready is skipped without a log line, so the request is lost and not
        // kept for later.
        if (source && source->IsReady()) emitter.SwitchMusicState(name);
        return 0;
    });
}

// Covers emitters still in the registry for new ones. The result never exceeds capacity, so a full
// array may not hold the whole list.
int32_t SonraEngineInternal::GetAllEmitters(EmitterHandle* out, int32_t capacity) {
    SonraSharedLock lock(emitterLock);
    SonraSharedLock fresh(newEmitterLock);
    int32_t count = 0;
    for (const ObjectRegistry* registry : {&emitters, &newEmitters}) {
        for (const auto& entry : *registry) {
            if (count >= capacity) return count;
            const uint32_t slot = entry.second->GetCacheSlot();
            out[count++] = EmitterHandle(entry.first, &SonraEngineInternalCell(), entry.second,
                                         stamps[slot].load(), slot);
        }
    }
    return count;
}
