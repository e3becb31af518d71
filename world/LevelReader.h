#pragma once
// Checked reads of level records from a stream. Every read tests that the stream delivered all
// of its bytes and every string index is tested against the current scene's string table; the
// first failure writes one log line, and from then on every read of this reader fails, so a
// record reader can stop at its next test. Values are little-endian, as the files are.
#include <cstdint>

class PooledString;
class Stream;
struct Quat;
struct Vec3;

class LevelReader {
public:
    explicit LevelReader(Stream& stream) : stream(stream) {}

    bool U8(uint8_t& out) { return Bytes(&out, 1); }
    bool U16(uint16_t& out) { return Bytes(&out, 2); }
    bool U32(uint32_t& out) { return Bytes(&out, 4); }
    bool I32(int32_t& out) { return Bytes(&out, 4); }
    bool F32(float& out) { return Bytes(&out, 4); }
    bool Floats(float* out, uint32_t count) { return Bytes(out, count * 4); }
    bool Bytes(void* out, uint32_t length);
    // Through the stream's vector reads: 12 bytes for a Vec3, 16 for a Quat.
    bool ReadVec3(Vec3& out);
    bool ReadVec4(Quat& out);
    bool Skip(uint32_t length);
    // An int32 string index, turned into a pointer to the entry of the current scene's table.
    bool String(const PooledString*& out);
    // Bytes between the position and the end of the data.
    uint32_t Remaining() const;
    // Tests that count items of at least itemSize bytes each can still follow.
    bool CanHold(uint32_t count, uint32_t itemSize, const char* what);

    // Logs the failure (only the first of this reader) and returns false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Failed() const { return failed; }
    Stream& GetStream() const { return stream; }

private:
    Stream& stream;
    bool failed = false;
};
