// The forwarded operations: each finds the internal engine (one assertion line when it is gone)
// and answers the failure value of its kind without it.
#include "audio/SonraEngine.h"

// Stands between the game's calls and the engine object: an operation asks Internal for the
// engine, passing its own name and line for the log, and then hands its arguments on unchanged.
// Without an engine, setters do nothing and queries return a fixed value, in many cases the one
// the engine gives for a dangling handle, so callers need one check for both. The 3D calls at the
// end do more: they pack separate floats into arrays, or split a parameter block into numbered
// parameters.
DataSourceHandle SonraEngine::LoadDataSource(int32_t streamType, const void* streamParams,
                                             int32_t decoderType, const void* decoderParams,
                                             int32_t group) {
    SonraEngineInternal* engine = Internal("LoadDataSource", __LINE__);
    return engine
               ? engine->LoadDataSource(streamType, streamParams, decoderType, decoderParams, group)
               : DataSourceHandle();
}

// An empty handle means that the load failed at once. Any other handle may name a source that is
// still waiting, so poll IsReady before creating emitters from it.
DataSourceHandle SonraEngine::LoadDataSourceAsync(int32_t streamType, const void* streamParams,
                                                  int32_t decoderType, const void* decoderParams,
                                                  int32_t group, uint16_t mode) {
    SonraEngineInternal* engine = Internal("LoadDataSourceAsync", __LINE__);
    return engine ? engine->LoadDataSourceAsync(streamType, streamParams, decoderType,
                                                decoderParams, group, mode)
                  : DataSourceHandle();
}

// The source passed in stays loaded; release it separately if just the decoded copy is wanted.
DataSourceHandle SonraEngine::ConvertToRawSource(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("ConvertToRawSource", __LINE__);
    return engine ? engine->ConvertToRawSource(handle) : DataSourceHandle();
}

// Needs memory for the encoded bytes alone, where ConvertToRawSource needs room for the decoded
// samples.
DataSourceHandle SonraEngine::ConvertToRamBufferSource(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("ConvertToRamBufferSource", __LINE__);
    return engine ? engine->ConvertToRamBufferSource(handle) : DataSourceHandle();
}

// The emitter overload further down logs the same name, so the line number is what tells the two
// apart in the log. The same goes for GetUserData, IsReady, IsValid and ReleaseDatasource.
void SonraEngine::SetUserData(const DataSourceHandle& handle, const int32_t& value) {
    if (SonraEngineInternal* engine = Internal("SetUserData", __LINE__))
        engine->SetUserData(handle, value);
}

// -1 can mean no engine, a dangling handle or a stored -1.
int32_t SonraEngine::GetUserData(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("GetUserData", __LINE__);
    return engine ? engine->GetUserData(handle) : -1;
}

// Takes effect through emitters created afterwards, which read the source's bank when they are
// built.
void SonraEngine::SetPriorityBankId(const DataSourceHandle& handle, int32_t bank) {
    if (SonraEngineInternal* engine = Internal("SetPriorityBankId", __LINE__))
        engine->SetPriorityBankId(handle, bank);
}

void SonraEngine::SetUid(const DataSourceHandle& handle, int32_t uid) {
    if (SonraEngineInternal* engine = Internal("SetUid", __LINE__)) engine->SetUid(handle, uid);
}

int32_t SonraEngine::GetUid(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("GetUid", __LINE__);
    return engine ? engine->GetUid(handle) : -1;
}

// A request made without an engine is dropped and not remembered for a later one.
void SonraEngine::ReleaseDatasource(const DataSourceHandle& handle) {
    if (SonraEngineInternal* engine = Internal("ReleaseDatasource", __LINE__))
        engine->ReleaseDatasource(handle);
}

// This overload takes a mask of groups. A plain integer selects it, so do not pass a source id
// here.
void SonraEngine::ReleaseDatasource(uint32_t groupMask) {
    if (SonraEngineInternal* engine = Internal("ReleaseDatasource", __LINE__))
        engine->ReleaseDatasource(groupMask);
}

// Without an engine the array is left untouched and the count is 0, so reading just the first
// count entries is right in either case.
int32_t SonraEngine::GetEmitterHandles(const DataSourceHandle& handle, EmitterHandle* out,
                                       int32_t capacity) {
    SonraEngineInternal* engine = Internal("GetEmitterHandles", __LINE__);
    return engine ? engine->GetEmitterHandles(handle, out, capacity) : 0;
}

int32_t SonraEngine::GetAllDataSources(DataSourceHandle* out, int32_t capacity) {
    SonraEngineInternal* engine = Internal("GetAllDataSources", __LINE__);
    return engine ? engine->GetAllDataSources(out, capacity) : 0;
}

// Stays false for good once the engine or the source is gone, so a loop waiting for a load should
// also check IsValid.
bool SonraEngine::IsReady(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("IsReady", __LINE__);
    return engine ? engine->IsReady(handle) : false;
}

bool SonraEngine::IsValid(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("IsValid", __LINE__);
    return engine ? engine->IsValid(handle) : false;
}

// 0 seconds is also the answer for a dangling handle, so do not take it as proof of an empty
// sound.
float SonraEngine::GetDuration(const DataSourceHandle& handle) {
    SonraEngineInternal* engine = Internal("GetDuration", __LINE__);
    return engine ? engine->GetDuration(handle) : 0.0f;
}

// An empty handle has several causes: no engine, a source that is not ready, no free voice or a
// cursor that would not open. The log names some of them.
EmitterHandle SonraEngine::CreateEmitter(const DataSourceHandle& source, int32_t priority,
                                         const int32_t* hint) {
    SonraEngineInternal* engine = Internal("CreateEmitter", __LINE__);
    return engine ? engine->CreateEmitter(source, priority, hint) : EmitterHandle();
}

// Returns a handle to an emitter whose cursors are not open yet; IsReady on that handle tells when
// it is prepared.
EmitterHandle SonraEngine::CreateEmitterAsync(const DataSourceHandle& source, int32_t priority,
                                              const int32_t* hint) {
    SonraEngineInternal* engine = Internal("CreateEmitterAsync", __LINE__);
    return engine ? engine->CreateEmitterAsync(source, priority, hint) : EmitterHandle();
}

void SonraEngine::SetUserData(const EmitterHandle& handle, const int32_t& value) {
    if (SonraEngineInternal* engine = Internal("SetUserData", __LINE__))
        engine->SetUserData(handle, value);
}

int32_t SonraEngine::GetUserData(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetUserData", __LINE__);
    return engine ? engine->GetUserData(handle) : -1;
}

// Without an engine the call is logged by Internal and otherwise ignored.
void SonraEngine::KillEmitter(const EmitterHandle& handle) {
    if (SonraEngineInternal* engine = Internal("KillEmitter", __LINE__))
        engine->KillEmitter(handle);
}

// The handle returned holds the source's id without a pointer, so it can turn out dangling on
// first use if the source was released meanwhile.
DataSourceHandle SonraEngine::GetData(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetData", __LINE__);
    return engine ? engine->GetData(handle) : DataSourceHandle();
}

void SonraEngine::SetAutoKillAfterDone(const EmitterHandle& handle, bool on) {
    if (SonraEngineInternal* engine = Internal("SetAutoKillAfterDone", __LINE__))
        engine->SetAutoKillAfterDone(handle, on);
}

void SonraEngine::SetGain(const EmitterHandle& handle, float gain, float fade) {
    if (SonraEngineInternal* engine = Internal("SetGain", __LINE__))
        engine->SetGain(handle, gain, fade);
}

// 0 may mean silence, a missing emitter or no engine; do not store it as a gain to restore later
// without checking IsValid.
float SonraEngine::GetGain(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetGain", __LINE__);
    return engine ? engine->GetGain(handle) : 0.0f;
}

// Changes the flag of an emitter without restarting it, unlike Play, which sets the flag as part
// of starting.
void SonraEngine::SetLoop(const EmitterHandle& handle, bool on) {
    if (SonraEngineInternal* engine = Internal("SetLoop", __LINE__)) engine->SetLoop(handle, on);
}

void SonraEngine::SetPitch(const EmitterHandle& handle, float pitch, float fade) {
    if (SonraEngineInternal* engine = Internal("SetPitch", __LINE__))
        engine->SetPitch(handle, pitch, fade);
}

// 0 serves as the failure answer here too, so check the handle before calculating with it, above
// all before dividing.
float SonraEngine::GetPitch(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetPitch", __LINE__);
    return engine ? engine->GetPitch(handle) : 0.0f;
}

void SonraEngine::SetPriority(const EmitterHandle& handle, int32_t priority) {
    if (SonraEngineInternal* engine = Internal("SetPriority", __LINE__))
        engine->SetPriority(handle, priority);
}

// No engine and a dangling handle share one named answer, so a single comparison with
// DanglingPriority covers both.
int32_t SonraEngine::GetPriority(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetPriority", __LINE__);
    return engine ? engine->GetPriority(handle) : DanglingPriority;
}

// Returns nothing, although the priority bank can refuse the emitter and stop it instead; ask
// IsPlaying to learn the outcome.
void SonraEngine::Play(const EmitterHandle& handle, bool loop, float fade) {
    if (SonraEngineInternal* engine = Internal("Play", __LINE__)) engine->Play(handle, loop, fade);
}

// The emitter leaves its priority bank as soon as this is called, whatever the fade. Pause keeps
// its place in the bank.
void SonraEngine::Stop(const EmitterHandle& handle, float fade) {
    if (SonraEngineInternal* engine = Internal("Stop", __LINE__)) engine->Stop(handle, fade);
}

void SonraEngine::Pause(const EmitterHandle& handle, float fade) {
    if (SonraEngineInternal* engine = Internal("Pause", __LINE__)) engine->Pause(handle, fade);
}

// Does not go through the priority banks, so unlike Play it cannot be refused by one.
void SonraEngine::Resume(const EmitterHandle& handle, float fade) {
    if (SonraEngineInternal* engine = Internal("Resume", __LINE__)) engine->Resume(handle, fade);
}

// A number outside the valid range is not an error: the engine logs it and uses the default group.
void SonraEngine::SetGroup(const EmitterHandle& handle, uint32_t group) {
    if (SonraEngineInternal* engine = Internal("SetGroup", __LINE__))
        engine->SetGroup(handle, group);
}

// Without an engine the answer is 0, a number that is also a valid group.
int32_t SonraEngine::GetGroup(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetGroup", __LINE__);
    return engine ? engine->GetGroup(handle) : 0;
}

float SonraEngine::GetPlayCursor(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetPlayCursor", __LINE__);
    return engine ? engine->GetPlayCursor(handle) : 0.0f;
}

// Seconds, the same unit that GetPlayCursor answers in. The request is lost when the emitter is
// already gone.
void SonraEngine::SetPlayCursor(const EmitterHandle& handle, float seconds) {
    if (SonraEngineInternal* engine = Internal("SetPlayCursor", __LINE__))
        engine->SetPlayCursor(handle, seconds);
}

bool SonraEngine::IsReady(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("IsReady", __LINE__);
    return engine ? engine->IsReady(handle) : false;
}

// The one query that separates a missing emitter from an emitter whose real answer happens to
// equal the fallback value.
bool SonraEngine::IsValid(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("IsValid", __LINE__);
    return engine ? engine->IsValid(handle) : false;
}

bool SonraEngine::IsAlive(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("IsAlive", __LINE__);
    return engine ? engine->IsAlive(handle) : false;
}

bool SonraEngine::IsPlaying(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("IsPlaying", __LINE__);
    return engine ? engine->IsPlaying(handle) : false;
}

// True without an engine, so code that waits for a sound to end is not held up after the engine
// has been destroyed.
bool SonraEngine::IsDone(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("IsDone", __LINE__);
    return engine ? engine->IsDone(handle) : true;
}

// Without an engine the answer is a plain 0; with one, a dangling handle answers StatusError.
int32_t SonraEngine::GetStatus(const EmitterHandle& handle) {
    SonraEngineInternal* engine = Internal("GetStatus", __LINE__);
    return engine ? engine->GetStatus(handle) : 0;
}

// Each matching emitter keeps its own loop flag, since no loop argument is passed here.
void SonraEngine::PlayAllEmitters(uint32_t mask, float fade) {
    if (SonraEngineInternal* engine = Internal("PlayAllEmitters", __LINE__))
        engine->PlayAllEmitters(mask, fade);
}

void SonraEngine::StopAllEmitters(uint32_t mask, float fade) {
    if (SonraEngineInternal* engine = Internal("StopAllEmitters", __LINE__))
        engine->StopAllEmitters(mask, fade);
}

// Works on the emitters directly, so paused ones keep their places in the priority banks, while
// StopAllEmitters gives those places up.
void SonraEngine::PauseAllEmitters(uint32_t mask, float fade) {
    if (SonraEngineInternal* engine = Internal("PauseAllEmitters", __LINE__))
        engine->PauseAllEmitters(mask, fade);
}

void SonraEngine::ResumeAllEmitters(uint32_t mask, float fade) {
    if (SonraEngineInternal* engine = Internal("ResumeAllEmitters", __LINE__))
        engine->ResumeAllEmitters(mask, fade);
}

void SonraEngine::SetMasterGain(float gain, float fade) {
    if (SonraEngineInternal* engine = Internal("SetMasterGain", __LINE__))
        engine->SetMasterGain(gain, fade);
}

// 0 when there is no engine, which reads the same as a fully muted engine.
float SonraEngine::GetMasterGain() {
    SonraEngineInternal* engine = Internal("GetMasterGain", __LINE__);
    return engine ? engine->GetMasterGain() : 0.0f;
}

// Takes a mask and can reach several groups in one call; GetGroupGain below takes a single group
// number instead, so the two arguments are not interchangeable.
void SonraEngine::SetGroupGain(uint32_t mask, float gain, float fade) {
    if (SonraEngineInternal* engine = Internal("SetGroupGain", __LINE__))
        engine->SetGroupGain(mask, gain, fade);
}

float SonraEngine::GetGroupGain(uint32_t group) {
    SonraEngineInternal* engine = Internal("GetGroupGain", __LINE__);
    return engine ? engine->GetGroupGain(group) : 0.0f;
}

// Id 0 is the integer parameter of an emitter, as Set3DEmitterParameters uses it; ids 1 to 7 go
// through the float form.
void SonraEngine::Set3DEmitterParameteri(const EmitterHandle& handle, int32_t id, int32_t value) {
    if (SonraEngineInternal* engine = Internal("Set3DEmitterParameteri", __LINE__))
        engine->Set3DEmitterParameteri(handle, id, value);
}

// Leaves the caller's variable alone when the engine or the emitter is missing, so give it a
// meaningful value before the call.
void SonraEngine::Get3DEmitterParameteri(const EmitterHandle& handle, int32_t id, int32_t* value) {
    if (SonraEngineInternal* engine = Internal("Get3DEmitterParameteri", __LINE__))
        engine->Get3DEmitterParameteri(handle, id, value);
}

void SonraEngine::Set3DEmitterParameterf(const EmitterHandle& handle, int32_t id, float value) {
    if (SonraEngineInternal* engine = Internal("Set3DEmitterParameterf", __LINE__))
        engine->Set3DEmitterParameterf(handle, id, value);
}

// The same rule as for the integer form: nothing is written on failure, and no result reports it.
void SonraEngine::Get3DEmitterParameterf(const EmitterHandle& handle, int32_t id, float* value) {
    if (SonraEngineInternal* engine = Internal("Get3DEmitterParameterf", __LINE__))
        engine->Get3DEmitterParameterf(handle, id, value);
}

void SonraEngine::Set3DListenerPosition(float x, float y, float z) {
    if (SonraEngineInternal* engine = Internal("Set3DListenerPosition", __LINE__))
        engine->Set3DListenerPosition(x, y, z);
}

void SonraEngine::Set3DListenerVelocity(float x, float y, float z) {
    if (SonraEngineInternal* engine = Internal("Set3DListenerVelocity", __LINE__))
        engine->Set3DListenerVelocity(x, y, z);
}

// Ids 0 and 1 are the float parameters (Doppler factor and speed of sound), as
// Set3DGeneralParameter passes them.
void SonraEngine::Set3DGeneralParameterf(int32_t id, float value) {
    if (SonraEngineInternal* engine = Internal("Set3DGeneralParameterf", __LINE__))
        engine->Set3DGeneralParameterf(id, value);
}

// Without an engine the variable keeps what the caller put there.
void SonraEngine::Get3DGeneralParameterf(int32_t id, float* value) {
    if (SonraEngineInternal* engine = Internal("Get3DGeneralParameterf", __LINE__))
        engine->Get3DGeneralParameterf(id, value);
}

// Ids 2 and 3 are the integer ones: the distance model and the driver's setting. The numbering
// runs on from the float ids.
void SonraEngine::Set3DGeneralParameteri(int32_t id, int32_t value) {
    if (SonraEngineInternal* engine = Internal("Set3DGeneralParameteri", __LINE__))
        engine->Set3DGeneralParameteri(id, value);
}

void SonraEngine::Get3DGeneralParameteri(int32_t id, int32_t* value) {
    if (SonraEngineInternal* engine = Internal("Get3DGeneralParameteri", __LINE__))
        engine->Get3DGeneralParameteri(id, value);
}

void SonraEngine::SetDSPEmitterParameter(const EmitterHandle& handle, int32_t id,
                                         const char* text) {
    if (SonraEngineInternal* engine = Internal("SetDSPEmitterParameter", __LINE__))
        engine->SetDSPEmitterParameter(handle, id, text);
}

// A null name, a name that is too long or a source that is not ready makes the engine ignore the
// request, and the caller gets no sign of it.
void SonraEngine::SetInteractiveMusicState(const EmitterHandle& handle, const char* state) {
    if (SonraEngineInternal* engine = Internal("SetInteractiveMusicState", __LINE__))
        engine->SetInteractiveMusicState(handle, state);
}

// Without an engine the answer is -1, while SetOutputMode below answers 0, so the two failure
// values must not be mixed up.
int32_t SonraEngine::GetOutputMode() {
    SonraEngineInternal* engine = Internal("GetOutputMode", __LINE__);
    return engine ? engine->GetOutputMode() : -1;
}

int32_t SonraEngine::SetOutputMode(int32_t mode) {
    SonraEngineInternal* engine = Internal("SetOutputMode", __LINE__);
    return engine ? engine->SetOutputMode(mode) : 0;
}

void SonraEngine::PrintDebug() {
    if (SonraEngineInternal* engine = Internal("PrintDebug", __LINE__)) engine->PrintDebug();
}

// The structure is not cleared when there is no engine; a caller that reads it regardless should
// initialise it first.
void SonraEngine::GetDebugInfo(SonraDebugInfo* info) {
    if (SonraEngineInternal* engine = Internal("GetDebugInfo", __LINE__))
        engine->GetDebugInfo(info);
}

// Reads the engine's cell directly instead of going through Internal, so asking without an engine
// gives 0 and writes no assertion line.
int32_t SonraEngine::GetAllEmitters(EmitterHandle* out, int32_t capacity) {
    SonraEngineInternal* engine = SonraEngineInternalCell().load();
    return engine ? engine->GetAllEmitters(out, capacity) : 0;
}

// Shared by the three vector getters. They pass their own name and line, so the log points at the
// getter that was called and not at this helper.
void SonraEngine::EmitterVector(const char* operation, int line, const EmitterHandle& handle,
                                int32_t kind, float* x, float* y, float* z) {
    SonraEngineInternal* engine = Internal(operation, line);
    if (!engine) return;
    // Starts from the caller's present values: if the emitter is gone the engine writes nothing,
    // and the copy back below restores the same three numbers. The out-pointers must therefore be
    // non-null and point at initialised floats.
    float xyz[3] = {*x, *y, *z};
    engine->Get3DEmitterVector(handle, kind, xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
}

// Kind 8 is the position, and Get3DEmitterPosition has to use the same number.
void SonraEngine::Set3DEmitterPosition(const EmitterHandle& handle, float x, float y, float z) {
    if (SonraEngineInternal* engine = Internal("Set3DEmitterPosition", __LINE__))
        engine->Set3DEmitterVector(handle, 8, x, y, z);
}

void SonraEngine::Get3DEmitterPosition(const EmitterHandle& handle, float* x, float* y, float* z) {
    EmitterVector("Get3DEmitterPosition", __LINE__, handle, 8, x, y, z);
}

// Velocity is kind 9, again shared with its getter.
void SonraEngine::Set3DEmitterVelocity(const EmitterHandle& handle, float x, float y, float z) {
    if (SonraEngineInternal* engine = Internal("Set3DEmitterVelocity", __LINE__))
        engine->Set3DEmitterVector(handle, 9, x, y, z);
}

void SonraEngine::Get3DEmitterVelocity(const EmitterHandle& handle, float* x, float* y, float* z) {
    EmitterVector("Get3DEmitterVelocity", __LINE__, handle, 9, x, y, z);
}

// Direction is kind 10. The vector kinds 8 to 10 follow on from the single parameters, ids 0 to 7.
void SonraEngine::Set3DEmitterDirection(const EmitterHandle& handle, float x, float y, float z) {
    if (SonraEngineInternal* engine = Internal("Set3DEmitterDirection", __LINE__))
        engine->Set3DEmitterVector(handle, 10, x, y, z);
}

void SonraEngine::Get3DEmitterDirection(const EmitterHandle& handle, float* x, float* y, float* z) {
    EmitterVector("Get3DEmitterDirection", __LINE__, handle, 10, x, y, z);
}

void SonraEngine::Set3DListenerOrientation(float forwardX, float forwardY, float forwardZ,
                                           float upX, float upY, float upZ) {
    // The engine takes one array with the forward vector in elements 0 to 2 and the up vector in 3
    // to 5. Get3DListenerOrientation unpacks the same layout.
    const float forwardAndUp[6] = {forwardX, forwardY, forwardZ, upX, upY, upZ};
    if (SonraEngineInternal* engine = Internal("Set3DListenerOrientation", __LINE__))
        engine->Set3DListenerOrientation(forwardAndUp);
}

void SonraEngine::Get3DListenerPosition(float* x, float* y, float* z) {
    SonraEngineInternal* engine = Internal("Get3DListenerPosition", __LINE__);
    if (!engine) return;
    // Filled from the caller's values, as in EmitterVector, so elements the engine does not write
    // come back unchanged.
    float xyz[3] = {*x, *y, *z};
    engine->Get3DListenerPosition(xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
}

// Sends eight separate calls, and each looks the emitter up again. If the emitter is destroyed
// part way through, the remaining calls do nothing; the block is not applied as one step.
void SonraEngine::Set3DEmitterParameters(const EmitterHandle& handle,
                                         const Emitter3DParameters& block) {
    SonraEngineInternal* engine = Internal("Set3DEmitterParameters", __LINE__);
    if (!engine) return;
    engine->Set3DEmitterParameteri(handle, 0, block.relative);
    // Ids start at 1 but the array at 0: id 1 is values[0] and id 7 is values[6]. Id 0 is the
    // integer sent above.
    for (int32_t id = 1; id <= 7; ++id)
        engine->Set3DEmitterParameterf(handle, id, block.values[id - 1]);
}

// The block keeps its contents if the emitter is missing, so a default-made block comes back with
// zeros.
void SonraEngine::Get3DEmitterParameters(const EmitterHandle& handle, Emitter3DParameters* block) {
    SonraEngineInternal* engine = Internal("Get3DEmitterParameters", __LINE__);
    if (!engine) return;
    engine->Get3DEmitterParameteri(handle, 0, &block->relative);
    // Uses the same shift by one as the setter, so a block that is read and written back puts each
    // value under its own id.
    for (int32_t id = 1; id <= 7; ++id)
        engine->Get3DEmitterParameterf(handle, id, &block->values[id - 1]);
}

// Sends the four settings one after another, so they do not change together. A default-made block
// sets a Doppler factor of 1, a speed of sound of 343.3, distance model 2 and setting 0.
void SonraEngine::Set3DGeneralParameter(const General3DParameters& block) {
    SonraEngineInternal* engine = Internal("Set3DGeneralParameter", __LINE__);
    if (!engine) return;
    engine->Set3DGeneralParameterf(0, block.doppler);
    engine->Set3DGeneralParameterf(1, block.speedOfSound);
    // From here on the values are integers and go through the integer form; the ids continue at 2.
    engine->Set3DGeneralParameteri(2, block.distanceModel);
    engine->Set3DGeneralParameteri(3, block.setting);
}

void SonraEngine::SetStaticBusRouting(int32_t routing) {
    if (SonraEngineInternal* engine = Internal("SetStaticBusRouting", __LINE__))
        engine->SetStaticBusRouting(routing);
}

void SonraEngine::SetDynamicBusRouting(int32_t routing) {
    if (SonraEngineInternal* engine = Internal("SetDynamicBusRouting", __LINE__))
        engine->SetDynamicBusRouting(routing);
}

// The arguments are unnamed because they have no effect. Looking for the engine still logs the
// line about a missing one.
void SonraEngine::SetRoutingVolume(int32_t, int32_t, int32_t, float, float, float) {
    Internal("SetRoutingVolume", __LINE__);
}

void SonraEngine::SetSFXPresetActive(int32_t first, int32_t second, int32_t third) {
    if (SonraEngineInternal* engine = Internal("SetSFXPresetActive", __LINE__))
        engine->SetSFXPresetActive(first, second, third);
}

// Without an engine the method returns before the copy, so the three out-values stay as they were.
void SonraEngine::Get3DListenerVelocity(float* x, float* y, float* z) {
    SonraEngineInternal* engine = Internal("Get3DListenerVelocity", __LINE__);
    if (!engine) return;
    float xyz[3];
    engine->Get3DListenerVelocity(xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
}

void SonraEngine::Get3DListenerOrientation(float* forwardX, float* forwardY, float* forwardZ,
                                           float* upX, float* upY, float* upZ) {
    SonraEngineInternal* engine = Internal("Get3DListenerOrientation", __LINE__);
    if (!engine) return;
    float values[6];
    engine->Get3DListenerOrientation(values);
    // Lists the targets in the array's own order, so values[0] goes to forwardX and values[3] to
    // upX. All six pointers must be non-null.
    float* out[6] = {forwardX, forwardY, forwardZ, upX, upY, upZ};
    for (int i = 0; i < 6; ++i) *out[i] = values[i];
}

// Reads the four values with one engine call, where the setter needs four. Without an engine the
// block keeps its contents, so a default-made block comes back with its defaults.
void SonraEngine::Get3DGeneralParameter(General3DParameters* block) {
    if (SonraEngineInternal* engine = Internal("Get3DGeneralParameter", __LINE__))
        engine->Get3DGeneralParameters(&block->doppler, &block->speedOfSound, &block->distanceModel,
                                       &block->setting);
}
