/*
 * Keeps a binding's texture use count and matrix copy right through copying, assignment and
 * destruction. The copy constructor, assignment and destructor all change the texture through
 * SetTexture, so uses are counted in one place. Two copies share the texture but not the matrix,
 * which each holds in its own array.
 */
#include "render/driver/MaterialParameter.h"

#include "engine/core/Matrix4.h"
#include "render/driver/TextureFilterLevel.h"
#include "render/effects/TextureBase.h"

#include <algorithm>

namespace {

constexpr int MatrixFloats = 16;

} // namespace

MaterialParameter::MaterialParameter() : filter(defaultFilterMode) {}

// The member initialisers run first, so the assignment finds a null texture and has no old use to
// drop.
MaterialParameter::MaterialParameter(const MaterialParameter& other) {
    *this = other;
}

MaterialParameter& MaterialParameter::operator=(const MaterialParameter& other) {
    if (this == &other) return *this;
    SetTexture(other.texture);
    if (other.textureMatrix) {
        // A destination without a matrix starts from the identity before the copy.
        if (!textureMatrix) SetTextureMatrix(Matrix4().m);
        std::copy_n(other.textureMatrix.get(), MatrixFloats, textureMatrix.get());
    } else {
        textureMatrix.reset();
    }
    wrapS = other.wrapS;
    wrapT = other.wrapT;
    value = other.value;
    filter = other.filter;
    mipmaps = other.mipmaps;
    return *this;
}

MaterialParameter::~MaterialParameter() {
    SetTexture(nullptr);
}

void MaterialParameter::SetTexture(TextureBase* newTexture) {
    // Count the new use first, so that storing the same texture again keeps its count.
    if (newTexture) ++newTexture->useCount;
    if (texture) --texture->useCount;
    texture = newTexture;
}

void MaterialParameter::SetTextureMatrix(const float* matrix) {
    if (!matrix) {
        textureMatrix.reset();
        return;
    }
    // An array that already exists is overwritten in place, so its address stays the same.
    if (!textureMatrix) textureMatrix = std::make_unique<float[]>(MatrixFloats);
    std::copy_n(matrix, MatrixFloats, textureMatrix.get());
}
