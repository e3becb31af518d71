#pragma once
// One pass of a technique: the shader program that draws, the uniforms, attributes and samplers
// it reads, its render state, the target it draws into and the view distances at which its
// level of detail changes. Uniforms with constant values and samplers the material fills go to
// the material table (the program's table 0); uniforms bound to engine semantics, attributes and
// samplers bound to a renderer parameter go to the bound table (table 1). Owned by its
// technique; renderer thread only.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RenderStateBase;
class RenderTargetBase;
class Renderer;
class ShaderParameters;
class ShaderProgram;
class Technique;
class TiXmlElement;

class ShaderPass {
public:
    // Makes both tables, the render state and an empty program through the renderer.
    ShaderPass(Technique* technique, Renderer& renderer, const PooledString& name = PooledString());
    ~ShaderPass();
    ShaderPass(const ShaderPass&) = delete;
    ShaderPass& operator=(const ShaderPass&) = delete;

    // Reads a "pass" element whose "version" is 100 (absent counts as 100); another version
    // leaves the pass empty.
    void Read(const TiXmlElement* element);
    void ReadXml(const TiXmlElement* element);
    // Hands the material table, then the bound table, to the program and builds it.
    void BuildProgram();
    void SetRenderTarget(RenderTargetBase* target) { renderTarget = target; }

    // The largest i in 1..n with distance > lodDistances[i - 1], tested from n down; 0 when
    // none holds. The thresholds keep their file order.
    int32_t LodLevel(float distance) const;

    const PooledString& GetName() const { return name; }
    Technique* GetTechnique() const { return technique; }
    const std::vector<float>& LodDistances() const { return lodDistances; }
    ShaderParameters* MaterialParameters() const { return materialParameters.get(); }
    ShaderParameters* BoundParameters() const { return boundParameters.get(); }
    ShaderProgram* Program() const { return program.get(); }
    RenderStateBase* GetRenderState() const { return renderState.get(); }
    // Null when the pass named a target that does not exist.
    RenderTargetBase* GetRenderTarget() const { return renderTarget; }
    // The pass draws the renderer's screen quad instead of the item's geometry.
    bool IsFullScreen() const { return fullScreen; }

private:
    void ReadUniforms(const TiXmlElement* uniforms);
    void ReadAttributes(const TiXmlElement* attributes);
    void ReadSamplers(const TiXmlElement* samplers);
    void ReadShader(const TiXmlElement* shader);

    PooledString name;
    Technique* technique;
    Renderer& renderer;
    std::vector<float> lodDistances;
    std::unique_ptr<ShaderParameters> materialParameters;
    std::unique_ptr<ShaderParameters> boundParameters;
    std::unique_ptr<RenderStateBase> renderState;
    std::unique_ptr<ShaderProgram> program;
    RenderTargetBase* renderTarget = nullptr;
    bool fullScreen = false;
};
