#pragma once
// One typed value of a key-value table: none, integer, four-byte value, string, blob or nested
// table. Copies share the blob and the nested table.
#include "engine/core/ByteBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

class DataReader;
class KeyValueTable;
class Stream;
class WritableStream;

class KeyValue {
public:
    enum Type : int32_t {
        TypeNone = 0,
        TypeInteger = 1,
        TypeFourByte = 2,
        TypeString = 3,
        TypeBlob = 4,
        TypeTable = 5,
    };

    // Deepest nesting a reader accepts; deeper files are damaged.
    static constexpr int MaxDepth = 32;

    KeyValue() = default;
    // Type 5 gets an empty nested table of its own.
    explicit KeyValue(int32_t type);
    // Type 4 with a copy of the bytes.
    KeyValue(const void* bytes, uint32_t length);

    // False when the data ends inside the value or its sizes cannot be right; the reader's
    // depth counts the tables around it.
    bool Read(DataReader& in);
    void Write(WritableStream& stream) const;
    // The number written as the size field.
    uint32_t GetPayloadSize() const;

    void SetNestedTable(KeyValueTable* table);
    // The blob, created empty when there is none.
    ByteBuffer& GetBlobBuffer();
    // Copies the whole stream into the blob and makes the value type 4; a read-only value is
    // left unchanged.
    void SetBlobFromStream(Stream& stream);

    int32_t GetInt(int32_t fallback) const { return type == TypeInteger ? number : fallback; }

    bool readOnly = false;
    int32_t type = TypeNone;
    int32_t number = 0;
    std::shared_ptr<ByteBuffer> blob;
    std::shared_ptr<KeyValueTable> nested;
    std::string text;
};
