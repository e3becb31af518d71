#pragma once
// An OpenAL Soft loopback device rendering 16-bit stereo at a rate, without HRTF, with its
// context made current while the object lives. Open() is false when OpenAL gives none. A plain
// device also leaves out the output limiter and the dither, which the engine's mixer has no
// counterpart of: the limiter by attribute, the dither by a configuration file that must be
// named before the library's first call in the process.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class OpenALLoopback {
public:
    enum class Output { Full, Plain };

    explicit OpenALLoopback(ALCint rate, Output output = Output::Full) {
        if (output == Output::Plain) NameConfigWithoutDither();
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        const ALCint limiter = output == Output::Plain ? ALC_FALSE : ALC_TRUE;
        const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT,
                                     limiter,
                                     ALC_FORMAT_CHANNELS_SOFT,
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
    static void NameConfigWithoutDither() {
        static const std::string path = [] {
            std::string name = std::string(P_tmpdir) + "/tarnwick-bench-alsoft.conf";
            if (FILE* file = std::fopen(name.c_str(), "w")) {
                std::fputs("[general]\ndither = false\n", file);
                std::fclose(file);
            }
            setenv("ALSOFT_CONF", name.c_str(), 1);
            return name;
        }();
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};
