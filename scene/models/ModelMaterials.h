#pragma once
// Material definitions of the level on model instances: a definition replaces an instance's
// material copy, and every sampler it leaves empty takes the model material's texture of the
// map kind its name asks for ("<Diffuse>", "<Bump>", ...), or of its own position.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <vector>

class MaterialSource;
class ModelInstance;

// The texture-name index a sampler takes: its map kind, else its position j.
uint32_t MapKindIndex(const PooledString& samplerName, uint32_t j);

// Applies the definition to the instance's material i; nothing for a null definition or a
// material the model does not have.
void SetSubmeshMaterial(ModelInstance& instance, uint32_t i, const MaterialSource* def);
// Loads the textures the instance's material i uses or would take from the model.
void LoadSubmeshTextures(ModelInstance& instance, uint32_t i, const MaterialSource* def);

void ApplyMaterialToAll(ModelInstance& instance, const MaterialSource* def);
// One definition goes to every material; more go to the materials of their index.
void ApplyMaterialList(ModelInstance* instance, const std::vector<MaterialSource*>& list);
void ApplyMaterialArray(ModelInstance* instance, MaterialSource* const* array, uint32_t count);
void PreloadMaterialTextures(ModelInstance* instance, const std::vector<MaterialSource*>& list);
