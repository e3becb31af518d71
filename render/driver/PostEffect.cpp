/*
 * Builds the nodes of a post-effect chain and tears them down. Both constructors pick the target
 * format from the device profile and then pass the technique to Bind, which prepares the material.
 * Changing the technique by name later repeats only the Bind step and keeps the format.
 */
#include "render/driver/PostEffect.h"

#include "render/driver/DeviceProfile.h"

#include "render/driver/RenderStateBase.h"
#include "render/driver/Renderer.h"
#include "render/effects/TechniqueRegistry.h"

namespace {

constexpr const char* HighQualityTargetFormat = "T8888 D16";
constexpr const char* TargetFormat = "T565 D16";

} // namespace

PostEffect::PostEffect(Technique* newTechnique) {
    // Has to come before Bind, since it sets technique to null.
    ChooseTargetFormat();
    Bind(newTechnique);
}

PostEffect::PostEffect(const PooledString& techniqueFileName) {
    ChooseTargetFormat();
    Bind(TechniqueRegistry::GetInstance()->Load(techniqueFileName));
}

PostEffect::~PostEffect() {
    // Deleting next runs this destructor on the following node, and so on down the chain, so a
    // node may hang in one chain only.
    delete other;
    delete next;
}

void PostEffect::SetTechniqueByName(const PooledString& fileName) {
    Bind(TechniqueRegistry::GetInstance()->Load(fileName));
}

void PostEffect::ChooseTargetFormat() {
    technique = nullptr;
    targetFormat = TargetFormatFor(Renderer::GetDeviceProfileId());
}

const char* PostEffect::TargetFormatFor(int32_t profileId) {
    const bool highQuality = IsHighQualityProfile(profileId);
    return highQuality ? HighQualityTargetFormat : TargetFormat;
}

void PostEffect::Bind(Technique* newTechnique) {
    technique = newTechnique;
    material.BindTechnique(technique);
    // A full-screen pass never writes depth, whatever its technique says.
    for (auto& state : material.renderStates) {
        state->SetFlag(RenderStateBase::DepthWrite, false);
    }
    material.id = NoMaterialId;
}
