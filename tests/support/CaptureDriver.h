#pragma once
// A mixing driver that runs from construction and is drained on demand: deterministic tests of
// the mixer, without a Java VM or a writer thread.
#include "audio/SonraMixingDriver.h"

#include <cstdint>
#include <vector>

class SonraMixingSource;

class CaptureDriver : public SonraMixingDriver {
public:
    CaptureDriver();

    // The next frames of the mix, interleaved left, right.
    std::vector<int16_t> Capture(int32_t frames);
    // A mixing source, as CreateDriverSource makes it (null when not running).
    SonraMixingSource* CreateSource(const TrackParams& format, int32_t count = 3);
};
