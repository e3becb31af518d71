/*
 * Casts the FILE* handed in by the decoder back to the stream cursor it really is and forwards
 * reads, tells and seeks to it, answering a null cursor with a failure value.
 */
#include "audio/StbVorbisFileBinding.h"

#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"

#include <limits>

namespace {
constexpr int CloseLine = 51;
constexpr int EndOfData = -1;

StreamCursorInterface* Cursor(FILE* file) {
    return reinterpret_cast<StreamCursorInterface*>(file);
}
} // namespace

int SonraVorbisGetc(FILE* file) {
    StreamCursorInterface* cursor = Cursor(file);
    unsigned char byte = 0;
    if (!cursor || cursor->Read(&byte, 1) != 1) return EndOfData;
    return byte;
}

size_t SonraVorbisRead(void* buffer, size_t size, size_t count, FILE* file) {
    StreamCursorInterface* cursor = Cursor(file);
    // Dividing the limit by size proves that size * count fits int32_t before it is multiplied; a
    // zero size is refused ahead of the division.
    if (!cursor || size == 0 || count > size_t(std::numeric_limits<int32_t>::max()) / size)
        return 0;
    const int32_t read = cursor->Read(buffer, int32_t(size * count));
    // Only whole items count, as with fread: 10 bytes at size 4 return 2.
    return read > 0 ? size_t(read) / size : 0;
}

long SonraVorbisTell(FILE* file) {
    StreamCursorInterface* cursor = Cursor(file);
    return cursor ? cursor->Tell() : -1;
}

int SonraVorbisSeek(FILE* file, long offset, int origin) {
    StreamCursorInterface* cursor = Cursor(file);
    if (!cursor) return -1;
    // Each origin is turned into an absolute position: in a 100-byte stream, SEEK_END with -10
    // seeks to 90.
    long target = offset;
    if (origin == SEEK_CUR)
        target = cursor->Tell() + offset;
    else if (origin == SEEK_END)
        target = long(cursor->GetStream() ? cursor->GetStream()->GetSize() : 0) + offset;
    if (target < 0 || target > std::numeric_limits<int32_t>::max()) return -1;
    return cursor->Seek(int32_t(target), SeekStart) == 0 ? 0 : -1;
}

int SonraVorbisClose(FILE*) {
    SonraAssertFailed("fclose", CloseLine, "Must not use this method\n");
    return 0;
}
