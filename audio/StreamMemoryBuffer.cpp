/*
 * Serves bytes from memory that the stream borrows, copies or adopts, as its parameters choose.
 * Cursors share that one block and keep a position each, so the block must outlive them. Read
 * copies out of it, ReadNoCopy hands out a pointer into it, and both take their length from
 * Available.
 */
#include "audio/StreamMemoryBuffer.h"

#include "audio/SonraMemory.h"

#include <algorithm>
#include <cstring>

StreamMemoryBuffer::StreamMemoryBuffer(const StreamMemoryBufferParams* params) {
    if (!params) return;
    size = std::max(params->size, 0);
    // False for borrowed data, which the destructor must then leave to the caller.
    owns = params->copy || params->takeOwnership;
    if (!params->copy || params->takeOwnership) {
        data = const_cast<uint8_t*>(params->data);
        return;
    }
    if (size > 0 && params->data) {
        data = static_cast<uint8_t*>(SonraAlloc(size_t(size)));
        if (data) std::memcpy(data, params->data, size_t(size));
    }
    // A failed copy must not report a size with no bytes behind it.
    if (!data) size = 0;
}

StreamMemoryBuffer::~StreamMemoryBuffer() {
    if (data && owns) SonraFree(data);
}

StreamCursorInterface* StreamMemoryBuffer::CreateCursor() {
    return data ? new StreamMemoryBufferCursor(this) : nullptr;
}

int32_t StreamMemoryBufferCursor::Seek(int32_t offset, int32_t origin) {
    const int64_t size = stream ? stream->GetSize() : 0;
    const int64_t target = SeekTarget(position, size, offset, origin);
    if (target < 0 || target > size) return -1;
    position = int32_t(target);
    return 0;
}

int32_t StreamMemoryBufferCursor::Available(int32_t bytes) const {
    if (!stream || !Memory()->GetData() || bytes <= 0) return 0;
    // At position 90 of 100, a request for 20 gives 10; at position 100 it gives 0.
    return std::min(stream->GetSize() - position, bytes);
}

int32_t StreamMemoryBufferCursor::Read(void* buffer, int32_t bytes) {
    if (!buffer) return 0;
    const int32_t n = Available(bytes);
    if (n <= 0) return 0;
    std::memcpy(buffer, Memory()->GetData() + position, size_t(n));
    position += n;
    return n;
}

int32_t StreamMemoryBufferCursor::ReadNoCopy(void** buffer, int32_t bytes) {
    const int32_t n = Available(bytes);
    if (n <= 0) return 0;
    *buffer = const_cast<uint8_t*>(Memory()->GetData() + position);
    position += n;
    return n;
}

bool StreamMemoryBufferCursor::EndOfStream() {
    return position == (stream ? stream->GetSize() : 0);
}

StreamInterface* CreateStreamMemoryBuffer(const void* params) {
    return new StreamMemoryBuffer(static_cast<const StreamMemoryBufferParams*>(params));
}
