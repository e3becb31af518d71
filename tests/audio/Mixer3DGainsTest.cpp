#include "audio/Mixer3DState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
Source3DParameters RelativeAt(float x, float y, float z) {
    Source3DParameters source;
    source.relative = 1;
    source.position[0] = x;
    source.position[1] = y;
    source.position[2] = z;
    return source;
}

TEST(Mixer3DGains, PansFollowTheSideOfTheListener) {
    struct Case {
        float x, y, z;
        int32_t left, right;
    };
    const Mixer3DState state;
    for (const Case& c : {Case{0, 0, 0, 11585, 11585}, Case{1, 0, 0, 0, 16384},
                          Case{-1, 0, 0, 16384, 0}, Case{0, 0, -5, 11585, 11585}}) {
        const PanPair pan = PanGains(RelativeAt(c.x, c.y, c.z), state);
        EXPECT_EQ(pan.left, c.left) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(pan.right, c.right) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(Mixer3DGains, WorldPansUseTheListenersRightHandSide) {
    Mixer3DState state;
    state.listenerPosition[0] = 10;
    Source3DParameters source;
    source.position[0] = 12; // two units to the listener's right (at -z, up +y)
    EXPECT_EQ(PanGains(source, state).right, 16384);
    EXPECT_EQ(PanGains(source, state).left, 0);
    source.position[0] = 10; // on the listener
    EXPECT_EQ(PanGains(source, state).left, 11585);
}

TEST(Mixer3DGains, DistanceModels) {
    struct Case {
        int32_t model;
        float distance, ref, max, rolloff;
        int32_t gain;
    };
    // 1.01 under model 3 below the reference; model 5 at the listener is held at 2.0.
    for (const Case& c :
         {Case{3, 0, 1, 101, 1, int32_t(1.01f * 16384)}, Case{3, 51, 1, 101, 1, 8192},
          Case{3, 200, 1, 101, 1, 0}, Case{4, 0, 1, 101, 1, 16384}, Case{1, 3, 1, 100, 1, 5461},
          Case{2, 0.5f, 1, 100, 1, 16384}, Case{2, 1000, 1, 3, 1, 5461},
          Case{5, 0, 1, 100, 1, 32768}, Case{5, 4, 2, 100, 1, 8192}, Case{6, 0, 1, 100, 1, 16384},
          Case{5, 3, 1, 100, 0, 16384}, Case{0, 50, 1, 100, 1, 16384}}) {
        Mixer3DState state;
        state.distanceModel = c.model;
        Source3DParameters source = RelativeAt(c.distance, 0, 0);
        source.referenceDistance = c.ref;
        source.maxDistance = c.max;
        source.rolloff = c.rolloff;
        EXPECT_EQ(DistanceGain(source, state), c.gain)
            << "model " << c.model << " d " << c.distance;
    }
}

TEST(Mixer3DGains, DopplerIsClampedAndOnlyForMovingSources) {
    Mixer3DState state;
    state.reducedSpeed = 100;
    Source3DParameters source;
    source.position[0] = 10;
    EXPECT_EQ(DopplerFactor(source, state), 16384);
    // Approaching at 0.9 C: 10, held at 2.9.
    source.velocity[0] = -90;
    EXPECT_EQ(DopplerFactor(source, state), int32_t(2.9f * 16384));
    // Receding at C: 0.5.
    source.velocity[0] = 100;
    EXPECT_EQ(DopplerFactor(source, state), 8192);
    // Faster than sound towards the listener: no shift rather than a negative one.
    source.velocity[0] = -150;
    EXPECT_EQ(DopplerFactor(source, state), 16384);
    state.dopplerFactor = 0;
    source.velocity[0] = 100;
    EXPECT_EQ(DopplerFactor(source, state), 16384);
}

TEST(Mixer3DGains, ConeBlendsBetweenInnerAndOuterAngles) {
    const Mixer3DState state;
    Source3DParameters source;
    source.position[2] = -10; // in front of the listener
    source.coneInner = 90;
    source.coneOuter = 180;
    source.coneOuterGain = 0.25f;
    struct Case {
        float dx, dz;
        int32_t gain;
    };
    // Facing the listener, sideways (90 degrees: outer half-angle), away, 67.5 degrees.
    const float side = std::tan(67.5f * float(M_PI) / 180);
    for (const Case& c : {Case{0, 1, 16384}, Case{1, 0, 4096}, Case{0, -1, 4096},
                          Case{side, 1, int32_t(0.625f * 16384)}}) {
        source.direction[0] = c.dx;
        source.direction[2] = c.dz;
        EXPECT_NEAR(ConeGain(source, state), c.gain, 2) << c.dx << "," << c.dz;
    }
    source.direction[0] = source.direction[2] = 0;
    EXPECT_EQ(ConeGain(source, state), 16384);
    // A voice on the listener has no direction to it: full gain, never NaN.
    source.position[2] = 0;
    source.direction[2] = 1;
    EXPECT_EQ(ConeGain(source, state), 16384);
}
} // namespace
