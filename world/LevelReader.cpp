/*
 * Reads values from a stream and remembers the first failure. Bytes, the vector reads and Skip
 * compare the length with Remaining before they move the stream, and errors go through Fail, which
 * sets the flag that later reads test first.
 */
#include "world/LevelReader.h"

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamValues.h"
#include "world/LevelScene.h"

#include <cstdarg>
#include <cstdio>

bool LevelReader::Bytes(void* out, uint32_t length) {
    if (failed) return false;
    if (length == 0) return true;
    if (length > Remaining())
        return Fail("level record ends early: %u bytes wanted, %u left", length, Remaining());
    // The stream can still deliver less than was asked for, so the count it returns is tested as
    // well.
    if (static_cast<uint32_t>(stream.Read(out, length)) != length)
        return Fail("level record ends early: the stream delivered fewer than %u bytes", length);
    return true;
}

bool LevelReader::ReadVec3(Vec3& out) {
    if (!CanHold(1, 12, "vector")) return false;
    if (stream.ReadVec3(out) != 12)
        return Fail("level record ends early: the stream delivered fewer than 12 bytes");
    return true;
}

bool LevelReader::ReadVec4(Quat& out) {
    if (!CanHold(1, 16, "rotation")) return false;
    if (stream.ReadVec4(out) != 16)
        return Fail("level record ends early: the stream delivered fewer than 16 bytes");
    return true;
}

bool LevelReader::Skip(uint32_t length) {
    if (failed) return false;
    if (length > Remaining())
        return Fail("level record ends early: %u bytes to skip, %u left", length, Remaining());
    stream.Seek(stream.Tell() + length);
    return true;
}

bool LevelReader::String(const PooledString*& out) {
    int32_t index;
    if (!I32(index)) return false;
    LevelScene* scene = LevelScene::GetCurrent();
    // With no current scene each string read fails, and the message reports 0 entries.
    const PooledString* entry = scene ? scene->GetString(index) : nullptr;
    if (entry == nullptr)
        return Fail("level record names string %d outside the string table (%u entries)", index,
                    scene ? scene->GetStringCount() : 0u);
    out = entry;
    return true;
}

uint32_t LevelReader::Remaining() const {
    return StreamRemaining(stream);
}

bool LevelReader::CanHold(uint32_t count, uint32_t itemSize, const char* what) {
    if (failed) return false;
    // Multiplied in 64 bits: 1073741824 items of 4 bytes come to 4294967296, which would wrap to 0
    // in 32 bits and pass.
    if (uint64_t(count) * itemSize > Remaining())
        return Fail("level record ends early: %u %s need more than the %u bytes left", count, what,
                    Remaining());
    return true;
}

bool LevelReader::Fail(const char* format, ...) {
    if (!failed) {
        char text[512];
        va_list args;
        va_start(args, format);
        // Longer messages are cut to 511 characters. The text is logged through %s so that a
        // percent sign in it is not taken as a format.
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        LogErrorPrintf("%s", text);
    }
    failed = true;
    return false;
}
