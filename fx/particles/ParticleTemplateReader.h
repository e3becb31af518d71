#pragma once
// The level file's particle-template records: their reader joins the level loader's section
// readers (world/LevelSectionReaders.h), which make each record a ParticleEffectPool in the
// scene's particle templates.
void InstallParticleTemplateReader();
void RemoveParticleTemplateReader();
