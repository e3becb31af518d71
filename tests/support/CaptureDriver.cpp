/*
 * Sets the mixing driver running at construction and mixes only when Capture calls FillBuffer.
 */
#include "tests/support/CaptureDriver.h"

#include "audio/SonraMixingSource.h"

CaptureDriver::CaptureDriver() {
    SonraMutexLock lock(mutex);
    SetDefaults3D();
    SetRunning(true);
}

std::vector<int16_t> CaptureDriver::Capture(int32_t frames) {
    // Two samples per frame: 100 frames need 200 values.
    std::vector<int16_t> out(size_t(frames) * 2, 0);
    FillBuffer(out.data(), frames);
    return out;
}

SonraMixingSource* CaptureDriver::CreateSource(const TrackParams& format, int32_t count) {
    return static_cast<SonraMixingSource*>(CreateDriverSource(format, &count));
}
