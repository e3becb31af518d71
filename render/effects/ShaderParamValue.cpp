/*
 * Gives typed shader values their storage, bounds and text parsing. One table row per type drives
 * it all: SetType sizes the heap block from it, and the vector code uses its component count to
 * find the bounds inside that block. Assign and the vector setters clamp into the bounds and raise
 * changeCount, while ParseText writes value and bounds raw, without counting. A value therefore
 * has to be typed before text can reach it.
 */
#include "render/effects/ShaderParamValue.h"

#include "engine/core/NoCaseText.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// For block types storageBytes is blockFloats * 4. A vec3 has 3 components, 3 lower and 3 upper
// bounds: 9 floats, 36 bytes.
struct TypeInfo {
    const char* name;
    uint32_t storageBytes;
    uint32_t blockFloats; // 0: the value is held in place
    uint32_t components;  // of a bounded vector; 0 when the type has no per-component bounds
};

// Indexed by ShaderParamType, so the rows must stay in the enum's order.
constexpr TypeInfo TypeTable[ParamTypeCount] = {
    {"", 0, 0, 0},         {"int", 4, 0, 0},     {"float", 4, 0, 0},
    {"matrix", 64, 16, 0}, {"vec2", 24, 6, 2},   {"vec3", 36, 9, 3},
    {"vec4", 48, 12, 4},   {"3vec4", 48, 12, 0}, {"2vec3", 24, 6, 0},
};

constexpr int MaxTextFloats = 4;
constexpr const char* FloatFormats[MaxTextFloats + 1] = {"", "%f", "%f %f", "%f %f %f",
                                                         "%f %f %f %f"};

// A code outside the table gets the untyped row, whose zero sizes make callers loop over and
// allocate nothing.
const TypeInfo& Info(uint32_t type) {
    return TypeTable[type < ParamTypeCount ? type : 0];
}

bool IsEmptyText(const char* text) {
    return text == nullptr || text[0] == '\0';
}

// The upper test comes last, so hi wins if the bounds cross. A NaN fails both tests and comes back
// unchanged.
float ClampComponent(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v >= hi) v = hi;
    return v;
}

} // namespace

bool ParseIntText(const char* text, int32_t& out) {
    if (IsEmptyText(text)) return true;
    int value = 0;
    if (std::sscanf(text, "%d", &value) != 1) return false;
    out = value;
    return true;
}

// With count 3, the text "1 x" writes out[0] = 1, leaves out[1] and out[2] alone and returns
// false.
bool ParseFloatText(const char* text, float* out, int count) {
    if (IsEmptyText(text)) return true;
    // Keeps count inside FloatFormats and the parsed array.
    if (count < 1 || count > MaxTextFloats) return false;
    float parsed[MaxTextFloats] = {};
    const int matched =
        std::sscanf(text, FloatFormats[count], &parsed[0], &parsed[1], &parsed[2], &parsed[3]);
    // sscanf gives a negative EOF for text of blanks only; that counts as no floats.
    std::copy_n(parsed, std::max(matched, 0), out);
    return matched == count;
}

// The test is phrased as "not inside the window", so a NaN on either side makes the vectors
// unequal.
bool NearEqualVec3(const float* a, const float* b) {
    for (int c = 0; c < 3; ++c) {
        if (!(b[c] >= a[c] - ParamNearTolerance && b[c] <= a[c] + ParamNearTolerance)) return false;
    }
    return true;
}

bool NearEqualVec4(const float* a, const float* b) {
    return NearEqualVec3(a, b) &&
           (b[3] >= a[3] - ParamNearTolerance && b[3] <= a[3] + ParamNearTolerance);
}

// A full byte gives 255 * 0.003922 = 1.00011, so results can slightly exceed 1.
void UnpackColorRgb(float out[3], const uint32_t& argb) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) * ColorByteScale;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) * ColorByteScale;
    out[2] = static_cast<float>(argb & 0xFF) * ColorByteScale;
}

// Starts untyped, so Assign sets the type and default range first: an int 5 bounded to 0..10 is
// copied as 5 with the full int range.
ShaderParamValue::ShaderParamValue(const ShaderParamValue& src) {
    Assign(src);
}

ShaderParamValue::~ShaderParamValue() {
    ReleaseBlock();
}

// The type tells whether the union holds a pointer, so this must run before type changes.
void ShaderParamValue::ReleaseBlock() {
    if (HasBlock()) delete[] data.block;
    data.block = nullptr;
}

void ShaderParamValue::SetType(uint32_t newType) {
    if (newType == type || newType >= ParamTypeCount) return;
    ReleaseBlock();
    const TypeInfo& info = Info(newType);
    type = newType;
    size = info.storageBytes;
    data = Data{};
    if (newType == ParamInt) {
        min.intValue = ParamIntMin;
        max.intValue = ParamIntMax;
    } else if (newType == ParamFloat) {
        min.floatValue = ParamFloatMin;
        max.floatValue = ParamFloatMax;
    }
    if (info.blockFloats == 0) return;
    // The parentheses zero the whole block, which gives vectors and row sets their default value.
    data.block = new float[info.blockFloats]();
    if (newType == ParamMatrix) {
        // Elements 0, 5, 10 and 15 are the diagonal, so a new matrix is the identity.
        for (int i = 0; i < 4; ++i) data.block[i * 5] = 1.0f;
    }
    // For a vec3 the lower bounds fill floats 3..5 and the upper ones 6..8. For matrices and row
    // sets n is 0 and neither fill writes.
    const uint32_t n = info.components;
    std::fill_n(data.block + n, n, ParamFloatMin);
    std::fill_n(data.block + 2 * n, n, ParamFloatMax);
}

void ShaderParamValue::SetTypeByName(const std::string& name) {
    // The search skips the untyped row, so no name can turn a typed value back to untyped.
    for (uint32_t t = ParamInt; t < ParamTypeCount; ++t) {
        if (EqualNoCase(name, TypeTable[t].name)) {
            SetType(t);
            return;
        }
    }
}

void ShaderParamValue::CopyFlags(const ShaderParamValue& src) {
    hasSlot = src.hasSlot;
    slot = src.slot;
    isSemantic = src.isSemantic;
    semantic = src.semantic;
}

// With equal types this value's own bounds survive: a float bounded to 0..1 that is assigned 3
// becomes 1. An untyped source makes this value untyped too.
ShaderParamValue& ShaderParamValue::Assign(const ShaderParamValue& src) {
    CopyFlags(src);
    if (src.type != type) SetType(src.type);
    switch (type) {
    case ParamInt: {
        int32_t v = std::max(min.intValue, src.data.intValue);
        data.intValue = std::min(v, max.intValue);
        break;
    }
    case ParamFloat: {
        // A NaN source fails both comparisons and ends up as the upper bound.
        float v = min.floatValue >= src.data.floatValue ? min.floatValue : src.data.floatValue;
        data.floatValue = v <= max.floatValue ? v : max.floatValue;
        break;
    }
    case ParamVec2:
    case ParamVec3:
    case ParamVec4: {
        const uint32_t n = Info(type).components;
        for (uint32_t c = 0; c < n; ++c) {
            data.block[c] =
                ClampComponent(src.data.block[c], data.block[n + c], data.block[2 * n + c]);
        }
        break;
    }
    case ParamMatrix:
    case Param3Vec4:
    case Param2Vec3:
        // These types have no bounds, so the block is copied whole; self-assignment is skipped
        // because copy_n must not write onto its own source.
        if (this != &src) std::copy_n(src.data.block, Info(type).blockFloats, data.block);
        break;
    default:
        // An untyped source has passed on its flags but no value, so the counter stays.
        return *this;
    }
    ++changeCount;
    return *this;
}

// Once the type is cleared, a later SetType to the former type builds a fresh default instead of
// returning early.
void ShaderParamValue::Reset() {
    ReleaseBlock();
    type = ParamUntyped;
    data = Data{};
    slot = 0;
    semantic = 0;
    size = 0;
}

// The bounds directly follow the components, so VecMax() - VecMin() is the component count;
// ShaderParameters::AddUniform relies on that.
const float* ShaderParamValue::VecMin() const {
    const uint32_t n = Info(type).components;
    return n ? data.block + n : nullptr;
}

const float* ShaderParamValue::VecMax() const {
    const uint32_t n = Info(type).components;
    return n ? data.block + 2 * n : nullptr;
}

void ShaderParamValue::ParseText(const PooledString& valueText, const std::string& minText,
                                 const std::string& maxText) {
    System* system = System::GetInstance();
    // Without a System the renderer is null, and the text is scanned as plain numbers.
    ParseText(system ? system->GetRenderer() : nullptr, valueText, minText, maxText);
}

void ShaderParamValue::ParseText(Renderer* renderer, const PooledString& valueText,
                                 const std::string& minText, const std::string& maxText) {
    // Semantics are tried first; on a match the min and max texts are not read.
    if (renderer && renderer->GetUniformSemantic(*this, valueText)) return;
    const char* text = valueText.c_str();
    switch (type) {
    case ParamInt:
        ParseIntText(text, data.intValue);
        ParseIntText(minText.c_str(), min.intValue);
        ParseIntText(maxText.c_str(), max.intValue);
        break;
    case ParamFloat:
        ParseFloatText(text, &data.floatValue, 1);
        ParseFloatText(minText.c_str(), &min.floatValue, 1);
        ParseFloatText(maxText.c_str(), &max.floatValue, 1);
        break;
    case ParamVec2:
    case ParamVec3:
    case ParamVec4: {
        const int n = static_cast<int>(Info(type).components);
        // For a vec2, the value goes to floats 0..1, min to 2..3 and max to 4..5. An empty bound
        // text keeps the bound already there.
        ParseFloatText(text, data.block, n);
        ParseFloatText(minText.c_str(), data.block + n, n);
        ParseFloatText(maxText.c_str(), data.block + 2 * n, n);
        break;
    }
    default:
        break; // matrices and row sets take no text
    }
}

// SetType does nothing if the type already matches, so bounds set earlier still apply. The counter
// rises even when the components are unchanged.
void ShaderParamValue::SetVector(uint32_t vectorType, const float* components) {
    SetType(vectorType);
    const uint32_t n = Info(type).components;
    for (uint32_t c = 0; c < n; ++c) {
        data.block[c] = ClampComponent(components[c], data.block[n + c], data.block[2 * n + c]);
    }
    ++changeCount;
}

void ShaderParamValue::SetVec2(float x, float y) {
    const float v[] = {x, y};
    SetVector(ParamVec2, v);
}

void ShaderParamValue::SetVec3(float x, float y, float z) {
    const float v[] = {x, y, z};
    SetVector(ParamVec3, v);
}

void ShaderParamValue::SetVec4(float x, float y, float z, float w) {
    const float v[] = {x, y, z, w};
    SetVector(ParamVec4, v);
}

void ShaderParamValue::Set3Vec4(const float* rows) {
    SetType(Param3Vec4);
    std::copy_n(rows, Info(Param3Vec4).blockFloats, data.block);
    ++changeCount;
}

bool ShaderParamValue::Differs2Vec3(const float* rows) const {
    // Checked before the block is read, since only this type guarantees two rows of three floats.
    if (type != Param2Vec3 || rows == nullptr) return true;
    return !NearEqualVec3(data.block, rows) || !NearEqualVec3(data.block + 3, rows + 3);
}

bool ShaderParamValue::Differs3Vec4(const float* rows) const {
    if (type != Param3Vec4 || rows == nullptr) return true;
    // The rows start at floats 0, 4 and 8.
    return !NearEqualVec4(data.block, rows) || !NearEqualVec4(data.block + 4, rows + 4) ||
           !NearEqualVec4(data.block + 8, rows + 8);
}
