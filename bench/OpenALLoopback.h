#pragma once
// An OpenAL Soft loopback device rendering 16-bit stereo at a rate, without HRTF, with its
// context made current while the object lives. Open() is false when OpenAL gives none.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

class OpenALLoopback {
public:
    explicit OpenALLoopback(ALCint rate) {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_SHORT_SOFT,
                                     ALC_FREQUENCY,
                                     rate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     0};
        context = device ? alcCreateContext(device, attributes) : nullptr;
        if (context) alcMakeContextCurrent(context);
    }
    ~OpenALLoopback() {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
    OpenALLoopback(const OpenALLoopback&) = delete;
    OpenALLoopback& operator=(const OpenALLoopback&) = delete;

    bool Open() const { return context != nullptr; }
    ALCdevice* Device() const { return device; }

private:
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};
