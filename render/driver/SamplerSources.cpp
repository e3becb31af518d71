// The renderer's lookup of a sampler's source name: a "$" user sampler, a render target's colour
// or ("#" in front) depth texture, or a texture file, kept in the renderer's texture list.
#include "render/driver/GLES2Renderer.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"

namespace {

constexpr char UserSamplerPrefix = '$';
constexpr char DepthTexturePrefix = '#';
constexpr uint32_t DepthOffset = SamplerTargetDepth - SamplerTargetColor;
// The texture manager's default level of detail.
constexpr int32_t DefaultLod = -1;

void SetSource(ShaderSampler& record, uint32_t base, size_t index) {
    record.resolved = true;
    record.source = base + static_cast<uint32_t>(index);
}

} // namespace

bool GLES2Renderer::ResolveParameter(ShaderSampler& record, const PooledString& name) {
    const char* text = name.c_str();
    const char* end = text + name.Length();
    if (text == end) return false;
    if (*text == UserSamplerPrefix) {
        const auto found = userSamplerIndex.find(PooledString::FromRange(text + 1, end));
        if (found == userSamplerIndex.end() || found->second < 0) return false;
        SetSource(record, SamplerUserSampler, static_cast<size_t>(found->second));
        return true;
    }
    const bool depth = *text == DepthTexturePrefix;
    const int target = IndexOfRenderTarget(depth ? PooledString::FromRange(text + 1, end) : name);
    if (target >= 0) {
        SetSource(record, SamplerTargetColor + (depth ? DepthOffset : 0u),
                  static_cast<size_t>(target));
        return true;
    }
    // Texture names keep their "#".
    for (size_t i = 0; i < samplerTextures.size(); ++i) {
        if (samplerTextures[i]->GetName() == name) {
            SetSource(record, SamplerTextureList, i);
            return true;
        }
    }
    TextureBase* texture = TextureManager::GetInstance()->GetTexture(name, DefaultLod);
    if (!texture) return false;
    ++texture->useCount;
    SetSource(record, SamplerTextureList, samplerTextures.size());
    samplerTextures.push_back(texture);
    return true;
}

void GLES2Renderer::ReleaseSamplerTextures() {
    // The texture manager owns the textures: once it is gone, so are they.
    if (TextureManager::PeekInstance()) {
        for (TextureBase* texture : samplerTextures) --texture->useCount;
    }
    samplerTextures.clear();
}
