#pragma once
// One playing instance of a data source: its own decoder cursor, a voice of the output driver,
// a ring of PCM buffers between the two, and the play state, ramps, loop, group, priority and 3D
// parameters the game sets. The engine's emitter step runs it; changes made by the game take
// effect at the next step. Every field is guarded by the object mutex.
#include "audio/LinearFade.h"
#include "audio/SoundObject.h"

#include <cstdint>
#include <string>
#include <vector>

class DataSource;
class DecoderCursorInterface;
class SonraDriverSource;

// What the emitter works towards, and the driver source's state as last read.
enum EmitterState : int32_t {
    EmitterError = -1,
    EmitterIdle = 0,
    EmitterPlaying = 1,
    EmitterPaused = 2,
    EmitterStopped = 3,
};

// GetStatus words.
enum EmitterStatus : int32_t {
    StatusError = 0,
    StatusPlaying = 1,
    StatusPaused = 2,
    StatusStopped = 4,
    StatusFadingIn = 1 + 16,
    StatusFadingOut = 1 + 32,
};

inline constexpr int32_t Emitter3DParameterCount = 8;
// Parameter 7 is stored and read back, never handed to the driver source.
inline constexpr int32_t Emitter3DStoredOnly = 7;
inline constexpr int32_t MusicStateNameMax = 33;

class Emitter : public SoundObject {
public:
    // The buffer size an emitter uses for this voice and cursor, in whole frames; 0 or below when
    // the format has none.
    static int32_t BufferBytes(SonraDriverSource* driverSource, DecoderCursorInterface* cursor);

    // Without a cursor: prepared by the first step (needs preparation).
    Emitter(int64_t id, int32_t priority, int32_t bank, int32_t bufferSize,
            SonraDriverSource* driverSource, DecoderCursorInterface* cursor, DataSource* source);
    ~Emitter() override;

    void Play(float fade);
    void Stop(float fade);
    void Pause(float fade);
    void Resume(float fade);
    void SetGain(float gain, float fade);
    float GetGain() { return ReadLocked(effectiveGain); }
    void SetPitch(float pitch, float fade);
    float GetPitch() { return ReadLocked(pitch); }
    void SetLoop(bool on) { WriteLocked(loopRequested, on); }
    bool GetLoop() { return ReadLocked(loopApplied); }
    void SetRestart() { WriteLocked(restart, true); }
    // Stored only: finished emitters without references die anyway.
    void SetAutoKillAfterDone(bool on) { WriteLocked(autoKill, on); }
    bool GetAutoKillAfterDone() { return ReadLocked(autoKill); }
    void SetUserData(int32_t value) { WriteLocked(userData, value); }
    int32_t GetUserData() { return ReadLocked(userData); }
    void SetGroup(int32_t value) { WriteLocked(group, value); }
    int32_t GetGroup() { return ReadLocked(group); }
    void SetGroupGain(float value) { WriteLocked(groupGain, value); }
    void SetPriority(int32_t value) { WriteLocked(priority, value); }
    int32_t GetPriority() { return ReadLocked(priority); }
    int32_t GetBank() const { return bank; }
    void SetInBank(bool on) { WriteLocked(inBank, on); }
    bool IsInBank() { return ReadLocked(inBank); }

    void Set3DParameteri(int32_t id, int32_t value);
    void Set3DParameterf(int32_t id, float value);
    void Get3DParameteri(int32_t id, int32_t* value);
    void Get3DParameterf(int32_t id, float* value);
    // kind: 8 position, 9 velocity, 10 direction.
    void Set3DVector(int32_t kind, const float* xyz);
    void Get3DVector(int32_t kind, float* xyz);
    void SetDSPParameter(int32_t id, const char* name);
    // Native music only: hands the state to the cursor and switches the queued audio at the
    // next step. Bounded copy: the engine refuses longer names first.
    void SwitchMusicState(const char* name);

    int32_t GetStatus();
    bool IsPlaying();
    bool IsDone();
    bool IsAlive();
    bool IsReady() { return !ReadLocked(needsPreparation); }
    bool ShouldDestroy();
    float GetPlayCursor();
    void SetPlayCursor(float seconds);

    // The emitter step (engine only).
    void Update(float seconds);
    void PrintDebug();

    // For the engine's teardown of the emitter: the source stays; the rest is handed back.
    DataSource* GetDataSource() const { return source; }
    int32_t GetDecoderType() const { return decoderType; }
    DecoderCursorInterface* TakeCursor();
    SonraDriverSource* TakeDriverSource();
    void FreeBuffers();

private:
    enum Dirty : int32_t { DirtyPosition = 8, DirtyVelocity = 9, DirtyDirection = 10, DirtyCount };

    void Reset3DParameters();
    bool MakeBuffers();
    bool Init();
    void Push3DParameters();
    void ApplyEffect();
    void ApplyRamps(float seconds);
    // Returns false when the step ends (error).
    bool FollowDriverState();
    void Feed();
    void FeedNative();
    void FeedOne();
    void MoveTowardsRequested();
    bool IsDoneLocked() const;
    // Shortens a running fade-out when the new one ends sooner.
    void ShortenFadeOut(float fade);
    // The native cursor's entry for the stored state name.
    void HandMusicStateToCursor();

    bool needsPreparation = false;
    int32_t bytesPerSecond = 0;
    int32_t totalBytes = 0;
    int32_t group = 0;
    int32_t priority;
    const int32_t bank;
    bool inBank = false;
    float effectiveGain = 0.0f;
    float gain = 1.0f;
    float groupGain = 1.0f;
    LinearFade gainRamp;
    LinearFade stateRamp;
    float pitch = 1.0f;
    LinearFade pitchRamp;
    bool loopApplied = false;
    bool loopRequested = false;
    int32_t state = EmitterIdle;
    int32_t requested = EmitterIdle;
    bool restart = false;
    float vectors[3][3] = {};
    int32_t relative = 0;
    float params[Emitter3DParameterCount] = {};
    bool dirty[DirtyCount] = {};
    std::string effectName;
    std::string pendingEffectName;
    bool effectPending = false;
    std::vector<uint8_t*> buffers;
    int32_t nextBuffer = 0;
    int32_t bufferCount = 0;
    int32_t bufferSize;
    SonraDriverSource* driverSource;
    DecoderCursorInterface* cursor;
    DataSource* source;
    bool kill = false;
    bool autoKill = false;
    int32_t userData = -1;
    int32_t decoderType = 0;
    bool musicSwitchPending = false;
    bool idle = true;
    char musicState[MusicStateNameMax + 1] = {};
};
