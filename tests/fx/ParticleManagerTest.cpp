#include "fx/ParticleManager.h"

#include "fx/EffectManager.h"
#include "fx/TrailManager.h"

#include <gtest/gtest.h>

TEST(ParticleManagerTest, ResetBuffersSizesEveryBufferForTheDefaultCapacity) {
    ParticleManager particles;
    EXPECT_EQ(ParticleManager::GetInstance(), &particles);
    EXPECT_TRUE(particles.particlesEnabled);
    particles.ResetBuffers();
    const uint32_t quads = ParticleManager::DefaultQuadCapacity;
    EXPECT_EQ(particles.GetQuadCapacity(), 6000u);
    EXPECT_EQ(particles.GetVertexFloatCount(),
              size_t{quads} * ParticleManager::VerticesPerQuad * ParticleManager::FloatsPerVertex);
    EXPECT_EQ(particles.GetIndexCount(), size_t{quads} * ParticleManager::IndicesPerQuad);
    EXPECT_EQ(particles.GetSortSlotCount(), size_t{quads});
}

TEST(ParticleManagerTest, EachManagerIsTheInstanceUntilItGoes) {
    {
        EffectManager effects;
        TrailManager trails;
        EXPECT_EQ(EffectManager::GetInstance(), &effects);
        EXPECT_EQ(TrailManager::GetInstance(), &trails);
        trails.Update(16);
        trails.Update(17);
        EXPECT_EQ(trails.GetElapsedMs(), 33);
    }
    EXPECT_EQ(EffectManager::GetInstance(), nullptr);
    EXPECT_EQ(TrailManager::GetInstance(), nullptr);
    EXPECT_EQ(ParticleManager::GetInstance(), nullptr);
}
