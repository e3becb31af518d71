#pragma once
// Writes the script globals blob of a level save ("levelScript"): pairs of a name and a value,
// each pair u8 1, the name as a type-4 value and the value; u8 0 ends the list. A value is a u32
// type (1 boolean, 3 number, 4 string, 5 table) and its payload; a table is a pair list of plain
// keys and values. Damaged blobs come from Raw bytes, unknown types and leaving the end out.
#include "tools/lib/StreamWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScriptPair;

struct ScriptValue {
    static constexpr uint32_t TypeBoolean = 1;
    static constexpr uint32_t TypeNumber = 3;
    static constexpr uint32_t TypeString = 4;
    static constexpr uint32_t TypeTable = 5;

    uint32_t type = TypeBoolean;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<ScriptPair> pairs;

    static ScriptValue Bool(bool value);
    static ScriptValue Number(double value);
    static ScriptValue String(std::string value);
    static ScriptValue Table(std::vector<ScriptPair> pairs);
    // A value of another type code, written without a payload.
    static ScriptValue Unknown(uint32_t type);
};

struct ScriptPair {
    ScriptValue key;
    ScriptValue value;
};

class ScriptGlobalsWriter {
public:
    // One global.
    void Add(const std::string& name, const ScriptValue& value);
    // Bytes as they are, for damaged blobs.
    void Raw(const std::vector<uint8_t>& bytes);
    // The blob, with the end marker unless told otherwise.
    std::vector<uint8_t> Finish(bool withEnd = true) const;

    // One pair record (marker, key, value): the bytes the host writes for one global.
    static std::vector<uint8_t> Pair(const ScriptValue& key, const ScriptValue& value);
    static void WriteValue(StreamWriter& out, const ScriptValue& value);

private:
    StreamWriter out;
};
