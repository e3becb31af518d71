// The material cache: owned copies of materials keyed by Material::Hash and matched with
// Material::Equals, so that equal materials share one batching id. The copies hold their
// textures uncounted: the cache keeps no texture in use. Renderer thread only.
#include "render/driver/Material.h"

#include "render/effects/TextureBase.h"

#include <memory>
#include <unordered_map>

namespace {

constexpr float CacheMaxLoadFactor = 1.0f;

using MaterialCache = std::unordered_multimap<uint32_t, std::unique_ptr<Material>>;

// Shared by NextMaterialId and the cache, so no id is handed out twice.
uint32_t idCounter = 0;
// Owned; not destroyed at exit, where the copies' textures and names may be gone already. The
// renderer's shutdown clears it.
MaterialCache* cache = nullptr;

MaterialCache& Cache() {
    if (!cache) {
        cache = new MaterialCache();
        cache->max_load_factor(CacheMaxLoadFactor);
    }
    return *cache;
}

} // namespace

int32_t NextMaterialId() {
    return static_cast<int32_t>(idCounter++);
}

int32_t Material::GetCacheId() const {
    MaterialCache& entries = Cache();
    const uint32_t hash = Hash();
    const auto [first, last] = entries.equal_range(hash);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->Equals(*this)) return entry->second->id;
    }
    auto copy = std::make_unique<Material>();
    copy->CopyFrom(*this);
    for (std::vector<MaterialParameter>& bindings : copy->passSamplers) {
        for (MaterialParameter& binding : bindings) {
            if (binding.texture) --binding.texture->useCount;
        }
    }
    copy->id = NextMaterialId();
    const int32_t newId = copy->id;
    entries.emplace(hash, std::move(copy));
    return newId;
}

void ClearMaterialCache() {
    if (!cache) return;
    // The copies' texture uses were never counted: forget them before the bindings go.
    for (auto& [hash, material] : *cache) {
        for (std::vector<MaterialParameter>& bindings : material->passSamplers) {
            for (MaterialParameter& binding : bindings) binding.ForgetTexture();
        }
    }
    delete cache;
    cache = nullptr;
}
