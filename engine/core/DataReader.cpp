#include "engine/core/DataReader.h"

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamValues.h"
#include "engine/core/Vec3.h"

#include <cstdarg>
#include <cstdio>

DataReader::DataReader(Stream& stream, const char* what)
    : stream(stream), name(what ? what : stream.GetName().c_str()) {}

DataReader::~DataReader() {
    Sync();
}

bool DataReader::Bytes(void* out, uint32_t length) {
    if (failed) return false;
    if (length == 0) return true;
    if (length > Remaining())
        return Fail("%s ends early: %u bytes wanted, %u left", name.c_str(), length, Remaining());
    if (static_cast<uint32_t>(stream.Read(out, length)) != length)
        return Fail("%s ends early: the stream delivered fewer than %u bytes", name.c_str(),
                    length);
    return true;
}

bool DataReader::Floats(float* out, uint32_t count) {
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

bool DataReader::Skip(uint32_t length) {
    if (failed) return false;
    if (length > Remaining())
        return Fail("%s ends early: %u bytes to skip, %u left", name.c_str(), length, Remaining());
    stream.Seek(stream.Tell() + length);
    return true;
}

bool DataReader::Seek(uint32_t offset) {
    if (failed) return false;
    if (offset > Size())
        return Fail("%s: offset %u past the end (%u bytes)", name.c_str(), offset, Size());
    stream.Seek(offset);
    return true;
}

uint32_t DataReader::Tell() const {
    return stream.Tell();
}

uint32_t DataReader::Size() const {
    return stream.GetSize();
}

uint32_t DataReader::Remaining() const {
    return StreamRemaining(stream);
}

bool DataReader::CanHold(uint32_t count, uint32_t itemSize, const char* what) {
    if (failed) return false;
    if (uint64_t(count) * itemSize > Remaining())
        return Fail("%s ends early: %u %s need more than the %u bytes left", name.c_str(), count,
                    what, Remaining());
    return true;
}

bool DataReader::Text(PooledString& out) {
    std::string text;
    if (!Text(text)) return false;
    out = text.empty() ? PooledString::Empty
                       : PooledString::FromRange(text.data(), text.data() + text.size());
    return true;
}

bool DataReader::Text(std::string& out) {
    uint16_t length = 0;
    if (!U16(length) || !CanHold(length, 1, "text bytes")) return false;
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
    out = &strings[index];
    return true;
}

bool DataReader::Enter(int maxDepth, const char* what) {
    if (failed) return false;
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
        LogErrorPrintf("%s", text);
    }
    failed = true;
    return false;
}

void DataReader::Sync() {}
