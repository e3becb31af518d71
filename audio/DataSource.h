#pragma once
// One loaded sound: its stream, its decoder and the PCM format they give, loaded at once or by
// the source step (streamed, into memory, or decoded), and the ids of the emitters playing it.
// Only the engine's source step destroys a data source.
#include "audio/DecoderInterface.h"
#include "audio/SoundHandle.h"
#include "audio/SoundObject.h"

#include <atomic>
#include <cstdint>
#include <vector>

class StreamInterface;

enum DataSourceState : int32_t {
    DataSourceFailed = -1,
    DataSourceReady = 0,
    DataSourceWaiting = 3,
    DataSourceReleased = 4,
};

enum DataSourceLoadMode : uint16_t {
    LoadStreamed = 0,
    LoadIntoMemory = 1,
    LoadDecoded = 2,
};

// The format a stream gives through a fresh pair of cursors; channels 0 when they cannot be made.
TrackParams ReadTrackParams(StreamInterface* stream, DecoderInterface* decoder);
// The bytes of a whole pass of the format; 0 or below when it has none.
int64_t TrackBytes(const TrackParams& format);

class DataSource : public SoundObject {
public:
    // Takes the stream and the decoder.
    DataSource(int64_t id, int32_t group, const TrackParams& format, StreamInterface* stream,
               DecoderInterface* decoder, int32_t state, uint16_t loadMode);
    ~DataSource() override;

    void AddEmitterId(int64_t emitterId);
    void RemoveEmitterId(int64_t emitterId);
    bool HasEmitters();
    // The last emitter id, or InvalidSoundId when there is none.
    int64_t LastEmitterId();
    size_t EmitterCount();

    // The asynchronous load; does work only while waiting.
    void LoadStep();
    void MarkReleased();
    bool CanDestroy();

    int32_t GetGroupId() const { return group; }
    bool InGroupMask(uint32_t mask) const;
    bool IsReady() const { return state.load() == DataSourceReady; }
    int32_t GetState() const { return state.load(); }
    float GetDuration();
    // Stream, decoder and format: read without the object mutex once the source is ready.
    StreamInterface* GetStream() const { return stream; }
    DecoderInterface* GetDecoder() const { return decoder; }
    const TrackParams& GetFormat() const { return format; }

    void SetUserData(int32_t value) { WriteLocked(userData, value); }
    int32_t GetUserData() { return ReadLocked(userData); }
    // The engine's fields, under its main data-source lock.
    int32_t uid = -1;
    int32_t priorityBank = 0;
    // Guarded by the engine's deferred-list mutex.
    bool queued = false;

    void PrintDebug();

private:
    void LoadIntoMemoryStep();
    void LoadStreamedStep();
    void LoadDecodedStep();
    // Replaces the stream by one over a block it adopts; false (block freed) when it cannot.
    bool AdoptMemory(uint8_t* block, int32_t bytes);

    const int32_t group;
    TrackParams format;
    StreamInterface* stream;
    DecoderInterface* decoder;
    std::vector<int64_t> emitterIds;
    int32_t userData = -1;
    bool released = false;
    // Written last: a reader that sees ready sees the finished source.
    std::atomic<int32_t> state;
    const uint16_t loadMode;
    SonraMutex stateMutex;
};
