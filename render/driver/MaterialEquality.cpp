// The material cache's key: Hash and Equals agree, so that materials Equals calls equal land in
// one bucket. Vector values compare within a tolerance, so the hash leaves them out.
#include "render/driver/Material.h"

#include "render/driver/RenderStateBase.h"

#include <bit>
#include <cstdint>

namespace {

constexpr int MatrixFloats = 16;
constexpr uint32_t GoldenRatio32 = 0x9e3779b9u;

// Boost's hash_combine step on a 32-bit seed.
void Combine(uint32_t& seed, uint32_t value) {
    // The result depends on order, and a zero value still counts: seed 0 with value 0 gives
    // 0x9e3779b9.
    seed ^= value + GoldenRatio32 + (seed << 6) + (seed >> 2);
}

// Without the test, -0 would hash as 0x80000000 and 0 as 0, although SameFloats calls them equal.
uint32_t FloatHash(float value) {
    // 0 and -0 compare equal, so they hash alike.
    return value == 0.0f ? 0u : std::bit_cast<uint32_t>(value);
}

uint32_t PointerHash(const void* pointer) {
    // Widened to 64 bits first, because shifting a 32-bit address by 32 would be undefined. On
    // such a platform the upper half is 0 and the address is used as it is.
    const uint64_t bits = reinterpret_cast<uintptr_t>(pointer);
    return static_cast<uint32_t>(bits ^ (bits >> 32));
}

void CombineFloats(uint32_t& seed, const float* values, int count) {
    for (int i = 0; i < count; ++i) Combine(seed, FloatHash(values[i]));
}

// Every field but the key, the stencil reference, mask and operations.
uint32_t RenderStateHash(const RenderStateBase& state) {
    uint32_t seed = 0;
    // A field belongs here only if RenderStateBase::Equals compares it exactly; otherwise equal
    // states could get different hashes.
    const uint32_t fields[] = {
        state.flags,       state.reservedColor, state.srcColor,      state.dstColor,
        state.srcAlpha,    state.dstAlpha,      state.blendEquation, FloatHash(state.alphaRef),
        state.cullFace,    state.winding,       state.depthFunc,     state.stencilFunc,
        state.reservedFlag};
    for (uint32_t field : fields) Combine(seed, field);
    return seed;
}

// Scalars and matrices; the vector types (near-equal in Equals) and untyped values give 0.
uint32_t ValueHash(const ShaderParamValue& value) {
    switch (value.Type()) {
    case ParamInt:
        return static_cast<uint32_t>(value.IntValue());
    case ParamFloat:
        return FloatHash(value.FloatValue());
    case ParamMatrix: {
        uint32_t seed = 0;
        CombineFloats(seed, value.Floats(), MatrixFloats);
        return seed;
    }
    // Two vectors within the tolerance can differ in their bits, so hashing them would separate
    // values that ValuesEqual accepts. A constant only puts more materials under one key.
    default:
        return 0;
    }
}

// The binding's name takes part neither here nor in BindingsEqual. Textures count by address, not
// by content.
void CombineBinding(uint32_t& seed, const MaterialParameter& binding) {
    Combine(seed, PointerHash(binding.texture));
    if (binding.textureMatrix) CombineFloats(seed, binding.textureMatrix.get(), MatrixFloats);
    Combine(seed, static_cast<uint32_t>(binding.wrapS));
    Combine(seed, static_cast<uint32_t>(binding.wrapT));
    Combine(seed, FloatHash(binding.value));
    Combine(seed, static_cast<uint32_t>(binding.filter));
    Combine(seed, binding.mipmaps ? 1u : 0u);
}

bool SameFloats(const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

bool NearFloats(const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i) {
        // Both bounds are inclusive, and the negated form makes a NaN on either side count as
        // different. Nearness does not carry over: with tolerance t, 0 matches t and t matches 2t,
        // but 0 does not match 2t.
        if (!(b[i] >= a[i] - ParamNearTolerance && b[i] <= a[i] + ParamNearTolerance)) {
            return false;
        }
    }
    return true;
}

// Vector types: their component count; 0 for the others.
int VectorFloats(uint32_t type) {
    switch (type) {
    case ParamVec2:
        return 2;
    case ParamVec3:
        return 3;
    case ParamVec4:
        return 4;
    case Param3Vec4:
        return 12;
    case Param2Vec3:
        return 6;
    default:
        return 0;
    }
}

bool ValuesEqual(const ShaderParamValue& a, const ShaderParamValue& b) {
    const uint32_t type = a.Type();
    if (type == ParamUntyped || type >= ParamTypeCount) return true;
    // Values of different types hold blocks of different sizes: never equal.
    if (b.Type() != type) return false;
    // The types that ValueHash hashes are compared exactly; a tolerance for them would let equal
    // values hash apart.
    switch (type) {
    case ParamInt:
        return a.IntValue() == b.IntValue();
    case ParamFloat:
        return a.FloatValue() == b.FloatValue();
    case ParamMatrix:
        return SameFloats(a.Floats(), b.Floats(), MatrixFloats);
    default:
        return NearFloats(a.Floats(), b.Floats(), VectorFloats(type));
    }
}

bool BindingsEqual(const MaterialParameter& a, const MaterialParameter& b) {
    if (a.texture != b.texture || !(a.value == b.value) || a.wrapS != b.wrapS ||
        a.wrapT != b.wrapT || a.mipmaps != b.mipmaps || a.filter != b.filter) {
        return false;
    }
    // A missing matrix equals only another missing one, not an identity matrix. Past this line
    // both pointers can be read.
    if (!a.textureMatrix || !b.textureMatrix) return !a.textureMatrix && !b.textureMatrix;
    return SameFloats(a.textureMatrix.get(), b.textureMatrix.get(), MatrixFloats);
}

template <typename T, typename Equal>
bool ListsEqual(const std::vector<T>& a, const std::vector<T>& b, Equal equal) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!equal(a[i], b[i])) return false;
    }
    return true;
}

} // namespace

// Each pass is hashed from a seed of its own and then combined, so the order of passes matters.
// The id and the unique flag stay out: a cached copy has its own id and must still match the
// material it was made from.
uint32_t Material::Hash() const {
    uint32_t seed = 0;
    Combine(seed, PointerHash(technique));
    Combine(seed, color);
    for (size_t p = 0; p < renderStates.size(); ++p) {
        uint32_t pass = 0;
        Combine(pass, RenderStateHash(*renderStates[p]));
        for (const ShaderParamValue& value : passValues[p]) Combine(pass, ValueHash(value));
        for (const MaterialParameter& binding : passSamplers[p]) CombineBinding(pass, binding);
        Combine(seed, pass);
    }
    return seed;
}

bool Material::Equals(const Material& other) const {
    if (color != other.color || technique != other.technique ||
        renderStates.size() != other.renderStates.size()) {
        return false;
    }
    // Comparing the number of render states is enough to index the other lists, since all three
    // have one entry per pass.
    for (size_t p = 0; p < renderStates.size(); ++p) {
        if (!renderStates[p]->Equals(*other.renderStates[p]) ||
            !ListsEqual(passSamplers[p], other.passSamplers[p], BindingsEqual) ||
            !ListsEqual(passValues[p], other.passValues[p], ValuesEqual)) {
            return false;
        }
    }
    return true;
}

bool Vec4NearlyEqual(const float* a, const float* b) {
    return NearEqualVec4(a, b);
}
