/*
 * Supplies the bookkeeping a concrete texture builds on, with no graphics call of its own. The
 * size at the current level of detail is derived from the initial size, and its inverses are
 * refreshed with it. Binding stamps the frame, and swapping moves one object's data into another
 * while pointers to both stay valid.
 */
#include "render/effects/TextureBase.h"

#include "engine/core/System.h"
#include "render/driver/Renderer.h"

#include <utility>

void TextureBase::SwapContents(TextureBase* other) {
    if (!other || other == this) return;
    PooledString ownName = GetName();
    SetName(other->GetName());
    other->SetName(ownName);
    // Each field that describes the data has to move; one left behind would pair this object's old
    // value with the other's data.
    std::swap(stream, other->stream);
    std::swap(loaded, other->loaded);
    std::swap(hasSource, other->hasSource);
    std::swap(hasMips, other->hasMips);
    std::swap(cube, other->cube);
    std::swap(hasAlpha, other->hasAlpha);
    std::swap(wrapS, other->wrapS);
    std::swap(wrapT, other->wrapT);
    std::swap(filter, other->filter);
    std::swap(mipmapping, other->mipmapping);
    std::swap(currentLod, other->currentLod);
    std::swap(requestedLod, other->requestedLod);
    std::swap(size, other->size);
    std::swap(inverseWidth, other->inverseWidth);
    std::swap(inverseHeight, other->inverseHeight);
    std::swap(initialSize, other->initialSize);
}

void TextureBase::Bind(int) {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    const uint32_t frame = renderer ? renderer->GetFrameNumber() : 0;
    // Compared before the stamp below, so a second bind in the same frame keeps the distance
    // gathered since the first.
    if (frame != lastUsed) minViewDist = FrameViewDist;
    lastUsed = frame;
}

void TextureBase::SetSize(const TextureSize& value) {
    size = value;
    inverseWidth = size.width ? 1.0f / float(size.width) : 0.0f;
    inverseHeight = size.height ? 1.0f / float(size.height) : 0.0f;
}

void TextureBase::SetLodSize(uint32_t mipCount) {
    // A negative level becomes a huge unsigned number, so the mip count wins the minimum. With
    // 256x128, 5 mips and level 2, n is 2 and the size 64x32.
    const uint32_t lod = static_cast<uint32_t>(currentLod);
    const uint32_t n = mipCount < lod ? mipCount : lod;
    if (n == 0) {
        SetSize(initialSize);
        return;
    }
    constexpr uint32_t Bits = 32;
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such counts give a zero size
    // directly.
    SetSize(n >= Bits ? TextureSize{}
                      : TextureSize{initialSize.width >> n, initialSize.height >> n});
}
