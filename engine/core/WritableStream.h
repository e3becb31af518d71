#pragma once
// A stream that can also be written.
#include "engine/core/Quat.h"
#include "engine/core/Stream.h"
#include "engine/core/Vec3.h"

class WritableStream : public Stream {
public:
    // Writes length bytes at the position, advances and returns the number written.
    virtual int32_t Write(const void* source, uint32_t length) = 0;

    // The raw bytes that ReadVec3 and ReadVec4 read back; each returns the number written.
    int32_t WriteVec3(const Vec3& value) {
        const float f[3] = {value.x, value.y, value.z};
        return Write(f, sizeof f);
    }
    int32_t WriteVec4(const Quat& value) {
        const float f[4] = {value.x, value.y, value.z, value.w};
        return Write(f, sizeof f);
    }
};
