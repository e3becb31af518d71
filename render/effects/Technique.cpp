/*
 * Reads a technique from its stream into an ordered list of passes and has their programs built.
 * Load drops the old passes, parses the stream, checks the version and hands the root to ReadXml,
 * which creates missing render targets, then reads the passes and builds their programs last. The
 * renderer is fetched from the System at each read and is not stored here.
 */
#include "render/effects/Technique.h"

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "engine/core/XmlDocument.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/Renderer.h"
#include "render/effects/ShaderPass.h"

namespace {

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

} // namespace

Technique::Technique(const PooledString& name) : techniqueName(name) {}

Technique::~Technique() = default;

ShaderPass* Technique::GetPass(uint32_t index) const {
    return index < passes.size() ? passes[index].get() : nullptr;
}

bool Technique::SetStream(Stream* source) {
    stream = source;
    return source != nullptr;
}

void Technique::Unload() {
    passes.clear();
}

int32_t Technique::Load() {
    // Comes before the stream check, so a technique without a stream also ends up without passes.
    Unload();
    if (!stream) return 0;
    stream->Open();
    XmlDocument document;
    document.Parse(*stream);

    const TiXmlElement* root = document.FirstChildElement("technique");
    if (document.Error() || !root) {
        LogPrintf("Technique %s: no technique in the file (%s)", GetName().c_str(),
                  document.Error() ? document.ErrorDesc() : "no technique element");
    } else {
        if (HasCurrentXmlVersion(root))
            ReadXml(root);
        else
            LogPrintf("Technique %s: version %s is not read", GetName().c_str(),
                      root->Attribute("version"));
    }
    stream->Close();
    return 0;
}

void Technique::ReadXml(const TiXmlElement* root) {
    if (!root) return;
    const char* name = root->Attribute("name");
    // A file without a name clears the one given to the constructor. Log lines use GetName
    // instead, which this does not touch.
    techniqueName = PooledString(name ? name : "");
    Renderer* renderer = SystemRenderer();
    if (!renderer) {
        LogPrintf("Technique %s: no renderer to read the passes for", GetName().c_str());
        return;
    }
    // Runs before the pass loop, so the declared targets are already with the renderer while the
    // passes are read.
    ReadRenderTargets(*renderer, root->FirstChildElement("rendertargets"));
    const PooledString driverTarget = renderer->GetTargetName();
    for (const TiXmlElement* element = root->FirstChildElement("pass"); element;
         element = element->NextSiblingElement("pass")) {
        const char* target = element->Attribute("target");
        // A skipped pass takes no index: if the first of two passes is for another driver,
        // GetPass(0) returns the second.
        if (target && PooledString(target) != driverTarget) continue;
        auto pass = std::make_unique<ShaderPass>(this, *renderer);
        pass->Read(element);
        passes.push_back(std::move(pass));
    }
    BuildPrograms();
}

void Technique::ReadRenderTargets(Renderer& renderer, const TiXmlElement* targets) {
    if (!targets) return;
    for (const TiXmlElement* element = targets->FirstChildElement("target"); element;
         element = element->NextSiblingElement("target")) {
        const char* targetName = element->Attribute("name");
        // Targets are shared through the renderer, so the first declaration of a name wins, and a
        // reload leaves existing targets as they are.
        if (!targetName || renderer.FindRenderTarget(PooledString(targetName))) continue;
        RenderTargetBase* target = renderer.CreateRenderTarget();
        // Failing to create one target ends the whole list, not just this entry.
        if (!target) return;
        target->ReadXml(element);
        renderer.AdoptRenderTarget(target);
    }
}

void Technique::BuildPrograms() {
    for (auto& pass : passes) pass->BuildProgram();
}
