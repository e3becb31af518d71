/*
 * Keeps two atomic settings: the function that makes output drivers, and the flag by which the
 * default function chooses the driver's mode.
 */
#include "audio/SonraDriverFactory.h"

#include "audio/AudioTrackDriver.h"

#include <atomic>
#include <new>

namespace {
std::atomic<bool> pulledOutput{false};

SonraDriver* CreateAudioTrackDriver() {
    // The flag is read as the driver is built, so it has to be set before then.
    return new (std::nothrow)
        AudioTrackDriver(pulledOutput.load() ? AudioTrackDriver::Mode::Pulled
                                             : AudioTrackDriver::Mode::WriterThread);
}

std::atomic<SonraDriverFactory> installed{CreateAudioTrackDriver};
} // namespace

void SetSonraDriverFactory(SonraDriverFactory factory) {
    installed = factory ? factory : CreateAudioTrackDriver;
}

SonraDriver* CreateSonraDriver() {
    return installed.load()();
}

void SetSonraPulledOutput(bool on) {
    pulledOutput = on;
}

bool IsSonraPulledOutput() {
    return pulledOutput.load();
}
