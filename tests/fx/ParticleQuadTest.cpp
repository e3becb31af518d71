/*
 * Turns hand-made particles into quads and checks their corners, texture coordinates, colour and
 * order. Add keeps a particle alive in the fixture and lists its raw pointer with the emitter;
 * Build then reads the emitter and a view and replaces the contents of quads. As depth equals a
 * particle's y, the angular sizes behind the cut and the fade can be worked out by hand.
 */
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleQuadBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A camera at the origin whose clip depth is the world y, looking along +y with z up.
ParticleView ViewAlongY() {
    ParticleView view;
    view.hasCamera = true;
    view.viewProjection[6] = 1.0f; // depth = y
    view.fieldOfView = 0.7853982f;
    view.right = {1.0f, 0.0f, 0.0f};
    view.up = {0.0f, 0.0f, 1.0f};
    return view;
}

class ParticleQuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        emitter.def = std::make_shared<ps::ParticleDef>();
        ParticleKey key;
        key.color = 0x80FF4020; // A 0x80, R 0xFF, G 0x40, B 0x20
        key.width = key.height = 1.0f;
        key.texU0 = 0.0f;
        key.texV0 = 0.25f;
        key.texU1 = 0.5f;
        key.texV1 = 0.75f;
        emitter.def->keys = {key};
        // Set by hand, since no template is read here; it matches the life that Add gives its
        // particles.
        emitter.def->lifeMs = 64;
    }
    Particle& Add(const Vec3& at) {
        // The emitter holds raw pointers, so the particles live on the heap, where growth of this
        // vector does not move them.
        particles.push_back(std::make_unique<Particle>());
        Particle& p = *particles.back();
        p.position = at;
        p.life = 64;
        emitter.CurrentParticles().push_back(&p);
        return p;
    }

    ParticleEmitter emitter;
    std::vector<std::unique_ptr<Particle>> particles;
    ParticleQuadBuilder builder;
    std::vector<ParticleQuad> quads;
};

TEST_F(ParticleQuadTest, AFacingQuadIsPivotedTexturedAndColouredInMemoryOrder) {
    Add({0.0f, 10.0f, 0.0f});
    builder.Build(emitter, ViewAlongY(), quads);
    ASSERT_EQ(quads.size(), 1u);
    const ParticleQuad& q = quads[0];
    // Pivot (0, 0): the particle is corner c0; a and b span one unit each across the view.
    EXPECT_FLOAT_EQ(q.corners[0].y, 10.0f);
    const Vec3 a{q.corners[1].x - q.corners[0].x, q.corners[1].y - q.corners[0].y,
                 q.corners[1].z - q.corners[0].z};
    // The edge may run along x or z, so the sum of both parts is compared; it equals the length
    // only while the edge is parallel to one of these axes.
    EXPECT_NEAR(std::fabs(a.x) + std::fabs(a.z), 1.0f, 0.01f);
    EXPECT_NEAR(a.y, 0.0f, 1e-6f);
    // Corner c0 takes (U1, V1), c1 (U0, V1), c2 (U1, V0) and c3 (U0, V0).
    const float uv[8] = {0.5f, 0.75f, 0.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(q.texCoords[i], uv[i]) << i;
    // Red and blue change places against the key's 0x80FF4020, so on a little-endian machine the
    // bytes lie in memory as R, G, B, A.
    EXPECT_EQ(q.color, 0x802040FFu);
}

TEST_F(ParticleQuadTest, BehindTooLargeOrSizelessParticlesAreCutAndEnd) {
    const struct {
        Vec3 at;
        float fov;
    } cases[] = {
        {{0.0f, -1.0f, 0.0f}, 0.7853982f}, // behind the camera
        {{0.0f, 1.0f, 0.0f}, 0.7853982f},  // atan(1) / fov = 1: fills the view
        {{0.0f, 10.0f, 0.0f}, 0.0f},       // no field of view
    };
    for (const auto& c : cases) {
        // The emitter's list is emptied along with the owners, because its pointers refer to the
        // particles destroyed here.
        particles.clear();
        emitter.CurrentParticles().clear();
        Particle& p = Add(c.at);
        ParticleView view = ViewAlongY();
        view.fieldOfView = c.fov;
        builder.Build(emitter, view, quads);
        EXPECT_TRUE(quads.empty()) << c.at.y;
        // Being cut also moves the age to life - 1, here 64 - 1 = 63.
        EXPECT_EQ(p.age, 63) << "ends at the next step";
    }
}

TEST_F(ParticleQuadTest, BetweenAFifthAndThreeTenthsOfTheViewTheColourFadesWhileCutoffIsOn) {
    // atan(1 / 4) / (pi / 4) = 0.312: cut; at 5 units 0.251: faded to half.
    Add({0.0f, 5.0f, 0.0f});
    ParticleView view = ViewAlongY();
    builder.Build(emitter, view, quads);
    ASSERT_EQ(quads.size(), 1u);
    // Half of the key's alpha 0x80 is 0x40; the bounds leave room around it, as 0.251 is not
    // exactly the middle of the fading range.
    const uint32_t alpha = quads[0].color >> 24;
    EXPECT_GT(alpha, 0x30u);
    EXPECT_LT(alpha, 0x50u);
    // With the cutoff off, the same particle at the same distance keeps its full alpha.
    view.psCutoff = 0;
    builder.Build(emitter, view, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, 0x802040FFu);
}

TEST_F(ParticleQuadTest, NearestComesFirstAndUnknownModesDrawAsFacing) {
    Add({0.0f, 30.0f, 0.0f});
    Add({0.0f, 20.0f, 0.0f}); // sorted farthest first: the list ends with the nearest
    emitter.def->orientation = 7;
    builder.Build(emitter, ViewAlongY(), quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 20.0f);
    EXPECT_FLOAT_EQ(quads[1].corners[0].y, 30.0f);
    const float width = std::fabs(quads[0].corners[1].x - quads[0].corners[0].x) +
                        std::fabs(quads[0].corners[1].z - quads[0].corners[0].z);
    EXPECT_NEAR(width, 1.0f, 0.01f);
}

TEST_F(ParticleQuadTest, OddAnglesDrawAsTheEvenOneBelowAndFiveTwelveTurnsHalfway) {
    Particle& p = Add({0.0f, 10.0f, 0.0f});
    builder.Build(emitter, ViewAlongY(), quads);
    // A copy, because the next Build overwrites quads.
    const ParticleQuad still = quads.at(0);
    p.angle = 1;
    builder.Build(emitter, ViewAlongY(), quads);
    EXPECT_EQ(quads.at(0).corners[1].x, still.corners[1].x);
    p.angle = 512;
    builder.Build(emitter, ViewAlongY(), quads);
    // Half a turn about the view axis flips the quad's across axis.
    EXPECT_NEAR(quads.at(0).corners[1].x - quads.at(0).corners[0].x,
                -(still.corners[1].x - still.corners[0].x), 0.02f);
    EXPECT_NEAR(quads.at(0).corners[1].z - quads.at(0).corners[0].z,
                -(still.corners[1].z - still.corners[0].z), 0.02f);
}

} // namespace
