#pragma once
// The software-mixing driver: the general 3D parameters, the list of driver sources in creation
// order and the mix of all of them into saturated 16-bit stereo at 32000 Hz. Subclasses decide
// where the mix goes and when the driver runs.
#include "audio/MixBuffers.h"
#include "audio/SonraDriver.h"
#include "audio/SonraMutex.h"

#include <cstdint>
#include <list>

class SonraMixingSource;

class SonraMixingDriver : public SonraDriver {
public:
    SonraMixingDriver() = default;
    ~SonraMixingDriver() override;

    void Init() override {}
    void Shutdown() override {}
    void Suspend() override {}
    void Resume() override {}
    void SetGlobal3DParameter(int32_t kind, const void* value) override;
    SonraDriverSource* CreateDriverSource(const TrackParams& format, const int32_t* count) override;
    void DestroyDriverSource(SonraDriverSource* source) override;

    // Mixes frames of interleaved left, right into output while the driver runs; else nothing.
    void FillBuffer(int16_t* output, int32_t frames);
    bool IsRunning();

protected:
    // Called with the driver mutex held.
    void MixAll(int16_t* output, int32_t frames);
    void SetDefaults3D();
    void SetRunning(bool on) { running = on; }
    bool Running() const { return running; }
    // The sources the subclass makes; the driver sources of AudioTrackDriver by default.
    virtual SonraMixingSource* NewSource(const TrackParams& format, int32_t count, int32_t id);

    SonraMutex mutex;
    MixBuffers buffers;

private:
    bool running = false;
    int32_t nextSourceId = 1;
    std::list<SonraMixingSource*> sources;
    float dopplerFactor = 1.0f;
    float speedOfSound = 343.3f;
    int32_t distanceModel = 2;
    int32_t unusedValue = 0;
    float listenerPosition[3] = {0, 0, 0};
    float listenerVelocity[3] = {0, 0, 0};
    float orientation[6] = {0, 0, -1, 0, 1, 0};
};
