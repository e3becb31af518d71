#pragma once
// The one checked reader of every binary format. Every read tests that the data holds all of its
// bytes; the first failure writes one log line naming the file, and from then on every read of
// this reader fails (the failure is sticky), so a record reader can stop at its next test.
// Values are little-endian, as the files are.
//
// The reader carries what a load needs besides the bytes: the file name for the log line, the
// string table that records index into, and the nesting depth of nested records.
//
// Over a stream whose bytes are in memory (memory and mapped streams) the reader walks the bytes
// directly; over other streams it reads through the stream. The stream's position follows the
// reader's at every Sync and when the reader goes.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <string>

class Stream;
struct Quat;
struct Vec3;

class DataReader {
public:
    // What a format's record readers make and register their objects through (a level's
    // scene). The reader only carries it; each format finds its own kind by dynamic_cast.
    class Context {
    public:
        virtual ~Context() = default;
    };

    // what names the data in the log line ("level file a04.bquarn"); null takes the stream's
    // name.
    explicit DataReader(Stream& stream, const char* what = nullptr);
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;
    ~DataReader();

    bool U8(uint8_t& out) { return Bytes(&out, 1); }
    bool U16(uint16_t& out) { return Bytes(&out, 2); }
    bool U32(uint32_t& out) { return Bytes(&out, 4); }
    bool I32(int32_t& out) { return Bytes(&out, 4); }
    bool F32(float& out) { return Bytes(&out, 4); }
    bool Floats(float* out, uint32_t count);
    bool Bytes(void* out, uint32_t length);
    // 12 bytes (x, y, z) and 16 bytes (x, y, z, w); the value changes only when all came.
    bool ReadVec3(Vec3& out);
    bool ReadVec4(Quat& out);
    bool Skip(uint32_t length);
    // Moves to an offset within the data; past the end fails.
    bool Seek(uint32_t offset);
    uint32_t Tell() const;
    uint32_t Size() const;
    // Bytes between the position and the end of the data.
    uint32_t Remaining() const;
    // Tests that count items of at least itemSize bytes each can still follow.
    bool CanHold(uint32_t count, uint32_t itemSize, const char* what);

    // A 16-bit length and that many bytes, interned. The empty text is PooledString::Empty.
    bool Text(PooledString& out);
    // The same into a standard string (no interning).
    bool Text(std::string& out);
    // Skips a 16-bit length and its bytes.
    bool SkipText();

    // The string table that index reads resolve against; the table stays the caller's.
    void SetStringTable(const PooledString* table, uint32_t count) {
        strings = table;
        stringCount = count;
    }
    uint32_t GetStringCount() const { return stringCount; }
    // An int32 index into the string table, as a pointer to its entry.
    bool String(const PooledString*& out);

    void SetContext(Context* loading) { context = loading; }
    Context* GetContext() const { return context; }

    // Nesting of records: Enter fails (with the log line) past maxDepth levels; each successful
    // Enter is matched by a Leave. DepthScope does both.
    bool Enter(int maxDepth, const char* what);
    void Leave() { --depth; }
    int GetDepth() const { return depth; }

    // Logs the failure (only the first of this reader) and returns false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Failed() const { return failed; }

    // Brings the stream's position to the reader's.
    void Sync();
    Stream& GetStream() const { return stream; }

private:
    Stream& stream;
    const PooledString* strings = nullptr;
    uint32_t stringCount = 0;
    Context* context = nullptr;
    int depth = 0;
    bool failed = false;
    std::string name;
};

// Enters one nesting level for its lifetime; ok() says whether the level was within the bound.
class DataReaderDepth {
public:
    DataReaderDepth(DataReader& reader, int maxDepth, const char* what)
        : reader(reader), entered(reader.Enter(maxDepth, what)) {}
    ~DataReaderDepth() {
        if (entered) reader.Leave();
    }
    DataReaderDepth(const DataReaderDepth&) = delete;
    DataReaderDepth& operator=(const DataReaderDepth&) = delete;
    bool ok() const { return entered; }

private:
    DataReader& reader;
    bool entered;
};
