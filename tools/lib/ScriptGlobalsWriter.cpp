/*
 * Turns script values into the tagged byte stream of a globals blob. The ScriptValue factories set
 * the type and the one matching field, WriteValue picks the payload by that type, and Add appends
 * a finished Pair to the buffer that Finish copies out. Globals therefore appear in the order of
 * the Add and Raw calls, and duplicate names are all kept.
 */
#include "tools/lib/ScriptGlobalsWriter.h"

#include <cstring>

ScriptValue ScriptValue::Bool(bool value) {
    ScriptValue v;
    v.type = TypeBoolean;
    v.boolean = value;
    return v;
}

ScriptValue ScriptValue::Number(double value) {
    ScriptValue v;
    v.type = TypeNumber;
    v.number = value;
    return v;
}

ScriptValue ScriptValue::String(std::string value) {
    ScriptValue v;
    v.type = TypeString;
    v.text = std::move(value);
    return v;
}

ScriptValue ScriptValue::Table(std::vector<ScriptPair> pairs) {
    ScriptValue v;
    v.type = TypeTable;
    v.pairs = std::move(pairs);
    return v;
}

ScriptValue ScriptValue::Unknown(uint32_t type) {
    ScriptValue v;
    v.type = type;
    return v;
}

void ScriptGlobalsWriter::WriteValue(StreamWriter& out, const ScriptValue& value) {
    out.U32(value.type);
    switch (value.type) {
    case ScriptValue::TypeBoolean:
        out.U8(value.boolean ? 1 : 0);
        break;
    case ScriptValue::TypeNumber: {
        uint64_t bits = 0;
        // Copies the double's bit pattern rather than converting its value. The low word goes
        // first, so 1.0 is written as 0 and then 0x3FF00000.
        std::memcpy(&bits, &value.number, sizeof bits);
        out.U32(uint32_t(bits));
        out.U32(uint32_t(bits >> 32));
        break;
    }
    case ScriptValue::TypeString:
        out.String(value.text);
        break;
    case ScriptValue::TypeTable:
        // Tables nest by recursion, each with its own end marker; an empty table is just its type
        // and a 0 byte.
        for (const auto& [key, inner] : value.pairs) {
            out.U8(1);
            WriteValue(out, key);
            WriteValue(out, inner);
        }
        out.U8(0);
        break;
    // Other types end after the type code, so nothing tells a reader how to skip them.
    default:
        break;
    }
}

std::vector<uint8_t> ScriptGlobalsWriter::Pair(const ScriptValue& key, const ScriptValue& value) {
    StreamWriter pair;
    pair.U8(1);
    WriteValue(pair, key);
    WriteValue(pair, value);
    return pair.Data();
}

void ScriptGlobalsWriter::Add(const std::string& name, const ScriptValue& value) {
    const std::vector<uint8_t> pair = Pair(ScriptValue::String(name), value);
    out.Bytes(pair.data(), pair.size());
}

void ScriptGlobalsWriter::Raw(const std::vector<uint8_t>& bytes) {
    out.Bytes(bytes.data(), bytes.size());
}

std::vector<uint8_t> ScriptGlobalsWriter::Finish(bool withEnd) const {
    // Working on a copy keeps the end marker out of the buffer, so more globals can be added after
    // a Finish.
    std::vector<uint8_t> blob = out.Data();
    if (withEnd) blob.push_back(0);
    return blob;
}
