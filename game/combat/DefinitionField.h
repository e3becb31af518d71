#pragma once
// One row of a definition's table of keys: the key, the member it fills and how the value is
// read. DefinitionKeys::Read walks a table in order, so the log lines for missing keys come in
// the order of the rows. A field whose key is missing keeps the value it has.
#include "engine/core/PooledString.h"

#include <cstdint>

// A percentage is kept as a fraction.
inline constexpr float PercentToFraction = 0.01f;

enum class DefinitionFieldKind : uint8_t {
    Int,
    Float,
    // A float multiplied by the row's scale once read (percent, degrees, seconds).
    ScaledFloat,
    Bool,
    String,
    // A model or animation file name, checked as DefinitionKeys::ResourceName does.
    ResourceName,
    // A "...Base" key and its "...Random" key, as DefinitionKeys::BaseAndRandom reads them.
    BaseAndRandom,
};

template <class Def>
struct DefinitionField {
    using Kind = DefinitionFieldKind;

    constexpr DefinitionField(const char* key, int32_t Def::*member)
        : key(key), kind(Kind::Int), intMember(member) {}
    constexpr DefinitionField(const char* key, float Def::*member)
        : key(key), kind(Kind::Float), floatMember(member) {}
    constexpr DefinitionField(const char* key, float Def::*member, float scale)
        : key(key), kind(Kind::ScaledFloat), floatMember(member), scale(scale) {}
    constexpr DefinitionField(const char* key, bool Def::*member)
        : key(key), kind(Kind::Bool), boolMember(member) {}
    constexpr DefinitionField(const char* key, PooledString Def::*member, Kind kind = Kind::String)
        : key(key), kind(kind), stringMember(member) {}
    constexpr DefinitionField(const char* base, const char* random, int32_t Def::*min,
                              int32_t Def::*max)
        : key(base), kind(Kind::BaseAndRandom), intMember(min), randomKey(random), maxMember(max) {}

    const char* key;
    Kind kind;
    int32_t Def::*intMember = nullptr;
    float Def::*floatMember = nullptr;
    bool Def::*boolMember = nullptr;
    PooledString Def::*stringMember = nullptr;
    float scale = 1.0f;
    const char* randomKey = nullptr;
    int32_t Def::*maxMember = nullptr;
};
