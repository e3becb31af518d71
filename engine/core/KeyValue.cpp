#include "engine/core/KeyValue.h"

#include "engine/core/KeyValueTable.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "engine/core/WritableStream.h"

#include <cstring>

KeyValue::KeyValue(int32_t type) : type(type) {
    if (type == TypeTable) nested = std::make_shared<KeyValueTable>();
}

KeyValue::KeyValue(const void* bytes, uint32_t length)
    : type(TypeBlob), blob(std::make_shared<ByteBuffer>(bytes, length)) {}

bool KeyValue::Read(Stream& stream, int depth) {
    uint8_t typeByte = 0;
    uint32_t size = 0;
    if (stream.ReadU8(typeByte) != 1 || stream.ReadU32(size) != 4) return false;
    type = typeByte;
    switch (type) {
    case TypeNone:
        if (size > StreamRemaining(stream)) return false;
        stream.Skip(int32_t(size));
        return true;
    case TypeInteger:
    case TypeFourByte: {
        uint32_t value = 0;
        if (stream.ReadU32(value) != 4) return false;
        number = int32_t(value);
        return true;
    }
    case TypeString: {
        uint16_t length = 0;
        if (stream.ReadU16(length) != 2 || length > StreamRemaining(stream)) return false;
        text.resize(length);
        return length == 0 || stream.Read(text.data(), length) == int32_t(length);
    }
    case TypeBlob:
        if (size == 0) return true;
        // Bounded by the bytes that are really there, so a lying size allocates nothing.
        if (size > StreamRemaining(stream)) return false;
        if (!blob) blob = std::make_shared<ByteBuffer>();
        blob->Resize(size, true);
        if (blob->Size() != size) return false;
        return stream.Read(blob->Data(), size) == int32_t(size);
    case TypeTable:
        if (depth + 1 > MaxDepth) return false;
        if (!nested) nested = std::make_shared<KeyValueTable>();
        return nested->Read(stream, depth + 1) == 1;
    default:
        return true;
    }
}

uint32_t KeyValue::GetPayloadSize() const {
    switch (type) {
    case TypeInteger:
    case TypeFourByte:
        return 4;
    case TypeString:
        return uint32_t(text.size() > 65535 ? 65535 : text.size()) + 2;
    case TypeBlob:
        return blob ? blob->Size() : 0;
    case TypeTable:
        return nested ? nested->GetPayloadSize() : 4;
    default:
        return 0;
    }
}

void KeyValue::Write(WritableStream& stream) const {
    const uint8_t typeByte = uint8_t(type);
    stream.Write(&typeByte, 1);
    WriteInt32(stream, int32_t(GetPayloadSize()));
    switch (type) {
    case TypeInteger:
    case TypeFourByte:
        WriteInt32(stream, number);
        break;
    case TypeString: {
        // The 16-bit length cannot say more; the size field above agrees with the cut.
        const uint16_t length = uint16_t(text.size() > 65535 ? 65535 : text.size());
        WriteU16(stream, length);
        if (length) stream.Write(text.data(), length);
        break;
    }
    case TypeBlob:
        if (blob && blob->Size()) stream.Write(blob->Data(), blob->Size());
        break;
    case TypeTable:
        if (nested) {
            nested->Write(stream);
        } else {
            WriteInt32(stream, 0);
        }
        break;
    default:
        break;
    }
}

void KeyValue::SetNestedTable(KeyValueTable* table) {
    nested.reset(table);
}

ByteBuffer& KeyValue::GetBlobBuffer() {
    if (!blob) blob = std::make_shared<ByteBuffer>();
    return *blob;
}

void KeyValue::SetBlobFromStream(Stream& stream) {
    if (readOnly) return;
    ByteBuffer& buffer = GetBlobBuffer();
    const uint32_t size = stream.GetSize();
    buffer.Resize(size, true);
    stream.Seek(0);
    const int32_t got = size ? stream.Read(buffer.Data(), size) : 0;
    if (got < int32_t(size)) buffer.Resize(uint32_t(got > 0 ? got : 0), true);
    type = TypeBlob;
}
