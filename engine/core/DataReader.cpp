/*
 * Serves reads from a window of bytes between cursor and end; the inline reads in the header copy
 * from it, and whatever it cannot satisfy lands in BytesSlow. That slow path attaches to the
 * stream when needed, tests the length against the remaining data, then refills a block or calls
 * the stream. A failure or a Sync empties the window, so the fast path needs no test of its own
 * for either state. The composite reads for vectors, texts and table strings are built on these
 * primitives and pass their failures on.
 */
#include "engine/core/DataReader.h"

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Stream.h"
#include "engine/core/Vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

DataReader::DataReader(Stream& stream, const char* what)
    : stream(stream), name(what ? what : stream.GetName().c_str()) {
    Attach();
}

DataReader::~DataReader() {
    Sync();
}

void DataReader::Attach() {
    attached = true;
    uint32_t memorySize = 0;
    const uint8_t* bytes = stream.GetMemory(memorySize);
    const uint32_t position = stream.Tell();
    if (bytes) {
        access = Access::Memory;
        window = bytes;
        windowStart = 0;
        size = memorySize;
        // A stream standing past its end is clamped, so cursor never leaves the data.
        cursor = bytes + std::min(position, memorySize);
        end = bytes + memorySize;
    } else {
        access = stream.ReadsInBlocks() ? Access::Blocks : Access::Calls;
        // The block is kept across a Sync, so attaching again does not allocate a second one.
        if (access == Access::Blocks && !block) block = std::make_unique<uint8_t[]>(BlockSize);
        window = block.get();
        windowStart = position;
        size = stream.GetSize();
        // The window starts empty, so the first read goes to BytesSlow. In the call way it stays
        // empty for good.
        cursor = end = window;
    }
    // Attaching again after a failure must not reopen the window, or the fast path would succeed
    // on a failed reader.
    if (failed) end = cursor;
}

void DataReader::Sync() {
    if (!attached) return;
    // In the block way the stream is usually ahead: after one full block from offset 0 with 10
    // bytes consumed, it stands at 16384 and goes back to 10. This has to precede clearing
    // attached, which Windowed tests.
    if (Windowed()) stream.Seek(windowStart + At());
    attached = false;
    window = cursor = end = nullptr;
}

bool DataReader::BytesSlow(void* out, uint32_t length) {
    if (failed) return false;
    if (length == 0) return true;
    if (!attached) {
        Attach();
        // The fresh window may already hold the bytes, so the fast path gets another try. It
        // cannot loop, because attached is now true.
        return Bytes(out, length);
    }
    const uint32_t left = Remaining();
    // In memory the window's rest is all that remains, so a read too long for the fast path ends
    // here; only the block and call ways go further.
    if (length > left)
        return Fail("%s ends early at byte %u: %u bytes wanted, %u left", name.c_str(), Tell(),
                    length, left);
    if (access == Access::Blocks) return FromBlocks(static_cast<uint8_t*>(out), length);
    if (static_cast<uint32_t>(stream.Read(out, length)) != length)
        return Fail("%s ends early: the stream delivered fewer than %u bytes", name.c_str(),
                    length);
    return true;
}

// The stream stands at windowStart + limit: the window's rest, then a read straight into out
// for a long run or a new block for a short one.
bool DataReader::FromBlocks(uint8_t* out, uint32_t length) {
    // Example: with a full block from offset 0 and the reader at 16380, a read of 8 copies 4
    // bytes, moves windowStart to 16384, loads the next block and copies 4 more, leaving the
    // reader at 16388.
    const uint32_t rest = Held();
    if (rest > 0) memcpy(out, cursor, rest);
    out += rest;
    length -= rest;
    windowStart += uint32_t(end - window);
    cursor = end = window;
    if (length >= BlockSize) {
        const int32_t got = stream.Read(out, length);
        // Counts only what arrived, so that Tell still agrees with the stream after a short read.
        windowStart += got > 0 ? uint32_t(got) : 0;
        if (uint32_t(got) != length)
            return Fail("%s ends early: the stream delivered fewer than %u bytes", name.c_str(),
                        length);
        return true;
    }
    const int32_t got = stream.Read(block.get(), std::min(BlockSize, size - windowStart));
    const uint32_t filled = got > 0 ? uint32_t(got) : 0;
    end = window + filled;
    if (filled < length) {
        cursor = end;
        return Fail("%s ends early: the stream delivered fewer than %u bytes", name.c_str(),
                    length);
    }
    memcpy(out, window, length);
    cursor = window + length;
    return true;
}

bool DataReader::Floats(float* out, uint32_t count) {
    // CanHold multiplies in 64 bits and so guards the 32-bit product: a count of 0x40000001 would
    // wrap to 4 bytes there, but is refused first.
    return CanHold(count, 4, "floats") && Bytes(out, count * 4);
}

bool DataReader::ReadVec3(Vec3& out) {
    float v[3];
    if (!Bytes(v, sizeof v)) return false;
    out = Vec3{v[0], v[1], v[2]};
    return true;
}

bool DataReader::ReadVec4(Quat& out) {
    float v[4];
    if (!Bytes(v, sizeof v)) return false;
    out = Quat{v[0], v[1], v[2], v[3]};
    return true;
}

bool DataReader::FiniteF32(float& out, const char* what) {
    float value = 0.0f;
    if (!F32(value)) return false;
    // The four bytes are already consumed, hence Tell() - 4 in the message; out keeps its old
    // value.
    if (!std::isfinite(value))
        return Fail("%s: %s at byte %u is not a number", name.c_str(), what, Tell() - 4);
    out = value;
    return true;
}

bool DataReader::Skip(uint32_t length) {
    if (failed) return false;
    Use();
    if (length > Remaining())
        return Fail("%s ends early at byte %u: %u bytes to skip, %u left", name.c_str(), Tell(),
                    length, Remaining());
    if (Windowed() && length <= Held()) {
        cursor += length;
        return true;
    }
    return MoveTo(Tell() + length);
}

bool DataReader::Seek(uint32_t offset) {
    if (failed) return false;
    Use();
    if (offset > Size())
        return Fail("%s: offset %u past the end (%u bytes)", name.c_str(), offset, Size());
    // The lower bound comes first because the unsigned subtraction would wrap below windowStart.
    // In a block covering 16384 to 32768, offset 20000 only moves cursor to window + 3616, whether
    // that is forwards or backwards.
    if (Windowed() && offset >= windowStart && offset - windowStart <= uint32_t(end - window)) {
        cursor = window + (offset - windowStart);
        return true;
    }
    return MoveTo(offset);
}

// A position outside the window (never in memory, whose window is all the data): the stream
// goes there and the next read fills a new block.
bool DataReader::MoveTo(uint32_t offset) {
    if (access == Access::Memory) {
        cursor = window + offset;
        return true;
    }
    stream.Seek(offset);
    if (access == Access::Blocks) {
        // FromBlocks relies on the stream standing at the end of the window, so the window becomes
        // empty at the new offset.
        windowStart = offset;
        cursor = end = window;
    }
    return true;
}

uint32_t DataReader::Tell() const {
    return Windowed() ? windowStart + At() : stream.Tell();
}

uint32_t DataReader::Size() const {
    return Windowed() ? size : stream.GetSize();
}

uint32_t DataReader::Remaining() const {
    const uint32_t total = Size();
    const uint32_t position = Tell();
    // A position past the end gives 0 instead of a wrapped, huge count.
    return position < total ? total - position : 0;
}

bool DataReader::CanHold(uint32_t count, uint32_t itemSize, const char* what) {
    if (failed) return false;
    Use();
    if (uint64_t(count) * itemSize > Remaining())
        return Fail("%s ends early: %u %s need more than the %u bytes left", name.c_str(), count,
                    what, Remaining());
    return true;
}

namespace {

// A text ends at its first zero byte; one that ends at once is the empty text, as a zero length
// gives, so that the two cannot stand as two names that write alike.
PooledString InternText(const char* text, uint16_t length) {
    PooledString interned = PooledString::FromRange(text, text + length);
    return interned.Length() == 0 ? PooledString::Empty : interned;
}

} // namespace

bool DataReader::Text(PooledString& out) {
    uint16_t length = 0;
    if (!U16(length)) return false;
    if (length == 0) {
        out = PooledString::Empty;
        return true;
    }
    // Interned straight from the window when the whole text is in it.
    if (length <= Held()) {
        const char* text = reinterpret_cast<const char*>(cursor);
        // Nothing may be read between taking text and interning it, since a refill would overwrite
        // the block it points into.
        cursor += length;
        out = InternText(text, length);
        return true;
    }
    if (!TextSlow(scratch, length)) return false;
    out = InternText(scratch.data(), length);
    return true;
}

// A text that is not all in the window.
bool DataReader::TextSlow(std::string& out, uint16_t length) {
    // Checked before the resize, so a length the data cannot back does not grow the string.
    if (!CanHold(length, 1, "text bytes")) return false;
    out.resize(length);
    return Bytes(out.data(), length);
}

bool DataReader::SkipText() {
    uint16_t length = 0;
    return U16(length) && Skip(length);
}

bool DataReader::String(const PooledString*& out) {
    int32_t index;
    if (!I32(index)) return false;
    if (index < 0 || uint32_t(index) >= stringCount || strings == nullptr)
        return Fail("%s names string %d outside the string table (%u entries)", name.c_str(), index,
                    stringCount);
    // Points into the caller's table, so the result lasts only as long as that table stays in
    // place.
    out = &strings[index];
    return true;
}

bool DataReader::Enter(int maxDepth, const char* what) {
    if (failed) return false;
    // With maxDepth 3 the fourth nested Enter fails. A refused Enter leaves depth alone and must
    // not be paired with a Leave.
    if (depth >= maxDepth)
        return Fail("%s: %s nested deeper than %d", name.c_str(), what, maxDepth);
    ++depth;
    return true;
}

bool DataReader::Fail(const char* format, ...) {
    if (!failed) {
        char text[512];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // Passed as an argument, not as the format, because the text may hold percent signs from
        // file names.
        LogErrorPrintf("%s", text);
    }
    failed = true;
    // Empties the window without moving cursor, so Tell still reports where reading stopped.
    end = cursor;
    return false;
}
