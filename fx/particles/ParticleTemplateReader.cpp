/*
 * Connects particle-template records to the level loader by installing a read and a delete
 * function under one section tag; removing them installs an empty entry in their place.
 */
#include "fx/particles/ParticleTemplateReader.h"

#include "fx/particles/ParticleEffectPool.h"
#include "world/LevelScene.h"
#include "world/LevelSectionReaders.h"

#include <memory>

namespace {

bool ReadParticleTemplate(DataReader& in, LevelScene& scene) {
    auto pool = std::make_unique<ParticleEffectPool>();
    if (!pool->Load(in)) return false;
    // The scene's list takes over the pool here; a failed load returns earlier, and the unique_ptr
    // frees the pool.
    scene.particleTemplates.Add(pool.release());
    return true;
}

void DeleteParticleTemplates(LevelScene& scene) {
    scene.particleTemplates.DeleteAll();
}

} // namespace

void InstallParticleTemplateReader() {
    LevelSectionReaders::Install(LevelSectionReaders::ParticleTemplateTag,
                                 {ReadParticleTemplate, DeleteParticleTemplates});
}

void RemoveParticleTemplateReader() {
    LevelSectionReaders::Install(LevelSectionReaders::ParticleTemplateTag, {});
}
