/*
 * Moves one typed value between memory and a byte stream as a type byte, a 32-bit size and a
 * payload. Write takes the size field from GetPayloadSize before it emits the payload, so a change
 * to one of these two methods needs the same change in the other, and in Read. Tables recurse
 * through KeyValueTable.
 */
#include "engine/core/KeyValue.h"

#include "engine/core/DataReader.h"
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

bool KeyValue::Read(DataReader& in) {
    uint8_t typeByte = 0;
    uint32_t size = 0;
    if (!in.U8(typeByte) || !in.U32(size)) return false;
    // Stored before the payload is read, so a failed Read can leave the new type with an
    // incomplete value. Numbers, strings and tables find their own end and do not use the size.
    type = typeByte;
    switch (type) {
    case TypeNone:
        return in.Skip(size);
    case TypeInteger:
    case TypeFourByte:
        return in.I32(number);
    case TypeString:
        return in.Text(text);
    case TypeBlob: {
        if (size == 0) return true;
        // Bounded by the bytes that are really there, so a lying size allocates nothing.
        if (!in.CanHold(size, 1, "blob bytes")) return false;
        if (!blob) blob = std::make_shared<ByteBuffer>();
        blob->Resize(size, true);
        // Comparing the size is how a failed allocation is noticed before bytes are read into the
        // buffer.
        if (blob->Size() != size)
            return in.Fail("KeyValue: no memory for a blob of %u bytes", size);
        return in.Bytes(blob->Data(), size);
    }
    case TypeTable: {
        // A table may hold values that are tables again, so the depth is checked before each
        // descent; input nested too deeply fails instead of recursing on.
        DataReaderDepth level(in, MaxDepth, "tables");
        if (!level.ok()) return false;
        if (!nested) nested = std::make_shared<KeyValueTable>();
        return nested->Read(in) == 1;
    }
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
        // The 2 is the length prefix: "abc" counts 5, and a text of 70000 bytes is cut and counts
        // 65537.
        return uint32_t(text.size() > 65535 ? 65535 : text.size()) + 2;
    case TypeBlob:
        return blob ? blob->Size() : 0;
    case TypeTable:
        // The 4 stands for the zero that Write emits in place of a table that is not there.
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

// Takes ownership: the table must come from new, and the caller must not delete it. This value
// lets go of its former table, and type stays as it was.
void KeyValue::SetNestedTable(KeyValueTable* table) {
    nested.reset(table);
}

ByteBuffer& KeyValue::GetBlobBuffer() {
    if (!blob) blob = std::make_shared<ByteBuffer>();
    return *blob;
}

// Replaces the blob with the whole stream, wherever its position was, and leaves a read-only value
// unchanged. The stream must already be open for reading.
void KeyValue::SetBlobFromStream(Stream& stream) {
    if (readOnly) return;
    ByteBuffer& buffer = GetBlobBuffer();
    const uint32_t size = stream.GetSize();
    buffer.Resize(size, true);
    stream.Seek(0);
    const int32_t got = size ? stream.Read(buffer.Data(), size) : 0;
    // The blob is cut to the bytes that arrived: 60 of 100 leave a size of 60, and a negative
    // count leaves 0.
    if (got < int32_t(size)) buffer.Resize(uint32_t(got > 0 ? got : 0), true);
    type = TypeBlob;
}
