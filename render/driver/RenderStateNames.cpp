/*
 * Works in two steps: a word becomes a small index when a state is parsed, and the index becomes
 * an OpenGL value later. The Parse functions search a name table through Find, and the ToGL
 * functions look the index up in a parallel value table. The index is the only link between the
 * two, so both tables of a pair must change together. ApplyBlendMode skips the words and writes
 * fixed pairs of factor indices straight into a state.
 */
#include "render/driver/RenderStateNames.h"

#include "render/driver/RenderStateBase.h"

#include <cstring>

bool EqualsNoCase(const std::string& a, const char* b) {
    if (!b) return false;
    const size_t n = std::strlen(b);
    // With the lengths equal, the loop can index both strings up to n without a further bounds
    // check.
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct NamedIndex {
    const char* name;
    int index;
};

// Each index is a position in BlendFactorGL, so "invSrcAlpha" gives 7 and entry 7 there is
// GL_ONE_MINUS_SRC_ALPHA. The last entry of that table, index 10, has no name here.
static const NamedIndex BlendFactors[] = {
    {"zero", 0},     {"0", 0},           {"one", 1},      {"1", 1},
    {"srcColor", 2}, {"invSrcColor", 3}, {"dstColor", 4}, {"invDstColor", 5},
    {"srcAlpha", 6}, {"invSrcAlpha", 7}, {"dstAlpha", 8}, {"invDstAlpha", 9},
};

// "notequal" and "different" are two spellings of index 5.
static const NamedIndex CompareFuncs[] = {
    {"less", 0},     {"lequal", 1},    {"equal", 2},  {"gequal", 3}, {"greater", 4},
    {"notequal", 5}, {"different", 5}, {"always", 6}, {"never", 7},
};

static const NamedIndex StencilOps[] = {
    {"keep", 0},      {"zero", 1},      {"clear", 1},         {"replace", 2},       {"invert", 3},
    {"increment", 4}, {"decrement", 5}, {"incrementWrap", 6}, {"decrementWrap", 7},
};

static const GLenum BlendFactorGL[] = {
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_SRC_ALPHA_SATURATE,
};

// The order is that of the CompareFuncs indices; moving an entry changes the meaning of each index
// already stored in a state.
static const GLenum CompareFuncGL[] = {
    GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GEQUAL, GL_GREATER, GL_NOTEQUAL, GL_ALWAYS, GL_NEVER,
};

static const GLenum StencilOpGL[] = {
    GL_KEEP, GL_ZERO, GL_REPLACE, GL_INVERT, GL_INCR, GL_DECR, GL_INCR_WRAP, GL_DECR_WRAP,
};

template <size_t N>
static int Find(const NamedIndex (&table)[N], const std::string& name, int fallback) {
    for (const NamedIndex& entry : table) {
        if (EqualsNoCase(name, entry.name)) return entry.index;
    }
    // The fallback is returned as given, without a check against the table, so a caller can pass a
    // value outside it to recognise an unknown name.
    return fallback;
}

template <size_t N>
static GLenum ToGL(const GLenum (&table)[N], uint8_t index) {
    // Guards the read past the table's end: index 200 into CompareFuncGL gives GL_LESS.
    return index < N ? table[index] : table[0];
}

int ParseBlendFactor(const std::string& name, int fallback) {
    return Find(BlendFactors, name, fallback);
}
int ParseCompareFunc(const std::string& name, int fallback) {
    return Find(CompareFuncs, name, fallback);
}
int ParseStencilOp(const std::string& name, int fallback) {
    return Find(StencilOps, name, fallback);
}

GLenum BlendFactorToGL(uint8_t index) {
    return ToGL(BlendFactorGL, index);
}
GLenum CompareFuncToGL(uint8_t index) {
    return ToGL(CompareFuncGL, index);
}
GLenum StencilOpToGL(uint8_t index) {
    return ToGL(StencilOpGL, index);
}
GLenum CullFaceToGL(uint8_t index) {
    return index == 1 ? GL_FRONT : GL_BACK;
}

namespace {

// Blend-factor table indices beyond the ones the header names.
constexpr uint8_t BlendSrcColor = 2;
constexpr uint8_t BlendInvSrcColor = 3;
constexpr uint8_t BlendDstColor = 4;

struct BlendMode {
    const char* name;
    uint8_t source;
    uint8_t destination;
};

constexpr BlendMode BlendModes[] = {
    {"Additive", BlendOne, BlendOne},       {"Transparent", BlendSrcAlpha, BlendInvSrcAlpha},
    {"Multiply", BlendZero, BlendSrcColor}, {"ColorBurn", BlendDstColor, BlendOne},
    {"Screen", BlendOne, BlendInvSrcColor}, {"Substractive", BlendZero, BlendInvSrcColor},
};

} // namespace

// "multiply" finds source 0 and destination 2, so the colour drawn is the target's colour times
// the source colour. Only the blending flag, the four factors and the key are written; the blend
// equation and the other flags stay as they were.
void ApplyBlendMode(RenderStateBase& state, const char* name) {
    const BlendMode* mode = nullptr;
    for (const BlendMode& candidate : BlendModes)
        if (name && EqualsNoCase(std::string(name), candidate.name)) mode = &candidate;
    state.SetFlag(RenderStateBase::Blending, mode != nullptr);
    state.srcColor = state.srcAlpha = mode ? mode->source : uint8_t(BlendOne);
    state.dstColor = state.dstAlpha = mode ? mode->destination : uint8_t(BlendZero);
    // The settings no longer match any key given to the state before, so it goes back to -1.
    state.key = -1;
}
