#pragma once
// Writers of the level entity record and of the property records it carries, with values of
// every type, embedded objects included. Names and labels are string table indices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StreamWriter;
struct EntityRecordDesc;

// The file's one-bit type mask of property type t (0 to 7).
constexpr uint16_t PropertyTypeMask(int type) {
    return uint16_t(1u << (type + 1));
}

struct PropertyValueDesc {
    int32_t label = 0;
    float number = 0.0f; // Float
    int32_t first = 0;   // IntLabel value, Int, IntPair first; LabelPair first string index
    int32_t second = 0;  // IntLabel string index, IntPair second; LabelPair second string index
    std::string text;    // Text
    std::vector<float> floats; // Vector: its count byte is the size
    // Object: the present byte, the tag, the type id and the record; after a tag other than
    // 'e' nothing follows.
    bool present = true;
    uint8_t tag = 'e';
    int32_t typeId = 0;
    std::shared_ptr<EntityRecordDesc> object;
};

struct PropertyRecordDesc {
    uint8_t tag = 'p'; // another tag writes that byte alone
    int32_t name = 0;
    bool keep = false;
    uint16_t mask = PropertyTypeMask(0);
    std::vector<PropertyValueDesc> values; // the count is their number
};

struct EntityRecordDesc {
    int32_t id = 0;
    int32_t name = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int32_t clipId = 0;
    uint32_t startFrame = 0;
    uint32_t endFrame = 0;
    int32_t parentId = 0;
    uint32_t linkFlags = 0;
    std::vector<PropertyRecordDesc> properties;
};

void WriteEntityRecord(StreamWriter& out, const EntityRecordDesc& entity);
// The property record after its 'p' tag: name, keep flag, mask, count, values.
void WritePropertyRecord(StreamWriter& out, const PropertyRecordDesc& property);
// The form without name and keep flag (clip keys): mask, count, values.
void WritePropertyValues(StreamWriter& out, uint16_t mask,
                         const std::vector<PropertyValueDesc>& values);
