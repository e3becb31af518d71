#pragma once
// The one checked reader of every binary format. Every read tests that the data holds all of its
// bytes; the first failure writes one log line naming the file, and from then on every read of
// this reader fails (the failure is sticky), so a record reader can stop at its next test.
// Values are little-endian, as the files are.
//
// The reader carries what a load needs besides the bytes: the file name for the log line, the
// string table that records index into, and the nesting depth of nested records.
//
// How the bytes are reached: over a stream whose bytes are in memory (memory and mapped streams)
// the reader walks them directly; over the stdio stream it reads ahead in blocks; over any other
// stream every read goes through the stream. In the first two ways the stream's position is not
// the reader's while the reader is in use: Sync() (and the destructor) brings the stream to the
// reader's position and hands the stream over, and the reader's next use takes the stream's
// position again. So code that reads the stream itself runs between a Sync() (or HandOver())
// and the reader's next call, and no second reader works on the stream while this one is in
// use. Nothing writes the stream while a reader is in use, and the stream outlives the reader
// (its destructor brings the stream to its position).
#include "engine/core/PooledString.h"

#include <cstdint>
#include <cstring>
#include <memory>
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

    bool U8(uint8_t& out) { return Value(out); }
    bool U16(uint16_t& out) { return Value(out); }
    bool U32(uint32_t& out) { return Value(out); }
    bool I32(int32_t& out) { return Value(out); }
    bool F32(float& out) { return Value(out); }
    // A float that must be a number: infinities and NaNs fail (logged, naming what).
    bool FiniteF32(float& out, const char* what);
    bool Floats(float* out, uint32_t count);
    bool Bytes(void* out, uint32_t length) {
        if (length != 0 && length <= Held()) {
            memcpy(out, cursor, length);
            cursor += length;
            return true;
        }
        return BytesSlow(out, length);
    }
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
    bool Text(std::string& out) {
        uint16_t length = 0;
        if (!U16(length)) return false;
        if (length <= Held()) {
            out.assign(reinterpret_cast<const char*>(cursor), length);
            cursor += length;
            return true;
        }
        return TextSlow(out, length);
    }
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
    // Enter is matched by a Leave. DataReaderDepth does both.
    bool Enter(int maxDepth, const char* what);
    void Leave() { --depth; }
    int GetDepth() const { return depth; }

    // Logs the failure (only the first of this reader) and returns false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Failed() const { return failed; }
    // What the log lines name.
    const std::string& GetName() const { return name; }

    // Brings the stream's position to the reader's and hands the stream over until the reader's
    // next call (see the top of this file).
    void Sync();
    // Sync(), then the stream, for code that reads it directly.
    Stream& HandOver() {
        Sync();
        return stream;
    }
    // The stream as it is; its position is the reader's only after Sync().
    Stream& GetStream() const { return stream; }

private:
    enum class Access : uint8_t { Memory, Blocks, Calls };
    static constexpr uint32_t BlockSize = 16384;

    // A fixed-width copy from the window, so that a typed read is a compare and a load. The slow
    // path reads into a value of its own, so that out need not live in memory (it can stay in a
    // register of the caller), and out changes only when the read succeeds.
    template <typename T>
    bool Value(T& out) {
        if (sizeof(T) <= Held()) {
            memcpy(&out, cursor, sizeof(T));
            cursor += sizeof(T);
            return true;
        }
        T value;
        if (!BytesSlow(&value, uint32_t(sizeof(T)))) return false;
        out = value;
        return true;
    }
    // Bytes of the window ahead of the reader, and the reader's place in the window.
    uint32_t Held() const { return uint32_t(end - cursor); }
    uint32_t At() const { return uint32_t(cursor - window); }
    bool BytesSlow(void* out, uint32_t length);
    bool TextSlow(std::string& out, uint16_t length);
    bool FromBlocks(uint8_t* out, uint32_t length);
    bool MoveTo(uint32_t offset);
    // Takes the stream's bytes, size and position (at construction and after a Sync).
    void Attach();
    void Use() {
        if (!attached) Attach();
    }
    // The reader keeps a position and size of its own (memory and block ways) while attached;
    // in the call way they are the stream's.
    bool Windowed() const { return attached && access != Access::Calls; }

    Stream& stream;
    // The bytes from stream offset windowStart on: all of them (memory) or one block. The reader
    // is at cursor, and the window's bytes end at end. A failure or a Sync sets end to cursor,
    // so that every read takes the slow path.
    const uint8_t* window = nullptr;
    const uint8_t* cursor = nullptr;
    const uint8_t* end = nullptr;
    uint32_t windowStart = 0;
    uint32_t size = 0;
    Access access = Access::Calls;
    bool attached = false;
    std::unique_ptr<uint8_t[]> block;
    std::string scratch;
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
