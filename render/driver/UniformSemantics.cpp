// The names pass files give uniform semantics, and the renderer's lookup of a uniform's value
// name: a semantic name, "rendertargetratio." and a target name, or "$" and a user parameter.
#include "engine/core/NoCaseText.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/UniformSemantic.h"

#include <string_view>
#include <unordered_map>

namespace {

// One recognised name. The type belongs to the name and not to the id, because several names can
// read the same value in different shapes: "matrix.world" and "matrix.world.3vec4" share
// SemanticWorld but give ParamMatrix and Param3Vec4.
struct SemanticName {
    const char* name;
    UniformSemantic id;
    uint32_t type;
};

// Names that are recognised but stand for no value.
constexpr uint32_t NoValue = ParamUntyped;

const SemanticName SemanticNames[] = {
    {"matrix.world", SemanticWorld, ParamMatrix},
    {"matrix.world.3vec4", SemanticWorld, Param3Vec4},
    {"matrix.view", SemanticView, ParamMatrix},
    {"matrix.proj", SemanticProj, ParamMatrix},
    {"matrix.texture0", SemanticTexture0, ParamMatrix},
    {"matrix.texture1", SemanticTexture1, ParamMatrix},
    {"matrix.texture2", SemanticTexture2, ParamMatrix},
    {"matrix.texture3", SemanticTexture3, ParamMatrix},
    {"matrix.texture4", SemanticTexture4, ParamMatrix},
    {"matrix.texture5", SemanticTexture5, ParamMatrix},
    {"matrix.texture6", SemanticTexture6, ParamMatrix},
    {"matrix.texture7", SemanticTexture7, ParamMatrix},
    {"matrix.texture0.2vec3", SemanticTexture0, Param2Vec3},
    {"matrix.texture1.2vec3", SemanticTexture1, Param2Vec3},
    {"matrix.texture2.2vec3", SemanticTexture2, Param2Vec3},
    {"matrix.texture3.2vec3", SemanticTexture3, Param2Vec3},
    {"matrix.texture4.2vec3", SemanticTexture4, Param2Vec3},
    {"matrix.texture5.2vec3", SemanticTexture5, Param2Vec3},
    {"matrix.texture6.2vec3", SemanticTexture6, Param2Vec3},
    {"matrix.texture7.2vec3", SemanticTexture7, Param2Vec3},
    {"matrix.worldI", SemanticWorldI, ParamMatrix},
    {"matrix.worldIT", SemanticWorldIT, ParamMatrix},
    {"matrix.worldIT.3vec4", SemanticWorldIT, Param3Vec4},
    {"matrix.viewI", SemanticViewI, ParamMatrix},
    {"matrix.viewIT", SemanticViewIT, ParamMatrix},
    {"matrix.projI", SemanticProjI, ParamMatrix},
    {"matrix.worldViewProj", SemanticWorldViewProj, ParamMatrix},
    {"matrix.worldViewProjI", SemanticWorldViewProjI, ParamMatrix},
    {"matrix.worldViewProjIT", SemanticWorldViewProjIT, ParamMatrix},
    {"matrix.worldView", SemanticWorldView, ParamMatrix},
    {"matrix.worldViewI", SemanticWorldViewI, ParamMatrix},
    {"matrix.worldViewIT", SemanticWorldViewIT, ParamMatrix},
    {"matrix.viewProj", SemanticViewProj, ParamMatrix},
    {"matrix.viewProjI", SemanticViewProjI, ParamMatrix},
    {"camera.position", SemanticCameraPosition, ParamVec3},
    {"camera.positionOS", SemanticCameraPositionOS, ParamVec3},
    {"camera.distance", SemanticCameraDistance, ParamFloat},
    {"camera.vision", SemanticNone, NoValue},
    {"camera.coloring", SemanticNone, NoValue},
    {"dlight.count", SemanticDLightCount, ParamInt},
    {"dlight.direction", SemanticDLightDirection, ParamVec3},
    {"dlight.directionOS", SemanticDLightDirectionOS, ParamVec3},
    {"dlight.ambient", SemanticDLightAmbient, ParamVec3},
    {"dlight.diffuse", SemanticDLightDiffuse, ParamVec3},
    {"dlight.specular", SemanticDLightSpecular, ParamVec3},
    {"plight.count", SemanticPLightCount, ParamInt},
    {"plight.position", SemanticPLightPosition, ParamVec3},
    {"plight.positionOS", SemanticPLightPositionOS, ParamVec3},
    {"plight.ambient", SemanticPLightAmbient, ParamVec3},
    {"plight.diffuse", SemanticPLightDiffuse, ParamVec3},
    {"plight.specular", SemanticPLightSpecular, ParamVec3},
    {"plight.attenuation", SemanticPLightAttenuation, ParamVec3},
    {"day.ambient", SemanticDayAmbient, ParamVec3},
    {"day.sunPosition", SemanticDaySunPosition, ParamVec3},
    {"day.sunPositionOS", SemanticDaySunPositionOS, ParamVec3},
    {"day.gammaCorrection", SemanticDayGammaCorrection, ParamVec3},
    {"day.lumiCorrection", SemanticDayLumiCorrection, ParamVec3},
    {"fog.enabled", SemanticFogEnabled, ParamInt},
    {"fog.color", SemanticFogColor, ParamVec3},
    {"fog.start", SemanticFogStart, ParamFloat},
    {"fog.end", SemanticFogEnd, ParamFloat},
    {"fog.range", SemanticFogRange, ParamFloat},
    {"fog.rangeI", SemanticFogRangeI, ParamFloat},
    {"fog.nearDensity", SemanticFogNearDensity, ParamFloat},
    {"fog.density", SemanticFogDensity, ParamFloat},
    {"material.textureCount", SemanticMaterialTextureCount, ParamInt},
    {"material.color", SemanticMaterialColor, ParamVec4},
    {"mesh.hasNormals", SemanticMeshHasNormals, ParamInt},
    {"mesh.hasColors", SemanticMeshHasColors, ParamInt},
    {"mesh.lod", SemanticMeshLod, ParamInt},
    {"mesh.rimLight", SemanticMeshRimLight, ParamInt},
    {"mesh.rimLightColor", SemanticMeshRimLightColor, ParamVec3},
    {"shader.lod", SemanticShaderLod, ParamInt},
    {"driver.viewport", SemanticDriverViewport, ParamVec4},
    {"driver.viewportRatio", SemanticDriverViewportRatio, ParamVec2},
    {"matrix.proj2d", SemanticProj2d, ParamMatrix},
    {"matrix.proj2d.2vec3", SemanticProj2d, Param2Vec3},
    {"driver.frame", SemanticDriverFrame, ParamInt},
    {"driver.time", SemanticDriverTime, ParamFloat},
    {"driver.fractime", SemanticDriverFracTime, ParamFloat},
};

// Hash and equality must both ignore letter case: two spellings that compare equal have to hash
// alike, or the index would miss one of them.
struct NoCaseTextHash {
    size_t operator()(std::string_view text) const { return NoCaseHash(text); }
};
struct NoCaseTextEqual {
    bool operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }
};
using SemanticNameIndex =
    std::unordered_map<std::string_view, const SemanticName*, NoCaseTextHash, NoCaseTextEqual>;

// Built on the first lookup; the names are literals, so the views stay valid.
const SemanticNameIndex& SemanticNamesByText() {
    // A static local is initialised once, on first use, even when several threads arrive together.
    // The map stores pointers into SemanticNames, which lives as long as the program.
    static const SemanticNameIndex index = [] {
        SemanticNameIndex built;
        // emplace keeps the first entry for a key, so a later name that differs only in letter
        // case would be ignored.
        for (const SemanticName& entry : SemanticNames) built.emplace(entry.name, &entry);
        return built;
    }();
    return index;
}

constexpr char UserParamPrefix = '$';
constexpr std::string_view RenderTargetRatioPrefix = "rendertargetratio.";

// The size test comes first, so a text shorter than the prefix is never compared.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

// Works out the semantic id and type for a name and stores both in value; the number itself is not
// fetched here. The first character picks the path: "$" goes to the user parameters, anything else
// to the name index and then to the render target prefix. Each failing path returns before value
// is touched, so the caller's value is unchanged on false.
bool GLES2Renderer::GetUniformSemantic(ShaderParamValue& value, const PooledString& name) {
    const std::string_view text(name.c_str(), name.Length());
    if (text.empty()) return false;
    int32_t id = SemanticNone;
    uint32_t type = ParamUntyped;
    if (text.front() == UserParamPrefix) {
        // Names the index does not hold share the fallback entry 0.
        size_t index = 0;
        // The "$" is left out of the key, so "$glow" is looked up as "glow". The map's order
        // ignores letter case.
        const auto found = userParamIndex.find(
            PooledString::FromRange(text.data() + 1, text.data() + text.size()));
        // An index that is negative or past the end of userParamValues is treated like an unknown
        // name, so the access below stays inside the list as long as entry 0 exists.
        if (found != userParamIndex.end() && found->second >= 0 &&
            static_cast<size_t>(found->second) < userParamValues.size()) {
            index = static_cast<size_t>(found->second);
        }
        // Entry 0 gives id 1087 and entry 1 gives 1088, the last slot of the semantic value table.
        id = SemanticUserParam0 + static_cast<int32_t>(index);
        // The type is the one the parameter has at this moment, since user parameters have no
        // fixed type in the name table.
        type = userParamValues[index].Type();
    } else {
        const SemanticNameIndex& names = SemanticNamesByText();
        const auto found = names.find(text);
        // An exact name wins, and the prefix is tried only for text the index does not hold.
        if (found != names.end()) {
            // "camera.vision" and "camera.coloring" end here, so to the caller they look the same
            // as unknown names.
            if (found->second->type == NoValue) return false;
            id = found->second->id;
            type = found->second->type;
        } else if (StartsWithNoCase(text, RenderTargetRatioPrefix)) {
            // For "rendertargetratio.scene" this searches for a target called "scene". The id is
            // built from the target's place in the list at the time of the call.
            const int target = IndexOfRenderTarget(PooledString::FromRange(
                text.data() + RenderTargetRatioPrefix.size(), text.data() + text.size()));
            // Target 0 gets id 86 and target 999 gets 1085. Without the limit, target 1001 would
            // get 1087, the id of the first user parameter.
            if (target < 0 || target >= MaxRenderTargetRatios) return false;
            id = SemanticRenderTargetRatio0 + target;
            type = ParamVec2;
        } else {
            return false;
        }
    }
    value.semantic = id;
    value.isSemantic = true;
    value.SetType(type);
    return true;
}
