#pragma once
// The engine's byte sources. A stream knows its size and hands out cursors, each one
// independent read position; a stream does not own its cursors, which go back through
// DestroyCursor before the stream is destroyed.
#include <cstdint>

class StreamCursorInterface;

enum SonraStreamType : int32_t { MemoryBufferStream = 0, CFileStream = 1 };

// Cursor seek origins.
enum SonraSeekOrigin : int32_t { SeekStart = 0, SeekCurrent = 1, SeekEnd = 2 };

class StreamInterface {
public:
    virtual ~StreamInterface() = default;
    virtual void Init() {}
    virtual void Release() {}
    virtual int32_t GetSize() const { return size; }
    // Null when the stream has no data.
    virtual StreamCursorInterface* CreateCursor() = 0;
    virtual void DestroyCursor(StreamCursorInterface* cursor);
    virtual int32_t GetStreamType() const = 0;

protected:
    int32_t size = 0;
};

class StreamCursorInterface {
public:
    explicit StreamCursorInterface(StreamInterface* stream) : stream(stream) {}
    virtual ~StreamCursorInterface() = default;
    StreamCursorInterface(const StreamCursorInterface&) = delete;
    StreamCursorInterface& operator=(const StreamCursorInterface&) = delete;

    virtual void Open() {}
    virtual void Close() {}
    // 0 or -1. End-relative targets count back from the last byte: offset 0 from the end is
    // the last byte. A target equal to the size is accepted.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual bool IsValid() const { return true; }
    virtual int32_t Tell() = 0;
    virtual int32_t Read(void* buffer, int32_t bytes) = 0;
    // Reads into *buffer; a memory cursor points *buffer into its data instead.
    virtual int32_t ReadNoCopy(void** buffer, int32_t bytes) { return Read(*buffer, bytes); }
    virtual bool EndOfStream() = 0;
    virtual bool SupportsNoCopy() const { return false; }
    StreamInterface* GetStream() const { return stream; }

protected:
    // The target of a seek on data of the given size, by the rule above (64-bit: no wrap).
    static int64_t SeekTarget(int64_t current, int64_t size, int32_t offset, int32_t origin);

    StreamInterface* stream;
};
