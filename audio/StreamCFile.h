#pragma once
// Stream type 1: a file opened through the engine's file layer. It measures the file once; each
// cursor holds its own open handle for its whole life. The handle of a closed cursor is kept for
// the next one, so that a cached sound played again and again does not reopen its file.
#include "audio/SonraMutex.h"
#include "audio/StreamInterface.h"

#include <string>

class SonraFileHandle;
class SonraFileSystem;

class StreamCFile : public StreamInterface {
public:
    // A null path leaves the size 0.
    explicit StreamCFile(const char* path);
    ~StreamCFile() override;
    StreamCFile(const StreamCFile&) = delete;
    StreamCFile& operator=(const StreamCFile&) = delete;

    void Init() override;
    // Null while the size is 0 (a missing or empty file).
    StreamCursorInterface* CreateCursor() override;
    int32_t GetStreamType() const override { return CFileStream; }
    const std::string& GetPath() const { return path; }
    SonraFileSystem* GetFileSystem() const { return fileSystem; }

    // The kept handle of a closed cursor, at the start of the file, or null (the cursor opens
    // one). Cursors open and close on the game's and the engine's threads.
    SonraFileHandle* TakeSpareHandle();
    // Keeps a cursor's handle for the next cursor, or closes it when one is kept already.
    void KeepSpareHandle(SonraFileHandle* handle, SonraFileSystem* files);

private:
    std::string path;
    SonraFileSystem* fileSystem = nullptr;
    SonraFileHandle* spare = nullptr;
    SonraFileSystem* spareFiles = nullptr; // the file system that opened the spare
    SonraMutex spareMutex;
};

class StreamCFileCursor : public StreamCursorInterface {
public:
    static constexpr int32_t Unset = -1;

    explicit StreamCFileCursor(StreamCFile* stream);
    ~StreamCFileCursor() override;

    void Open() override;
    void Close() override;
    // A failed seek leaves the position unset; the next user asks the file for it.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    int32_t Read(void* buffer, int32_t bytes) override;
    // Already on the last byte.
    bool EndOfStream() override;

private:
    void FetchPosition();
    SonraFileSystem* FileSystem() const;

    SonraFileHandle* file = nullptr;
    int32_t position = Unset;
};

// The type-1 factory; its argument is a NUL-terminated path.
StreamInterface* CreateStreamCFile(const void* path);
