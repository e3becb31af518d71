#pragma once
// A stream that can also be written.
#include "engine/core/Stream.h"

class WritableStream : public Stream {
public:
    // Writes length bytes at the position, advances and returns the number written.
    virtual int32_t Write(const void* source, uint32_t length) = 0;
};
