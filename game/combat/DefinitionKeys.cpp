/*
 * Turns one key at a time into a typed value read from the level object. The plain readers pass
 * the object's answer through Found, which logs a miss and returns the answer unchanged, and
 * Percent, BaseAndRandom and ResourceName build on them. The link readers go one step further and
 * look up the object behind the id they read.
 */
#include "game/combat/DefinitionKeys.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/ai/paths/PolyLine.h"
#include "game/combat/Damage.h"
#include "world/Entity.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

bool DefinitionKeys::Int(const char* key, int32_t& out) const {
    return Found(object.GetIntProperty(PooledString(key), out), key);
}

bool DefinitionKeys::Float(const char* key, float& out) const {
    return Found(object.GetFloatProperty(PooledString(key), out), key);
}

bool DefinitionKeys::Bool(const char* key, bool& out) const {
    return Found(object.GetBoolProperty(PooledString(key), out), key);
}

bool DefinitionKeys::String(const char* key, PooledString& out) const {
    return Found(object.GetStringProperty(PooledString(key), out), key);
}

bool DefinitionKeys::Percent(const char* key, float& out) const {
    // Scaling waits for a successful read; otherwise a default already held as a fraction would
    // shrink again. A value of 25 is kept as 0.25.
    if (!Float(key, out)) return false;
    out *= PercentToFraction;
    return true;
}

void DefinitionKeys::BaseAndRandom(const char* base, const char* random, int32_t& min,
                                   int32_t& max) const {
    Int(base, min);
    int32_t spread = 0;
    // A missing base leaves min at its default, and the spread is added to that. Base 200 and
    // random 100 give 200 and 300; the sum is formed in 64 bits because an int32_t addition could
    // overflow.
    if (Int(random, spread)) max = int32_t(int64_t(min) + spread);
}

bool DefinitionKeys::ResourceName(const char* key, PooledString& out) const {
    // Read into a local first, so a refused name never reaches out.
    PooledString name;
    if (!String(key, name)) return false;
    if (!IsSafeResourceName(name)) {
        const PooledString* definition = object.GetName();
        LogPrintf("%s \"%s\": key \"%s\" names the file \"%s\", outside the game's folders; it "
                  "is refused",
                  kind, definition ? definition->c_str() : "", key, name.c_str());
        return false;
    }
    out = name;
    return true;
}

Entity* DefinitionKeys::LinkedEntity(const char* key) const {
    uint32_t id = 0;
    if (!Found(object.GetLinkProperty(PooledString(key), id), key)) return nullptr;
    return FindLevelObject(id);
}

ParticleEffectPool* DefinitionKeys::ParticleTemplate(const char* key) const {
    uint32_t id = 0;
    if (!Found(object.GetLinkProperty(PooledString(key), id), key)) return nullptr;
    LevelScene* scene = LevelScene::GetCurrent();
    return scene ? scene->particleTemplates.FindById(id) : nullptr;
}

const EntityProperty* DefinitionKeys::Property(const char* key) const {
    const EntityProperty* property = object.FindProperty(key);
    Found(property != nullptr, key);
    return property;
}

std::unique_ptr<Damage> DefinitionKeys::DamageCopy(const char* key) const {
    const EntityProperty* property = object.FindProperty(key);
    const auto* source = property ? dynamic_cast<const Damage*>(property->GetObject(0)) : nullptr;
    // A property that is there but holds no Damage is logged as missing too.
    if (!Found(source != nullptr, key)) return nullptr;
    auto copy = std::make_unique<Damage>(source->GetTypeRecord());
    Damage::CopyValues(*source, *copy);
    return copy;
}

void DefinitionKeys::ReportMissing(const char* key) const {
    const PooledString* name = object.GetName();
    LogVerbosePrintf("%s \"%s\": no value for key \"%s\"; the field keeps its initial value", kind,
                     name ? name->c_str() : "", key);
}
