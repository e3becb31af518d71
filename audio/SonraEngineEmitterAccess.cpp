// The engine's per-emitter setters and queries: each finds the emitter under the main emitter
// lock held shared and answers the documented value for a dangling handle.
#include "audio/SonraEngineInternalImpl.h"

// Carries single-emitter calls from a handle to the emitter itself through WithEmitter, which
// takes the handle, the answer for a dangling one, and the action to run. Setters have no result
// to give, so their lambdas return a dummy 0 that is thrown away, and a setter on a dangling
// handle does nothing. Play, Stop and SetGroup are not among these calls, because they also deal
// with priority banks or check their argument.
void SonraEngineInternal::Pause(const EmitterHandle& handle, float fade) {
    WithEmitter(handle, 0, [fade](Emitter& emitter) {
        emitter.Pause(fade);
        return 0;
    });
}

void SonraEngineInternal::Resume(const EmitterHandle& handle, float fade) {
    WithEmitter(handle, 0, [fade](Emitter& emitter) {
        emitter.Resume(fade);
        return 0;
    });
}

void SonraEngineInternal::SetAutoKillAfterDone(const EmitterHandle& handle, bool on) {
    WithEmitter(handle, 0, [on](Emitter& emitter) {
        emitter.SetAutoKillAfterDone(on);
        return 0;
    });
}

// The value is copied into the lambda, so the caller's variable is not referred to later.
void SonraEngineInternal::SetUserData(const EmitterHandle& handle, const int32_t& value) {
    WithEmitter(handle, 0, [value](Emitter& emitter) {
        emitter.SetUserData(value);
        return 0;
    });
}

// The -1 for a dangling handle cannot be told from a stored -1; ask IsValid when that matters.
int32_t SonraEngineInternal::GetUserData(const EmitterHandle& handle) {
    return WithEmitter(handle, -1, [](Emitter& emitter) { return emitter.GetUserData(); });
}

void SonraEngineInternal::SetGain(const EmitterHandle& handle, float gain, float fade) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.SetGain(gain, fade);
        return 0;
    });
}

// Answers 0 for a dangling handle, the same as for a silent emitter.
float SonraEngineInternal::GetGain(const EmitterHandle& handle) {
    return WithEmitter(handle, 0.0f, [](Emitter& emitter) { return emitter.GetGain(); });
}

void SonraEngineInternal::SetPitch(const EmitterHandle& handle, float pitch, float fade) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.SetPitch(pitch, fade);
        return 0;
    });
}

float SonraEngineInternal::GetPitch(const EmitterHandle& handle) {
    return WithEmitter(handle, 0.0f, [](Emitter& emitter) { return emitter.GetPitch(); });
}

// PlayEmitter also sets the loop flag from its own argument, so a later Play overrides what is set
// here, while PlayAllEmitters keeps it.
void SonraEngineInternal::SetLoop(const EmitterHandle& handle, bool on) {
    WithEmitter(handle, 0, [on](Emitter& emitter) {
        emitter.SetLoop(on);
        return 0;
    });
}

// Changes the emitter's own priority and does not touch the banks: the emitter is not removed and
// added again here as PlayEmitter does.
void SonraEngineInternal::SetPriority(const EmitterHandle& handle, int32_t priority) {
    WithEmitter(handle, 0, [priority](Emitter& emitter) {
        emitter.SetPriority(priority);
        return 0;
    });
}

// A dangling handle has a named priority of its own, so callers should compare with
// DanglingPriority rather than with a number.
int32_t SonraEngineInternal::GetPriority(const EmitterHandle& handle) {
    return WithEmitter(handle, DanglingPriority,
                       [](Emitter& emitter) { return emitter.GetPriority(); });
}

// 0 is also a group that an emitter can really be in, so this answer alone does not show that the
// emitter is gone.
int32_t SonraEngineInternal::GetGroup(const EmitterHandle& handle) {
    return WithEmitter(handle, 0, [](Emitter& emitter) { return emitter.GetGroup(); });
}

float SonraEngineInternal::GetPlayCursor(const EmitterHandle& handle) {
    return WithEmitter(handle, 0.0f, [](Emitter& emitter) { return emitter.GetPlayCursor(); });
}

void SonraEngineInternal::SetPlayCursor(const EmitterHandle& handle, float seconds) {
    WithEmitter(handle, 0, [seconds](Emitter& emitter) {
        emitter.SetPlayCursor(seconds);
        return 0;
    });
}

// An emitter from CreateEmitterAsync starts without a decoder cursor, so a valid handle does not
// mean a ready emitter.
bool SonraEngineInternal::IsReady(const EmitterHandle& handle) {
    return WithEmitter(handle, false, [](Emitter& emitter) { return emitter.IsReady(); });
}

// Finding the emitter is the whole test; its state is not looked at.
bool SonraEngineInternal::IsValid(const EmitterHandle& handle) {
    return WithEmitter(handle, false, [](Emitter&) { return true; });
}

bool SonraEngineInternal::IsAlive(const EmitterHandle& handle) {
    return WithEmitter(handle, false, [](Emitter& emitter) { return emitter.IsAlive(); });
}

bool SonraEngineInternal::IsPlaying(const EmitterHandle& handle) {
    return WithEmitter(handle, false, [](Emitter& emitter) { return emitter.IsPlaying(); });
}

// Unlike the other state queries this answers true for a dangling handle, so a loop that waits for
// the end of a sound also finishes when the emitter has been destroyed meanwhile.
bool SonraEngineInternal::IsDone(const EmitterHandle& handle) {
    return WithEmitter(handle, true, [](Emitter& emitter) { return emitter.IsDone(); });
}

// The cast gives the fallback the same type as the method's int32_t result.
int32_t SonraEngineInternal::GetStatus(const EmitterHandle& handle) {
    return WithEmitter(handle, int32_t(StatusError),
                       [](Emitter& emitter) { return emitter.GetStatus(); });
}

void SonraEngineInternal::Set3DEmitterParameteri(const EmitterHandle& handle, int32_t id,
                                                 int32_t value) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.Set3DParameteri(id, value);
        return 0;
    });
}

void SonraEngineInternal::Set3DEmitterParameterf(const EmitterHandle& handle, int32_t id,
                                                 float value) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.Set3DParameterf(id, value);
        return 0;
    });
}

// The lambda copies the pointer and not the number, so the emitter writes straight into the
// caller's variable. With a dangling handle nothing is written: initialise the variable first.
void SonraEngineInternal::Get3DEmitterParameteri(const EmitterHandle& handle, int32_t id,
                                                 int32_t* value) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.Get3DParameteri(id, value);
        return 0;
    });
}

void SonraEngineInternal::Get3DEmitterParameterf(const EmitterHandle& handle, int32_t id,
                                                 float* value) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.Get3DParameterf(id, value);
        return 0;
    });
}

// The array lives on this stack frame and is captured by reference, which works because the lambda
// has run by the time WithEmitter returns.
void SonraEngineInternal::Set3DEmitterVector(const EmitterHandle& handle, int32_t kind, float x,
                                             float y, float z) {
    const float xyz[3] = {x, y, z};
    WithEmitter(handle, 0, [&](Emitter& emitter) {
        emitter.Set3DVector(kind, xyz);
        return 0;
    });
}

// xyz must have room for three floats. It keeps its contents when the emitter is gone, which
// SonraEngine::EmitterVector relies on.
void SonraEngineInternal::Get3DEmitterVector(const EmitterHandle& handle, int32_t kind,
                                             float* xyz) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.Get3DVector(kind, xyz);
        return 0;
    });
}

void SonraEngineInternal::SetDSPEmitterParameter(const EmitterHandle& handle, int32_t id,
                                                 const char* name) {
    WithEmitter(handle, 0, [=](Emitter& emitter) {
        emitter.SetDSPParameter(id, name);
        return 0;
    });
}
