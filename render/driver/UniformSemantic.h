#pragma once
// Uniform semantic ids: the index of a value in the renderer's semantic value table and, for the
// matrices, of its matrix record. Pass files name them (UniformSemantics.cpp has the names); the
// numbers are fixed, with gaps where no value is kept.
#include <cstdint>

enum UniformSemantic : int32_t {
    SemanticNone = 0, // a plain value
    SemanticWorld = 2,
    SemanticView = 3,
    SemanticProj = 4,
    SemanticTexture0 = 5, // .. SemanticTexture7, the texture matrices
    SemanticTexture1 = 6,
    SemanticTexture2 = 7,
    SemanticTexture3 = 8,
    SemanticTexture4 = 9,
    SemanticTexture5 = 10,
    SemanticTexture6 = 11,
    SemanticTexture7 = 12,
    SemanticWorldI = 13,
    SemanticWorldIT = 14,
    SemanticViewI = 15,
    SemanticViewIT = 16,
    SemanticProjI = 17,
    SemanticWorldViewProj = 18,
    SemanticWorldViewProjI = 19,
    SemanticWorldViewProjIT = 20,
    SemanticWorldView = 21,
    SemanticWorldViewI = 22,
    SemanticWorldViewIT = 23,
    SemanticViewProj = 24,
    SemanticViewProjI = 25,
    SemanticCameraPosition = 28,
    SemanticCameraPositionOS = 29,
    SemanticCameraDistance = 30,
    SemanticDLightCount = 33,
    SemanticDLightDirection = 34,
    SemanticDLightDirectionOS = 35,
    SemanticDLightAmbient = 36,
    SemanticDLightDiffuse = 37,
    SemanticDLightSpecular = 38,
    SemanticPLightCount = 39,
    SemanticPLightPosition = 40,
    SemanticPLightPositionOS = 41,
    SemanticPLightAmbient = 42,
    SemanticPLightDiffuse = 43,
    SemanticPLightSpecular = 44,
    SemanticPLightAttenuation = 45,
    SemanticDayAmbient = 48,
    SemanticDaySunPosition = 49,
    SemanticDaySunPositionOS = 50,
    SemanticDayGammaCorrection = 51,
    SemanticDayLumiCorrection = 52,
    SemanticFogEnabled = 55,
    SemanticFogColor = 56,
    SemanticFogStart = 57,
    SemanticFogEnd = 58,
    SemanticFogRange = 59,
    SemanticFogRangeI = 60,
    SemanticFogNearDensity = 61,
    SemanticFogDensity = 62,
    SemanticMaterialTextureCount = 65,
    SemanticMaterialColor = 66,
    SemanticMeshHasNormals = 69,
    SemanticMeshHasColors = 70,
    SemanticMeshLod = 71,
    SemanticMeshRimLight = 72,
    SemanticMeshRimLightColor = 73,
    SemanticShaderLod = 76,
    SemanticDriverViewport = 79,
    SemanticDriverViewportRatio = 80,
    SemanticProj2d = 81,
    SemanticDriverFrame = 82,
    SemanticDriverTime = 83,
    SemanticDriverFracTime = 84,
    // + render target index: the target's size ratio.
    SemanticRenderTargetRatio0 = 86,
    // + user parameter index.
    SemanticUserParam0 = 1087,
};

// Render targets that can have a ratio id; their ids stay below the user parameters.
constexpr int32_t MaxRenderTargetRatios = 1000;
static_assert(SemanticRenderTargetRatio0 + MaxRenderTargetRatios <= SemanticUserParam0);
