// The engine's data-source operations: loading, conversion, release and queries.
#include "audio/DecoderRaw.h"
#include "audio/SonraEngineInternalImpl.h"
#include "audio/SonraLog.h"
#include "audio/SonraMemory.h"
#include "audio/StreamMemoryBuffer.h"

namespace {
// Turns a sample width in bits into whole bytes for ConvertToRawSource: 16 bits give 2, while a
// width under 8 gives 0, which that method's frame test catches.
constexpr int BitsPerByte = 8;

// Either cursor may be null, so callers hand over whatever they managed to open. The decoder
// cursor was created over the stream cursor and goes first. The stream and the decoder must still
// be alive, because each destroys the cursor it made.
void DestroyCursors(StreamInterface* stream, StreamCursorInterface* streamCursor,
                    DecoderInterface* decoder, DecoderCursorInterface* cursor) {
    if (cursor) decoder->DestroyCursor(cursor);
    if (streamCursor) stream->DestroyCursor(streamCursor);
}

// A stream over a block it adopts; the block is freed when the stream cannot be made.
StreamInterface* AdoptingStream(uint8_t* block, int32_t bytes) {
    StreamMemoryBufferParams params{block, bytes, false, true};
    StreamInterface* stream = CreateStreamMemoryBuffer(&params);
    // Without a stream nothing else would free the block. Callers therefore give the block up by
    // calling, whichever way the call ends.
    if (!stream) SonraFree(block);
    return stream;
}
} // namespace

// Either fills both out-values and returns true, or returns false with no object left for the
// caller to delete.
bool SonraEngineInternal::MakeStreamAndDecoder(int32_t streamType, const void* streamParams,
                                               int32_t decoderType, const void* decoderParams,
                                               StreamInterface** stream,
                                               DecoderInterface** decoder) {
    *stream = MakeStream(streamType, streamParams);
    if (!*stream) {
        // A memory block handed over with the parameters is ours even when no stream came.
        const auto* memory = static_cast<const StreamMemoryBufferParams*>(streamParams);
        // The parameters are untyped, and reading them as memory-buffer parameters makes sense for
        // that stream type alone, so the type test must stay ahead of the member reads.
        if (streamType == MemoryBufferStream && memory && memory->takeOwnership)
            SonraFree(const_cast<uint8_t*>(memory->data));
        return false;
    }
    *decoder = MakeDecoder(decoderType, decoderParams);
    if (*decoder) return true;
    // A stream without a decoder is of no use to the callers, so it is deleted and the out-value
    // cleared before failure is reported.
    delete *stream;
    *stream = nullptr;
    return false;
}

// Takes over both objects: they end up in the registered source or are deleted here, so the caller
// must not touch them afterwards. A trial pair of cursors is opened just to prove that the data
// can be decoded and to read its format.
DataSourceHandle SonraEngineInternal::LoadFromObjects(StreamInterface* stream,
                                                      DecoderInterface* decoder, int32_t group) {
    StreamCursorInterface* streamCursor = stream->CreateCursor();
    DecoderCursorInterface* cursor = streamCursor ? decoder->CreateCursor(streamCursor) : nullptr;
    // The format is copied out because the cursor that reports it is destroyed by the next
    // statement.
    const TrackParams format = cursor ? cursor->GetTrackParams() : TrackParams{};
    DestroyCursors(stream, streamCursor, decoder, cursor);
    // A format without channels is refused like a cursor that could not be made, since MakeEmitter
    // would turn such a source down anyway.
    if (!cursor || format.channels < 1) {
        SonraLogLine(ANDROID_LOG_WARN, "Could not create DataSource");
        delete stream;
        delete decoder;
        return DataSourceHandle();
    }
    // The source starts out ready because its format is already known, unlike the waiting source
    // that LoadDataSourceAsync makes.
    auto* source =
        new DataSource(NextDataSourceId(), group, format, stream, decoder, DataSourceReady, 0);
    return Register<DataSourceHandle>(source, newDataSources, newDataSourceLock);
}

// Opens the trial cursors on the calling thread, so a handle naming a source means that the format
// has already been read.
DataSourceHandle SonraEngineInternal::LoadDataSource(int32_t streamType, const void* streamParams,
                                                     int32_t decoderType, const void* decoderParams,
                                                     int32_t group) {
    StreamInterface* stream = nullptr;
    DecoderInterface* decoder = nullptr;
    if (!MakeStreamAndDecoder(streamType, streamParams, decoderType, decoderParams, &stream,
                              &decoder))
        return DataSourceHandle();
    return LoadFromObjects(stream, decoder, group);
}

// Returns before the format is read: the source starts waiting, with an empty format, and
// SourceForEmitter refuses it until IsReady holds. A handle from here therefore does not yet prove
// that the data can be decoded.
DataSourceHandle SonraEngineInternal::LoadDataSourceAsync(int32_t streamType,
                                                          const void* streamParams,
                                                          int32_t decoderType,
                                                          const void* decoderParams, int32_t group,
                                                          uint16_t mode) {
    StreamInterface* stream = nullptr;
    DecoderInterface* decoder = nullptr;
    if (!MakeStreamAndDecoder(streamType, streamParams, decoderType, decoderParams, &stream,
                              &decoder))
        return DataSourceHandle();
    auto* source = new DataSource(NextDataSourceId(), group, TrackParams{}, stream, decoder,
                                  DataSourceWaiting, mode);
    // Registering comes before queueing, so the source already has its handle and its place in the
    // registry when it enters the queue.
    DataSourceHandle handle = Register<DataSourceHandle>(source, newDataSources, newDataSourceLock);
    Queue(source);
    return handle;
}

// Decodes the whole source into memory on the calling thread and loads the result as a new source
// of the same group. The first source stays loaded, so the caller holds two sources afterwards and
// releases the old one itself if it is no longer wanted.
DataSourceHandle SonraEngineInternal::ConvertToRawSource(const DataSourceHandle& handle) {
    TrackParams format;
    uint8_t* block = nullptr;
    int32_t decoded = 0;
    int32_t group = 0;
    {
        // Held for as long as the source's stream and decoder are in use. What is needed later
        // (format, byte count, group) is copied out, so the new source is built and registered
        // after the lock is gone.
        SonraSharedLock lock(dataSourceLock);
        DataSource* source = FindDataSource(handle);
        if (!source || !source->IsReady() || !source->GetStream() || !source->GetDecoder())
            return DataSourceHandle();
        StreamInterface* stream = source->GetStream();
        DecoderInterface* decoder = source->GetDecoder();
        StreamCursorInterface* streamCursor = stream->CreateCursor();
        DecoderCursorInterface* cursor =
            streamCursor ? decoder->CreateCursor(streamCursor) : nullptr;
        format = cursor ? cursor->GetTrackParams() : TrackParams{};
        const int64_t size = TrackBytes(format);
        // Decode takes its length as an int32_t, so a track of more than INT32_MAX bytes is not
        // converted; an empty one has nothing to convert.
        if (cursor && size >= 1 && size <= INT32_MAX) {
            block = static_cast<uint8_t*>(SonraAlloc(size_t(size)));
            if (block) {
                cursor->Seek(0);
                decoded = cursor->Decode(block, int32_t(size));
            }
        }
        DestroyCursors(stream, streamCursor, decoder, cursor);
        group = source->GetGroupId();
    }
    // Only what was decoded plays: the count is cut to the whole frames that came.
    const int32_t frameBytes = format.channels * (format.bitsPerSample / BitsPerByte);
    // 16-bit stereo has 2 * (16 / 8) = 4 bytes a frame, so 4098 decoded bytes give 1024 frames and
    // the last 2 bytes are dropped. The test keeps a frame size of 0 from being a divisor.
    const int32_t frames = frameBytes > 0 ? decoded / frameBytes : 0;
    if (!block || frames < 1) {
        SonraFree(block);
        return DataSourceHandle();
    }
    // The raw decoder is made from this format, so its count has to match the shortened block and
    // not the length the first decoder announced.
    format.sampleCount = frames;
    StreamInterface* stream = AdoptingStream(block, frames * frameBytes);
    if (!stream) return DataSourceHandle();
    DecoderInterface* decoder = MakeDecoder(RawDecoderType, &format);
    if (!decoder) {
        // The block belongs to the stream by now and must not be freed separately.
        delete stream;
        return DataSourceHandle();
    }
    return LoadFromObjects(stream, decoder, group);
}

// Copies the stream's bytes as they are, still encoded, and pairs them with a second decoder of
// the same type. Playback still decodes, but reads from memory; ConvertToRawSource is the one that
// stores decoded samples.
DataSourceHandle SonraEngineInternal::ConvertToRamBufferSource(const DataSourceHandle& handle) {
    uint8_t* block = nullptr;
    int32_t read = 0;
    int32_t group = 0;
    DecoderInterface* decoder = nullptr;
    {
        SonraSharedLock lock(dataSourceLock);
        DataSource* source = FindDataSource(handle);
        if (!source || !source->IsReady() || !source->GetStream() || !source->GetDecoder())
            return DataSourceHandle();
        StreamInterface* stream = source->GetStream();
        StreamCursorInterface* streamCursor = stream->CreateCursor();
        // A missing cursor counts as size 0; then no block is allocated and the check after the
        // lock reports the failure.
        const int32_t size = streamCursor ? stream->GetSize() : 0;
        if (size >= 1) block = static_cast<uint8_t*>(SonraAlloc(size_t(size)));
        if (block) {
            streamCursor->Seek(0, SeekStart);
            read = streamCursor->Read(block, size);
            if (read != size)
                SonraAssertFailed("ConvertToRamBufferSource", __LINE__,
                                  "Stream conversion error\n");
            // The first source's parameters live in its decoder: copy them while it is held.
            const DecoderInterface* first = source->GetDecoder();
            decoder = MakeDecoder(first->GetDecoderType(), first->GetDecoderParams());
        }
        if (streamCursor) stream->DestroyCursor(streamCursor);
        group = source->GetGroupId();
    }
    // One exit for several failures: no stream cursor, an empty stream, no memory, nothing read or
    // no decoder. The block can exist without the decoder, so both are given back here.
    if (!decoder || read < 1) {
        SonraFree(block);
        delete decoder;
        return DataSourceHandle();
    }
    // The copy is the bytes actually read: nothing uninitialised is played.
    StreamInterface* stream = AdoptingStream(block, read);
    // AdoptingStream has already freed the block, which leaves the decoder to delete.
    if (!stream) {
        delete decoder;
        return DataSourceHandle();
    }
    return LoadFromObjects(stream, decoder, group);
}

// Marks the source and queues it; the object is not destroyed in this call. A dangling handle is
// ignored.
void SonraEngineInternal::ReleaseDatasource(const DataSourceHandle& handle) {
    SonraSharedLock lock(dataSourceLock);
    if (DataSource* source = FindDataSource(handle)) {
        source->MarkReleased();
        Queue(source);
    }
}

// Releases the sources whose group is in the mask, in both registries, so one loaded a moment ago
// is not missed.
void SonraEngineInternal::ReleaseDatasource(uint32_t groupMask) {
    SonraSharedLock lock(dataSourceLock);
    auto release = [this, groupMask](const ObjectRegistry& registry) {
        for (const auto& entry : registry) {
            auto* source = static_cast<DataSource*>(entry.second);
            if (!source->InGroupMask(groupMask)) continue;
            source->MarkReleased();
            Queue(source);
        }
    };
    release(dataSources);
    // The main lock is taken before the lock for new objects, the same order as in
    // GetAllDataSources; keep it wherever both are held.
    SonraSharedLock fresh(newDataSourceLock);
    release(newDataSources);
}

// Lists the emitters that play from this source. The source lock stays held throughout, so the
// pointer compared below keeps naming the same source.
int32_t SonraEngineInternal::GetEmitterHandles(const DataSourceHandle& handle, EmitterHandle* out,
                                               int32_t capacity) {
    SonraSharedLock lock(dataSourceLock);
    DataSource* source = FindDataSource(handle);
    if (!source) return 0;
    SonraSharedLock main(emitterLock);
    SonraSharedLock fresh(newEmitterLock);
    int32_t count = 0;
    for (const ObjectRegistry* registry : {&emitters, &newEmitters}) {
        for (const auto& entry : *registry) {
            auto* emitter = static_cast<Emitter*>(entry.second);
            // The test comes before the write, so out is never overrun and a capacity of 0 writes
            // nothing. A result equal to capacity may mean that more emitters exist: with 3
            // matches and room for 2 the answer is 2.
            if (count >= capacity) return count;
            if (emitter->GetDataSource() != source) continue;
            const uint32_t slot = emitter->GetCacheSlot();
            out[count++] = EmitterHandle(emitter->GetId(), &SonraEngineInternalCell(), emitter,
                                         stamps[slot].load(), slot);
        }
    }
    return count;
}

// Includes sources that are still waiting or already marked for release, since no state is
// checked; ask IsReady before using one.
int32_t SonraEngineInternal::GetAllDataSources(DataSourceHandle* out, int32_t capacity) {
    SonraSharedLock lock(dataSourceLock);
    SonraSharedLock fresh(newDataSourceLock);
    int32_t count = 0;
    for (const ObjectRegistry* registry : {&dataSources, &newDataSources}) {
        for (const auto& entry : *registry) {
            if (count >= capacity) return count;
            // The handle carries the object's cache slot with the stamp that slot has now, next to
            // the id and the pointer.
            const uint32_t slot = entry.second->GetCacheSlot();
            out[count++] = DataSourceHandle(entry.first, &SonraEngineInternalCell(), entry.second,
                                            stamps[slot].load(), slot);
        }
    }
    return count;
}

// False covers both a source that is still loading and a handle that no longer finds one; IsValid
// tells the two apart.
bool SonraEngineInternal::IsReady(const DataSourceHandle& handle) {
    return WithDataSource(handle, false, [](DataSource& source) { return source.IsReady(); });
}

bool SonraEngineInternal::IsValid(const DataSourceHandle& handle) {
    return WithDataSource(handle, false, [](DataSource&) { return true; });
}

float SonraEngineInternal::GetDuration(const DataSourceHandle& handle) {
    return WithDataSource(handle, 0.0f, [](DataSource& source) { return source.GetDuration(); });
}

// The lambda returns the assigned value just to give WithDataSource a result; it is discarded.
void SonraEngineInternal::SetUid(const DataSourceHandle& handle, int32_t uid) {
    WithDataSource(handle, 0, [uid](DataSource& source) { return source.uid = uid; });
}

// A dangling handle gives -1, which looks the same as a source whose uid was set to -1.
int32_t SonraEngineInternal::GetUid(const DataSourceHandle& handle) {
    return WithDataSource(handle, -1, [](DataSource& source) { return source.uid; });
}

void SonraEngineInternal::SetUserData(const DataSourceHandle& handle, const int32_t& value) {
    WithDataSource(handle, 0, [value](DataSource& source) {
        source.SetUserData(value);
        return 0;
    });
}

int32_t SonraEngineInternal::GetUserData(const DataSourceHandle& handle) {
    return WithDataSource(handle, -1, [](DataSource& source) { return source.GetUserData(); });
}

// MakeEmitter reads the bank when it builds an emitter, so set it before creating the emitters
// that should use it.
void SonraEngineInternal::SetPriorityBankId(const DataSourceHandle& handle, int32_t bank) {
    WithDataSource(handle, 0, [bank](DataSource& source) { return source.priorityBank = bank; });
}
