#pragma once
// A typed shader value: what a pass declares for a uniform, what a material keeps for it, an
// entry of the renderer's semantic table and a program's copy of what it last uploaded. Scalars
// live in the value itself; the other types own a heap block, vectors with their bounds after
// the components. Every copy takes its type's default range and clamps the source into it.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <string>

class Renderer;

enum ShaderParamType : uint32_t {
    ParamUntyped = 0,
    ParamInt = 1,
    ParamFloat = 2,
    ParamMatrix = 3,
    ParamVec2 = 4,
    ParamVec3 = 5,
    ParamVec4 = 6,
    Param3Vec4 = 7,
    Param2Vec3 = 8,
    ParamTypeCount = 9,
};

constexpr int32_t ParamIntMin = -2147483640;
constexpr int32_t ParamIntMax = 2147483640;
constexpr float ParamFloatMin = -1e8f;
constexpr float ParamFloatMax = 1e8f;
// Two components are near equal when they differ by at most this much.
constexpr float ParamNearTolerance = 5e-5f;
// The colour factor the upload code uses, slightly above 1/255.
constexpr float ColorByteScale = 0.003922f;

class ShaderParamValue {
public:
    ShaderParamValue() = default;
    // Keeps the source's semantic and slot; the value is clamped into its type's default range.
    ShaderParamValue(const ShaderParamValue& src);
    ShaderParamValue& operator=(const ShaderParamValue& src) { return Assign(src); }
    ~ShaderParamValue();

    // Nothing when the type is the current one; otherwise the type's default value and range.
    // Codes outside the table are ignored.
    void SetType(uint32_t newType);
    // "int" .. "2vec3" in any letter case; any other name leaves the value as it is.
    void SetTypeByName(const std::string& name);
    // Copies the source clamped into this value's bounds; an untyped value or one of another
    // type takes the source's type (with its default range) first.
    ShaderParamValue& Assign(const ShaderParamValue& src);
    // Back to untyped; flags, counter and scalar bounds stay.
    void Reset();

    // The "val", "min" and "max" texts of a pass file. A value text that names a semantic makes
    // the value that semantic; otherwise the texts are scanned by type, unclamped, and parse
    // failures are ignored. The first form asks the System's renderer.
    void ParseText(const PooledString& valueText, const std::string& minText,
                   const std::string& maxText);
    void ParseText(Renderer* renderer, const PooledString& valueText, const std::string& minText,
                   const std::string& maxText);

    // Clamped per component into the bounds; each setter types the value first when needed.
    void SetVec2(float x, float y);
    void SetVec3(float x, float y, float z);
    void SetVec4(float x, float y, float z, float w);
    // Twelve floats, unclamped.
    void Set3Vec4(const float* rows);

    // True when there is nothing to compare against or some component is not near equal.
    bool Differs2Vec3(const float* rows) const;
    bool Differs3Vec4(const float* rows) const;

    int32_t IntValue() const { return type == ParamInt ? data.intValue : 0; }
    float FloatValue() const { return type == ParamFloat ? data.floatValue : 0.0f; }
    // The heap block of types 3 to 8 (value components first), null otherwise.
    float* Floats() { return HasBlock() ? data.block : nullptr; }
    const float* Floats() const { return HasBlock() ? data.block : nullptr; }
    // The bounds of the vector types, inside the block; null for the other types.
    const float* VecMin() const;
    const float* VecMax() const;
    int32_t IntMin() const { return min.intValue; }
    int32_t IntMax() const { return max.intValue; }
    float FloatMin() const { return min.floatValue; }
    float FloatMax() const { return max.floatValue; }
    // Writes the scalar without clamping, as parsing does.
    void SetRawInt(int32_t value) { data.intValue = value; }
    void SetRawFloat(float value) { data.floatValue = value; }

    int32_t semantic = 0;
    uint32_t slot = 0;
    bool isSemantic = false;
    bool hasSlot = false;
    uint32_t changeCount = 0;

    uint32_t Type() const { return type; }
    // Bytes of the current type's storage.
    uint32_t Size() const { return size; }

private:
    union Scalar {
        int32_t intValue;
        float floatValue;
    };
    union Data {
        int32_t intValue;
        float floatValue;
        float* block;
    };

    bool HasBlock() const { return type >= ParamMatrix && type < ParamTypeCount; }
    void ReleaseBlock();
    void SetVector(uint32_t vectorType, const float* components);
    void CopyFlags(const ShaderParamValue& src);

    // Only SetType changes these, so the block always matches the type.
    uint32_t type = ParamUntyped;
    uint32_t size = 0;
    Data data{};
    Scalar min{};
    Scalar max{};
};

bool NearEqualVec3(const float* a, const float* b);
bool NearEqualVec4(const float* a, const float* b);
// Red, green and blue of an ARGB word, each byte times ColorByteScale; alpha is ignored.
void UnpackColorRgb(float out[3], const uint32_t& argb);

// scanf texts: "%d" into one int, "%f" .. "%f %f %f %f" into 1 to 4 floats. A null or empty text
// succeeds and writes nothing; a partial match writes the leading numbers and fails.
bool ParseIntText(const char* text, int32_t& out);
bool ParseFloatText(const char* text, float* out, int count);
