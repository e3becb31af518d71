/*
 * Small builders that turn a name and a value into a property record ready for the entity record
 * writer. Each fills just the value fields that its type uses and passes them to Record, which
 * looks up the name in the string table and derives the mask.
 */
#pragma once
// Single-value property records for the definition writers: floats, ints, labels (string table
// indices) and float vectors.
#include "tools/lib/EntityRecordWriter.h"
#include "tools/lib/LevelStringTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace definition_properties {

// The numbers must agree with the cases of WriteValue in EntityRecordWriter.cpp. PropertyTypeMask
// turns them into one bit, so IntType gives 1 << 3 = 8 and VectorType 1 << 7 = 128.
enum Type : int { FloatType = 0, LabelType = 1, IntType = 2, ObjectType = 4, VectorType = 6 };

inline PropertyRecordDesc Record(LevelStringTable& strings, const char* name, int type,
                                 std::vector<PropertyValueDesc> values) {
    PropertyRecordDesc record;
    record.name = strings.Index(name);
    record.mask = PropertyTypeMask(type);
    record.values = std::move(values);
    return record;
}

inline PropertyRecordDesc Float(LevelStringTable& strings, const char* name, float value) {
    PropertyValueDesc v;
    v.number = value;
    return Record(strings, name, FloatType, {v});
}

// Separate from Int so that a caller can gather several values for one record.
inline PropertyValueDesc IntValue(int32_t value) {
    PropertyValueDesc v;
    v.first = value;
    return v;
}

inline PropertyRecordDesc Int(LevelStringTable& strings, const char* name, int32_t value) {
    return Record(strings, name, IntType, {IntValue(value)});
}

inline PropertyRecordDesc Label(LevelStringTable& strings, const char* name,
                                const std::string& text) {
    PropertyValueDesc v;
    // The text's index goes into the second number; the first stays 0 and is written too.
    v.second = strings.Index(text);
    return Record(strings, name, LabelType, {v});
}

// All floats form one value, whose count is written as a single byte, so at most 255 fit.
inline PropertyRecordDesc Vector(LevelStringTable& strings, const char* name,
                                 std::vector<float> floats) {
    PropertyValueDesc v;
    v.floats = std::move(floats);
    return Record(strings, name, VectorType, {v});
}

} // namespace definition_properties
