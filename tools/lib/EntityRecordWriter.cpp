/*
 * Serialises entity records and their properties into a StreamWriter. An entity writes its fixed
 * fields and then each property, whose mask decides the layout of its values. An object value
 * holds a whole entity, so the writers call each other recursively. The fields carry no names,
 * which makes their order and conditions the format itself.
 */
#include "tools/lib/EntityRecordWriter.h"

#include "tools/lib/StreamWriter.h"

namespace {

// The reader's rule: the highest set bit minus 1; masks 0 and 1 give no defined type.
int TypeOfMask(uint16_t mask) {
    // Type 255 matches no case in WriteValue, so such values take the default form with one
    // integer. For a normal mask such as 8, the highest bit is 3 and the type 2.
    if (mask < 2) return 255;
    // A mask of at least 2 has a bit set, so the search below is sure to stop.
    int highest = 15;
    while ((mask & (1u << highest)) == 0) --highest;
    return highest - 1;
}

void WriteValue(StreamWriter& out, int type, const PropertyValueDesc& value) {
    // The label precedes the value for every type.
    out.S32(value.label);
    switch (type) {
    case 0:
        out.F32(value.number);
        break;
    case 1:
    case 5:
    case 7:
        out.S32(value.first);
        out.S32(value.second);
        break;
    case 2:
        out.S32(value.first);
        break;
    case 3:
        // The text follows its byte length and has no terminator.
        out.S32(int32_t(value.text.size()));
        out.Bytes(value.text.data(), value.text.size());
        break;
    case 4:
        out.U8(value.present ? 1 : 0);
        if (!value.present) break;
        out.U8(value.tag);
        if (value.tag != 'e') break; // a null value: nothing follows another tag
        out.U8(0);
        out.S32(value.typeId);
        // The embedded entity may hold objects of its own. An entity that contained itself through
        // these pointers would recurse without end.
        if (value.object) WriteEntityRecord(out, *value.object);
        break;
    case 6:
        out.U8(uint8_t(value.floats.size()));
        for (float f : value.floats) out.F32(f);
        break;
    default:
        out.S32(value.first);
        break;
    }
}

} // namespace

void WritePropertyValues(StreamWriter& out, uint16_t mask,
                         const std::vector<PropertyValueDesc>& values) {
    out.U16(mask);
    out.U16(uint16_t(values.size()));
    // One mask covers the whole record, so all its values are written in the same layout.
    int type = TypeOfMask(mask);
    for (const PropertyValueDesc& value : values) WriteValue(out, type, value);
}

void WritePropertyRecord(StreamWriter& out, const PropertyRecordDesc& property) {
    out.S32(property.name);
    out.U8(property.keep ? 1 : 0);
    WritePropertyValues(out, property.mask, property.values);
}

void WriteEntityRecord(StreamWriter& out, const EntityRecordDesc& entity) {
    out.S32(entity.id);
    out.S32(entity.name);
    for (float f : entity.position) out.F32(f);
    for (float f : entity.rotation) out.F32(f);
    for (float f : entity.scale) out.F32(f);
    out.S32(entity.clipId);
    // The frames exist only with a clip and the link flags only with a parent, so the id before
    // them tells a reader whether they follow.
    if (entity.clipId != 0) {
        out.U32(entity.startFrame);
        out.U32(entity.endFrame);
    }
    out.S32(entity.parentId);
    if (entity.parentId != 0) out.U32(entity.linkFlags);
    // Every property counts here, including those whose tag is written alone.
    out.U16(uint16_t(entity.properties.size()));
    for (const PropertyRecordDesc& property : entity.properties) {
        out.U8(property.tag);
        if (property.tag == 'p') WritePropertyRecord(out, property);
    }
}
