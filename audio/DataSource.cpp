/*
 * Holds a sound's stream and decoder and turns a waiting source into a ready or failed one.
 * LoadStep picks one of three loads: read only the format, copy the encoded bytes into memory, or
 * decode everything to PCM. The last two swap the stream through AdoptMemory, and the decoded load
 * swaps the decoder as well. The object mutex is held for a whole load and also guards the emitter
 * ids, which CanDestroy weighs together with references, release and failure.
 */
#include "audio/DataSource.h"

#include "audio/DecoderRaw.h"
#include "audio/SonraLog.h"
#include "audio/SonraMemory.h"
#include "audio/StreamMemoryBuffer.h"

#include <algorithm>

namespace {
constexpr int BitsPerByte = 8;
// One group per bit of the 32-bit mask.
constexpr int32_t GroupCount = 32;

const char* const RuleLine =
    "###############################################################################";

void LogLine(const char* text) {
    SonraLogLine(ANDROID_LOG_ERROR, text);
}
} // namespace

TrackParams ReadTrackParams(StreamInterface* stream, DecoderInterface* decoder) {
    TrackParams format;
    if (!stream || !decoder) return format;
    StreamCursorInterface* streamCursor = stream->CreateCursor();
    if (!streamCursor) return format;
    // The decoder's cursor sits on the stream's cursor, so it is destroyed first, once the format
    // has been copied out.
    if (DecoderCursorInterface* cursor = decoder->CreateCursor(streamCursor)) {
        format = cursor->GetTrackParams();
        decoder->DestroyCursor(cursor);
    }
    stream->DestroyCursor(streamCursor);
    return format;
}

int64_t TrackBytes(const TrackParams& format) {
    // Widened before multiplying: 2 channels * 600000000 frames * 2 bytes is 2.4 billion, too much
    // for 32 bits.
    return int64_t(format.channels) * format.sampleCount * (format.bitsPerSample / BitsPerByte);
}

DataSource::DataSource(int64_t id, int32_t group, const TrackParams& format,
                       StreamInterface* stream, DecoderInterface* decoder, int32_t state,
                       uint16_t loadMode)
    : SoundObject(id), group(group), format(format), stream(stream), decoder(decoder), state(state),
      loadMode(loadMode) {}

// Both are owned, including any replacements made by a load.
DataSource::~DataSource() {
    delete decoder;
    delete stream;
}

void DataSource::AddEmitterId(int64_t emitterId) {
    SonraMutexLock lock(mutex);
    // Duplicates are kept: an id added twice has to be removed twice.
    emitterIds.push_back(emitterId);
}

void DataSource::RemoveEmitterId(int64_t emitterId) {
    SonraMutexLock lock(mutex);
    const auto found = std::find(emitterIds.begin(), emitterIds.end(), emitterId);
    // Drops only the first match; an unknown id is ignored.
    if (found != emitterIds.end()) emitterIds.erase(found);
}

bool DataSource::HasEmitters() {
    SonraMutexLock lock(mutex);
    return !emitterIds.empty();
}

int64_t DataSource::LastEmitterId() {
    SonraMutexLock lock(mutex);
    return emitterIds.empty() ? InvalidSoundId : emitterIds.back();
}

size_t DataSource::EmitterCount() {
    SonraMutexLock lock(mutex);
    return emitterIds.size();
}

// Waits for a load under way, which holds the object mutex. The two locks are taken in turn, not
// nested. The flag is what CanDestroy goes by, while the state makes IsReady false.
void DataSource::MarkReleased() {
    {
        SonraMutexLock lock(mutex);
        released = true;
    }
    SonraMutexLock lock(stateMutex);
    state = DataSourceReleased;
}

bool DataSource::CanDestroy() {
    SonraMutexLock lock(mutex);
    // An idle source needs both no emitters and no references; a released or failed one may go
    // even with emitters still listed.
    return (emitterIds.empty() && RefCountLocked() == 0) || released || state == DataSourceFailed;
}

bool DataSource::InGroupMask(uint32_t mask) const {
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined. Group 3 matches a mask with bit 8 set in value.
    return group >= 0 && group < GroupCount && (mask & (1u << group)) != 0;
}

float DataSource::GetDuration() {
    SonraMutexLock lock(mutex);
    if (!IsReady() || format.sampleRate <= 0) return 0.0f;
    // 66150 frames at 44100 Hz give 1.5 seconds.
    return float(uint32_t(format.sampleCount)) / float(format.sampleRate);
}

void DataSource::LoadStep() {
    // A quick exit for finished sources without the mutex; the check under the lock is the one
    // that decides, so two callers cannot load the same source twice.
    if (state == DataSourceReady) return;
    SonraMutexLock lock(mutex);
    if (state != DataSourceWaiting) return;
    switch (loadMode) {
    case LoadIntoMemory:
        LoadIntoMemoryStep();
        break;
    case LoadStreamed:
        LoadStreamedStep();
        break;
    case LoadDecoded:
        LoadDecodedStep();
        break;
    default:
        // An unknown mode loads nothing and keeps the format given to the constructor.
        state = DataSourceReady;
        break;
    }
}

// Takes the block over in either case, so callers must not free it after a failure. The old stream
// is deleted only once its replacement exists, which leaves the source intact on failure.
bool DataSource::AdoptMemory(uint8_t* block, int32_t bytes) {
    StreamMemoryBufferParams params{block, bytes, false, true};
    StreamInterface* memory = CreateStreamMemoryBuffer(&params);
    if (!memory) {
        SonraFree(block);
        return false;
    }
    delete stream;
    stream = memory;
    return true;
}

void DataSource::LoadIntoMemoryStep() {
    // A missing stream or decoder counts as size 0 and fails like an empty stream.
    const int32_t size = stream && decoder ? stream->GetSize() : 0;
    if (size <= 0) {
        state = DataSourceFailed;
        return;
    }
    auto* block = static_cast<uint8_t*>(SonraAlloc(size_t(size)));
    StreamCursorInterface* cursor = block ? stream->CreateCursor() : nullptr;
    if (!cursor) {
        SonraFree(block);
        state = DataSourceFailed;
        return;
    }
    const int32_t read = cursor->Read(block, size);
    stream->DestroyCursor(cursor);
    // A short read fails the whole load; partial data is not kept.
    if (read != size) {
        SonraFree(block);
        state = DataSourceFailed;
        return;
    }
    if (!AdoptMemory(block, size)) {
        state = DataSourceFailed;
        return;
    }
    // The bytes are still encoded, so the same decoder now reads them from memory, and the format
    // is taken again through the new stream.
    format = ReadTrackParams(stream, decoder);
    state = format.channels >= 1 ? DataSourceReady : DataSourceFailed;
}

// Reads just the format; the stream and decoder stay as they were given.
void DataSource::LoadStreamedStep() {
    format = ReadTrackParams(stream, decoder);
    if (format.channels < 1) {
        SonraLogLine(ANDROID_LOG_WARN, "Unable to load data source");
        state = DataSourceFailed;
        return;
    }
    state = DataSourceReady;
}

void DataSource::LoadDecodedStep() {
    // Null runs down the chain: without a stream cursor there is no decoder cursor, the size stays
    // unusable and the load ends as failed.
    StreamCursorInterface* streamCursor = stream && decoder ? stream->CreateCursor() : nullptr;
    DecoderCursorInterface* cursor = streamCursor ? decoder->CreateCursor(streamCursor) : nullptr;
    TrackParams decoded = cursor ? cursor->GetTrackParams() : TrackParams{};
    const int64_t size = TrackBytes(decoded);
    uint8_t* block = nullptr;
    int32_t got = 0;
    // Decode takes a 32-bit size, so a larger track is refused rather than cut.
    if (cursor && size >= 1 && size <= INT32_MAX) {
        block = static_cast<uint8_t*>(SonraAlloc(size_t(size)));
        if (block) got = cursor->Decode(block, int32_t(size));
    }
    // Both cursors must go before AdoptMemory deletes the stream they came from.
    if (cursor) decoder->DestroyCursor(cursor);
    if (streamCursor) stream->DestroyCursor(streamCursor);
    const int32_t frameBytes = decoded.channels * (decoded.bitsPerSample / BitsPerByte);
    // Only what was decoded plays: the count is cut to the whole frames that came.
    const int32_t frames = frameBytes > 0 ? got / frameBytes : 0;
    // With 4-byte frames, 4098 decoded bytes make 1024 frames; 4096 bytes are adopted and the last
    // 2 are left out. Fewer bytes than one frame fail the load.
    if (frames < 1) {
        SonraFree(block);
        state = DataSourceFailed;
        return;
    }
    decoded.sampleCount = frames;
    if (!AdoptMemory(block, frames * frameBytes)) {
        state = DataSourceFailed;
        return;
    }
    // The stream now holds plain PCM, which the old decoder does not match. Format and decoder are
    // replaced before the state turns ready, because readers then use them without the mutex.
    delete decoder;
    decoder = new DecoderRaw(&decoded);
    format = decoded;
    state = DataSourceReady;
}

void DataSource::PrintDebug() {
    // GetDuration takes the object mutex itself, so its value is fetched before the lock below.
    const float duration = GetDuration();
    const int32_t references = GetRefCount();
    SonraMutexLock lock(mutex);
    const int level = ANDROID_LOG_ERROR;
    LogLine(RuleLine);
    LogLine("############################      Data Source      ############################");
    LogLine(RuleLine);
    LogLine("#");
    __android_log_print(level, SonraLogTag, "#    Data source Id : %lld\n", (long long)GetId());
    LogLine("#");
    __android_log_print(level, SonraLogTag, "#    Stream : %d\n", stream->GetStreamType());
    __android_log_print(level, SonraLogTag, "#    Decoder : %d\n", decoder->GetDecoderType());
    LogLine("#");
    __android_log_print(level, SonraLogTag, "#    Sampling Rate : %d\n", format.sampleRate);
    __android_log_print(level, SonraLogTag, "#    Channels : %d\n", format.channels);
    __android_log_print(level, SonraLogTag, "#    Bits per sample(per channel) : %d\n",
                        format.bitsPerSample);
    __android_log_print(level, SonraLogTag, "#    Duration : %4.3f s\n", double(duration));
    LogLine("#");
    __android_log_print(level, SonraLogTag, "#    GroupId : %d\n", group);
    __android_log_print(level, SonraLogTag, "#    Reference count : %d\n", references);
    __android_log_print(level, SonraLogTag, "#    Active Emitter : %d\n", int(emitterIds.size()));
    LogLine("#");
    LogLine(RuleLine);
}
