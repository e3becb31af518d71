#include "audio/SonraDriverFactory.h"

#include "audio/AudioTrackDriver.h"

#include <atomic>
#include <new>

namespace {
SonraDriver* CreateAudioTrackDriver() {
    return new (std::nothrow) AudioTrackDriver();
}

std::atomic<SonraDriverFactory> installed{CreateAudioTrackDriver};
} // namespace

void SetSonraDriverFactory(SonraDriverFactory factory) {
    installed = factory ? factory : CreateAudioTrackDriver;
}

SonraDriver* CreateSonraDriver() {
    return installed.load()();
}
