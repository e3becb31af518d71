#pragma once
// Writers of a level's type records ('t') and name-list records ('y') and of the two sections
// that hold them: a u16 count of tagged records.
#include <cstdint>
#include <vector>

class StreamWriter;

struct TypeRecordDesc {
    int32_t id = 0;
    int32_t name = 0; // string table index
    uint8_t flag = 0;
    uint8_t tag = 't'; // another tag writes that byte alone
};

struct NameListDesc {
    int32_t name = 0;
    std::vector<int32_t> entries; // string table indices
    uint8_t tag = 'y';
};

// The record after its tag.
void WriteTypeRecord(StreamWriter& out, const TypeRecordDesc& type);
void WriteNameListRecord(StreamWriter& out, const NameListDesc& list);
void WriteTypeSection(StreamWriter& out, const std::vector<TypeRecordDesc>& types);
void WriteNameListSection(StreamWriter& out, const std::vector<NameListDesc>& lists);
