#pragma once
// The output driver as the engine talks to it: start and stop, suspend and resume with the
// application, the general 3D parameters, and one driver source per playing emitter.
#include "audio/DecoderInterface.h"

#include <cstdint>

class SonraDriverSource;

// The kinds of SonraDriver::SetGlobal3DParameter.
enum SonraGlobal3DKind : int32_t {
    Global3DDopplerFactor = 0,       // float
    Global3DSpeedOfSound = 1,        // float
    Global3DDistanceModel = 2,       // int32_t 0..6
    Global3DUnused = 3,              // int32_t, stored only
    Global3DListenerPosition = 4,    // three floats
    Global3DListenerVelocity = 5,    // three floats
    Global3DListenerOrientation = 6, // at, then up: six floats
};

class SonraDriver {
public:
    virtual ~SonraDriver() = default;
    // Pauses and restarts the output with the application.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual void Update(float) {}
    // Mixes and outputs frames now: drivers whose caller sets the pace (pulled output).
    virtual void Pull(int32_t) {}
    virtual void SetGlobal3DParameter(int32_t kind, const void* value) = 0;
    virtual void SetStaticBusRouting(int32_t) {}
    virtual void SetDynamicBusRouting(int32_t) {}
    virtual void SetSFXPresetActive(int32_t, int32_t, int32_t) {}
    virtual int32_t SetOutputMode(int32_t) { return 0; }
    virtual int32_t GetOutputMode() { return 1; }
    virtual void PrintDebug() {}
    // Null while the driver does not run. count: the ring's buffers, 3 when null.
    virtual SonraDriverSource* CreateDriverSource(const TrackParams& format,
                                                  const int32_t* count) = 0;
    virtual void DestroyDriverSource(SonraDriverSource* source) = 0;
};
