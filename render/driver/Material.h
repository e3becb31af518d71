#pragma once
// The per-object instance of a technique: for every pass of it a private render state, the
// pass's uniform values and the sampler bindings, plus a colour and a batching id. Materials are
// values embedded in their users; the technique is shared and owned by the registry. Equal
// materials share one batching id through the material cache. Renderer thread only.
//
// Invariant: renderStates, passValues and passSamplers have one entry per pass of the bound
// technique (none without one).
#include "engine/core/PooledString.h"
#include "render/driver/MaterialParameter.h"
#include "render/effects/ShaderParamValue.h"

#include <cstdint>
#include <memory>
#include <vector>

class RenderStateBase;
class Stream;
class Technique;

// The no-id value of Material::id.
constexpr int32_t NoMaterialId = -1;

class Material {
public:
    Material();
    ~Material();
    // Materials copy through CopyFrom only.
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Binds the registry's technique of that file name (null when it cannot be loaded: the
    // material then has no passes).
    void SetTechniqueByName(const PooledString& fileName);
    // Rebuilds the per-pass state for the technique (null allowed).
    void BindTechnique(Technique* newTechnique);
    Technique* GetTechnique() const { return technique; }
    uint32_t GetPassCount() const { return static_cast<uint32_t>(renderStates.size()); }
    RenderStateBase* GetRenderState(uint32_t pass) const { return renderStates[pass].get(); }

    // Makes this material draw like the source ("unique" is not copied).
    void CopyFrom(const Material& source);
    // The id of the cached material equal to this one, a new id (and a cached copy) when there
    // is none. The material itself is not changed.
    int32_t GetCacheId() const;
    uint32_t Hash() const;
    bool Equals(const Material& other) const;
    // Reads a "material" file: version 100 binds the technique named by "technique"/"val".
    void ReadXml(Stream* stream);

    int32_t id = NoMaterialId;
    bool unique = false;
    uint32_t color = 0xFFFFFFFFu; // ARGB
    std::vector<std::unique_ptr<RenderStateBase>> renderStates;
    std::vector<std::vector<ShaderParamValue>> passValues;
    std::vector<std::vector<MaterialParameter>> passSamplers;
    uint32_t attributeMask = 0;

private:
    Technique* technique = nullptr;
};

// The next batching id; shared with the material cache, so no id is handed out twice.
int32_t NextMaterialId();
// Destroys the material cache; the next GetCacheId starts an empty one.
void ClearMaterialCache();
// Whether every component of b lies within the shader values' tolerance of a's.
bool Vec4NearlyEqual(const float* a, const float* b);
