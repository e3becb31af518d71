/*
 * Writes each section as a u16 count followed by tagged records. The section writers put out the
 * tag and call the record writer only for the tag they know, so a record with another tag is still
 * counted but adds just its one tag byte.
 */
#include "tools/lib/LevelTypeWriter.h"

#include "tools/lib/StreamWriter.h"

void WriteTypeRecord(StreamWriter& out, const TypeRecordDesc& type) {
    out.S32(type.id);
    out.S32(type.name);
    out.U8(type.flag);
}

void WriteNameListRecord(StreamWriter& out, const NameListDesc& list) {
    out.S32(list.name);
    out.U16(uint16_t(list.entries.size()));
    for (int32_t entry : list.entries) out.S32(entry);
}

void WriteTypeSection(StreamWriter& out, const std::vector<TypeRecordDesc>& types) {
    out.U16(uint16_t(types.size()));
    for (const TypeRecordDesc& type : types) {
        out.U8(type.tag);
        if (type.tag == 't') WriteTypeRecord(out, type);
    }
}

void WriteNameListSection(StreamWriter& out, const std::vector<NameListDesc>& lists) {
    out.U16(uint16_t(lists.size()));
    for (const NameListDesc& list : lists) {
        out.U8(list.tag);
        if (list.tag == 'y') WriteNameListRecord(out, list);
    }
}
