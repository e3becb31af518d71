/*
 * Serves sound data from a file on the engine's file system. The stream measures the file through
 * a temporary handle, and its cursors then read through handles of their own. A closing cursor
 * hands its handle to the stream, which keeps one under a mutex for the next cursor that opens.
 * Because closing a cursor reaches into the stream, cursors must be destroyed before it.
 */
#include "audio/StreamCFile.h"

#include "audio/SonraFileIOHooks.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraLog.h"

StreamCFile::StreamCFile(const char* path) {
    if (!path) return;
    this->path = path;
    Init();
}

// Starts from size 0, so each early return leaves a stream that gives out no cursors.
void StreamCFile::Init() {
    size = 0;
    fileSystem = GetSonraFileSystem();
    if (path.empty() || !fileSystem) return;
    SonraFileHandle* handle = fileSystem->Open(path.c_str(), SonraModeReadBinary);
    if (!handle) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag, "%s could not access %s\n", "Init",
                            path.c_str());
        return;
    }
    handle->Seek(0, SeekEnd);
    size = handle->Tell();
    if (size < 0) size = 0;
    fileSystem->Close(handle);
}

StreamCFile::~StreamCFile() {
    if (spare) spareFiles->Close(spare);
}

// The pointer is taken and cleared under one lock, so two cursors opening at once cannot get the
// same handle. The rewind can run after the lock is released, as the handle has then left the
// stream.
SonraFileHandle* StreamCFile::TakeSpareHandle() {
    SonraFileHandle* handle = nullptr;
    {
        SonraMutexLock lock(spareMutex);
        handle = spare;
        spare = nullptr;
    }
    // As a fresh open: at the first byte.
    if (handle && handle->Seek(0, SeekStart) != 0) {
        spareFiles->Close(handle);
        return nullptr;
    }
    return handle;
}

void StreamCFile::KeepSpareHandle(SonraFileHandle* handle, SonraFileSystem* files) {
    {
        SonraMutexLock lock(spareMutex);
        if (!spare) {
            spare = handle;
            spareFiles = files;
            return;
        }
    }
    // Reached when a spare is already held: if cursors A and B close in turn, A's handle stays and
    // B's is closed here.
    files->Close(handle);
}

StreamCursorInterface* StreamCFile::CreateCursor() {
    return size > 0 ? new StreamCFileCursor(this) : nullptr;
}

// A failed open still gives a cursor object: its Read returns 0, its Tell -1 and its EndOfStream
// true.
StreamCFileCursor::StreamCFileCursor(StreamCFile* stream) : StreamCursorInterface(stream) {
    Open();
}

StreamCFileCursor::~StreamCFileCursor() {
    Close();
}

SonraFileSystem* StreamCFileCursor::FileSystem() const {
    const auto* file = static_cast<const StreamCFile*>(stream);
    return file && file->GetFileSystem() ? file->GetFileSystem() : GetSonraFileSystem();
}

void StreamCFileCursor::Open() {
    if (file) return;
    auto* cFile = static_cast<StreamCFile*>(stream);
    if (cFile) file = cFile->TakeSpareHandle();
    if (!file && cFile && !cFile->GetPath().empty())
        file = FileSystem()->Open(cFile->GetPath().c_str(), SonraModeReadBinary);
    if (!file)
        __android_log_print(ANDROID_LOG_WARN, SonraLogTag, "Could not load file %s\n\n",
                            cFile ? cFile->GetPath().c_str() : "");
}

void StreamCFileCursor::Close() {
    if (!file) return;
    if (auto* cFile = static_cast<StreamCFile*>(stream))
        cFile->KeepSpareHandle(file, FileSystem());
    else
        FileSystem()->Close(file);
    // The handle is gone; forget it so a second close does nothing.
    file = nullptr;
}

// Asks the handle only while the position is unknown, as after opening or a refused seek; Read and
// Seek then keep it up to date.
void StreamCFileCursor::FetchPosition() {
    if (position == Unset) position = file->Tell();
}

int32_t StreamCFileCursor::Tell() {
    if (!file) return -1;
    FetchPosition();
    return position;
}

int32_t StreamCFileCursor::Read(void* buffer, int32_t bytes) {
    if (!file || bytes <= 0) return 0;
    FetchPosition();
    const int32_t read = int32_t(file->Read(buffer, 1, size_t(bytes)));
    position += read;
    return read;
}

int32_t StreamCFileCursor::Seek(int32_t offset, int32_t origin) {
    if (!file) return -1;
    if (origin == SeekCurrent) FetchPosition();
    const int64_t size = stream ? stream->GetSize() : 0;
    const int64_t target = SeekTarget(position, size, offset, origin);
    // With 100 bytes, targets 0 to 100 pass. A refused target does not move the handle, so the
    // next Tell or Read carries on from where it stood.
    if (target < 0 || target > size) {
        position = Unset;
        return -1;
    }
    position = int32_t(target);
    return file->Seek(position, SeekStart);
}

bool StreamCFileCursor::EndOfStream() {
    if (!file || !stream) return true;
    FetchPosition();
    return position >= stream->GetSize() - 1;
}

StreamInterface* CreateStreamCFile(const void* path) {
    return new StreamCFile(static_cast<const char*>(path));
}
