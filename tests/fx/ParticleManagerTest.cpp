/*
 * Checks the index buffer the particle manager builds for its quads, and that each effect manager
 * is reachable as the instance only while it exists.
 */
#include "fx/particles/ParticleManager.h"

#include "fx/effects/EffectManager.h"
#include "fx/effects/TrailManager.h"

#include <gtest/gtest.h>

TEST(ParticleManagerTest, ResetBuffersWritesTheQuadIndicesForTheDefaultCapacity) {
    ParticleManager particles;
    EXPECT_EQ(ParticleManager::GetInstance(), &particles);
    EXPECT_TRUE(particles.enabled);
    EXPECT_EQ(particles.psCutoff, 1);
    particles.ResetBuffers();
    EXPECT_EQ(particles.GetParticleCapacity(), 6000);
    const std::vector<uint16_t>& indices = particles.GetQuadIndices();
    ASSERT_EQ(indices.size(), 36000u);
    // Quad q owns vertices 4q to 4q + 3 and draws two triangles from them. The last one starts at
    // 5999 x 4 = 23996, and its highest index, 23999, still fits in 16 bits.
    const struct {
        size_t quad;
        uint16_t corners[6];
    } quads[] = {
        {0, {0, 3, 1, 0, 2, 3}},
        {1, {4, 7, 5, 4, 6, 7}},
        {5999, {23996, 23999, 23997, 23996, 23998, 23999}}, // the last quad
    };
    for (const auto& q : quads) {
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(indices[q.quad * 6 + i], q.corners[i]) << q.quad;
    }
    EXPECT_GE(particles.GetBatchVertexRoom(), 1u);
}

TEST(ParticleManagerTest, EachManagerIsTheInstanceUntilItGoes) {
    {
        EffectManager effects;
        TrailManager trails;
        EXPECT_EQ(EffectManager::GetInstance(), &effects);
        EXPECT_EQ(TrailManager::GetInstance(), &trails);
        // Elapsed time adds up over calls: 16 + 17 = 33.
        trails.Update(16);
        trails.Update(17);
        EXPECT_EQ(trails.GetElapsedMs(), 33);
    }
    EXPECT_EQ(EffectManager::GetInstance(), nullptr);
    EXPECT_EQ(TrailManager::GetInstance(), nullptr);
    // This test makes no particle manager, so the one from any earlier test must have cleared the
    // instance when it was destroyed.
    EXPECT_EQ(ParticleManager::GetInstance(), nullptr);
}
