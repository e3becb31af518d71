#pragma once
// What the mixer knows of the listener and the general 3D settings during one block, and the
// 3D settings of one mono voice. The driver copies its parameters into the state at the start of
// every block; the gains below are computed once per block and voice, in floats, and handed to
// the mixers in 14-bit fixed point.
#include <cstdint>

inline constexpr int32_t FixedOne = 16384;
inline constexpr int FixedShift = 14;
inline constexpr int32_t FixedFractionMask = FixedOne - 1;
// Every voice is mixed to this rate.
inline constexpr int32_t OutputSampleRate = 32000;

struct Mixer3DState {
    float listenerPosition[3] = {0, 0, 0};
    float listenerVelocity[3] = {0, 0, 0};
    float at[3] = {0, 0, -1};
    float up[3] = {0, 1, 0};
    int32_t distanceModel = 2;
    float dopplerFactor = 1.0f;
    int32_t unusedValue = 0;
    // Speed of sound divided by the doppler factor (the speed itself when the factor is not
    // above 0).
    float reducedSpeed = 343.3f;
};

struct Source3DParameters {
    int32_t relative = 0;
    float maxDistance;
    float referenceDistance = 1.0f;
    float rolloff = 1.0f;
    float coneInner = 360.0f;
    float coneOuter = 360.0f;
    float coneOuterGain = 0.0f;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};

    Source3DParameters();
};

struct PanPair {
    int32_t left;
    int32_t right;
};

// Attenuation by the state's distance model, at most 2.0 so that every per-sample product stays
// within 32 bits.
int32_t DistanceGain(const Source3DParameters& source, const Mixer3DState& state);
int32_t ConeGain(const Source3DParameters& source, const Mixer3DState& state);
// Equal-power pan from the side of the listener the voice lies on.
PanPair PanGains(const Source3DParameters& source, const Mixer3DState& state);
// Pitch factor of the relative motion, 0.001..2.9.
int32_t DopplerFactor(const Source3DParameters& source, const Mixer3DState& state);
