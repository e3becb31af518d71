#pragma once
// A technique: the recipe for drawing a material, read from an XML file ("technique" root with
// "version" and "name", its render-target declarations, then its "pass" elements). The
// technique registry creates, loads and owns every technique; the stream it was loaded from is
// kept for reloads after a lost context.
#include "engine/core/Resource.h"

#include <cstdint>
#include <memory>
#include <vector>

class Renderer;
class ShaderPass;
class TiXmlElement;

class Technique : public Resource {
public:
    // The technique's own name starts as the given one; the file's "name" replaces it.
    explicit Technique(const PooledString& techniqueName = PooledString());
    ~Technique() override;

    // Keeps the stream (borrowed); true when one was given.
    bool SetStream(Stream* source) override;
    // Drops the passes and reads them again from the kept stream. A file that does not parse,
    // has no "technique" root or another version than 100 leaves the technique without passes
    // (logged); the result is always 0.
    int32_t Load() override;
    // Drops the passes; the stream and the names stay.
    void Unload() override;
    // Reads a "technique" root element with the System's renderer: the name, the render targets
    // the renderer does not know yet, then the passes without a "target" or with the driver's
    // target name (letter case ignored), and builds their programs. Without a renderer nothing
    // but the name is read.
    void ReadXml(const TiXmlElement* root);
    void BuildPrograms();

    const PooledString& GetTechniqueName() const { return techniqueName; }
    uint32_t GetPassCount() const { return static_cast<uint32_t>(passes.size()); }
    // The pass at an index, or null.
    ShaderPass* GetPass(uint32_t index) const;

private:
    void ReadRenderTargets(Renderer& renderer, const TiXmlElement* targets);

    PooledString techniqueName;
    std::vector<std::unique_ptr<ShaderPass>> passes;
};
