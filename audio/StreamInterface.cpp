/*
 * Deletes cursors for their streams and works out seek targets, leaving the range check to the
 * cursors that call SeekTarget.
 */
#include "audio/StreamInterface.h"

void StreamInterface::DestroyCursor(StreamCursorInterface* cursor) {
    delete cursor;
}

int64_t StreamCursorInterface::SeekTarget(int64_t current, int64_t size, int32_t offset,
                                          int32_t origin) {
    switch (origin) {
    case SeekStart:
        return offset;
    case SeekCurrent:
        return current + offset;
    case SeekEnd:
        // With 100 bytes, offset 0 gives 99 and offset 9 gives 90.
        return size - 1 - offset;
    default:
        return current;
    }
}
