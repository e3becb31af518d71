#pragma once
// Stream type 0: data held in memory, borrowed, copied or adopted.
#include "audio/StreamInterface.h"

struct StreamMemoryBufferParams {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    // Make a private copy (unless takeOwnership: then the block is adopted, not copied).
    bool copy = false;
    // Take over a SonraAlloc block and free it on destruction.
    bool takeOwnership = false;
};

class StreamMemoryBuffer : public StreamInterface {
public:
    // Null params give an empty stream.
    explicit StreamMemoryBuffer(const StreamMemoryBufferParams* params);
    ~StreamMemoryBuffer() override;
    StreamMemoryBuffer(const StreamMemoryBuffer&) = delete;
    StreamMemoryBuffer& operator=(const StreamMemoryBuffer&) = delete;

    StreamCursorInterface* CreateCursor() override;
    int32_t GetStreamType() const override { return MemoryBufferStream; }
    const uint8_t* GetData() const { return data; }

private:
    uint8_t* data = nullptr;
    bool owns = true;
};

class StreamMemoryBufferCursor : public StreamCursorInterface {
public:
    explicit StreamMemoryBufferCursor(StreamMemoryBuffer* stream) : StreamCursorInterface(stream) {}

    // A failed seek keeps the position.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return position; }
    int32_t Read(void* buffer, int32_t bytes) override;
    int32_t ReadNoCopy(void** buffer, int32_t bytes) override;
    // At position == size.
    bool EndOfStream() override;
    bool SupportsNoCopy() const override { return true; }

private:
    // Bytes available for a read of up to the count; 0 without data.
    int32_t Available(int32_t bytes) const;
    const StreamMemoryBuffer* Memory() const { return static_cast<StreamMemoryBuffer*>(stream); }

    int32_t position = 0;
};

// The type-0 factory; its argument points to StreamMemoryBufferParams.
StreamInterface* CreateStreamMemoryBuffer(const void* params);
