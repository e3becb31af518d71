#pragma once
// The model settings that decos and their definitions read from the level: the model, the day
// and night material lists, the animations and the LOD cut-off.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <vector>

class Entity;
class MaterialSource;
class ModelLodSource;

using MaterialList = std::vector<MaterialSource*>;

// The material definition the link id names (its high-detail variant when the World has one),
// or null: an id that finds nothing, or an object that is no material definition (logged).
MaterialSource* ResolveMaterialLink(const Entity& object, uint32_t id);

// The material definitions that the object's property links name, resolved in the current
// scene's entity table (a high-detail variant in its place when the World has one). With
// multiple, every value of the property; else only the first. An id that finds nothing adds
// nothing; an object that is no material definition adds nothing, with a log line.
void ReadMaterialLinks(const Entity& object, const PooledString& property, bool multiple,
                       MaterialList& out);

// Both lists from "Materials" and "MaterialsAlternate" after "UseMultiMaterials"; a missing
// property leaves its list empty. Returns the multi-materials flag.
bool ReadDayNightMaterials(const Entity& object, MaterialList& day, MaterialList& night);

// The LOD cut-off definition the object's "LodCutoff" property embeds (its first value), or
// null.
const ModelLodSource* FindLodCutoff(const Entity& object);

// The settings a character builds its model from later, or a definition keeps.
struct DecoModelSettings {
    PooledString model;
    PooledString animation;
    PooledString textureAnimation;
    bool loop = false;
    int32_t animationSpeed = 0;
    const ModelLodSource* lodCutoff = nullptr; // held by the "LodCutoff" property
};

// "Model", "Animation", "UseLoop" (loopDefault when absent), "AnimSpeed", "TexAnimation" and
// "LodCutoff" into settings.
void ReadModelSettings(const Entity& object, bool loopDefault, DecoModelSettings& settings);
