#pragma once
// The name tables of render-state elements: blend factors, compare functions and stencil
// operations, each giving a table index, and the OpenGL value of each index.
#include <GLES2/gl2.h>

#include <cstdint>
#include <string>

// Equal lengths, then equal with A..Z folded onto a..z; other bytes compare exactly.
bool EqualsNoCase(const std::string& a, const char* b);

// Blend-factor table indices the driver sets itself.
enum BlendFactorIndex : uint8_t {
    BlendZero = 0,
    BlendOne = 1,
    BlendSrcAlpha = 6,
    BlendInvSrcAlpha = 7,
};

class RenderStateBase;

// The blend modes that material definitions name: "Additive", "Transparent", "Multiply",
// "ColorBurn", "Screen" and "Substractive" (letter case ignored) switch blending on with their
// factors; any other name, or none, switches it off with factors one and zero. The state's key
// is reset.
void ApplyBlendMode(RenderStateBase& state, const char* name);

// Table index of the name, or fallback for a name that is not in the table.
int ParseBlendFactor(const std::string& name, int fallback);
int ParseCompareFunc(const std::string& name, int fallback);
int ParseStencilOp(const std::string& name, int fallback);

// OpenGL value of a table index; indices outside the table give the value of index 0.
GLenum BlendFactorToGL(uint8_t index);
GLenum CompareFuncToGL(uint8_t index);
GLenum StencilOpToGL(uint8_t index);
GLenum CullFaceToGL(uint8_t index);
