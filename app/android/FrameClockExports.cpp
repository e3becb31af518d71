// Exports of the desktop host's frame clock (tarnwick.desktop.FrameClock): the host's run on a
// clock that moves one frame per rendered frame, with the audio mixed at fixed points between
// frames, so that a scripted run draws and plays the same on every run. The device never calls
// these; its clock and audio writer stay real time.
#include "app/android/Glue.h"
#include "audio/Mixer3DState.h"
#include "audio/SonraDriverFactory.h"
#include "platform/AndroidLog.h"
#include "platform/FrameClock.h"
#include "sound/SoundManager.h"

#include <jni.h>

#include <atomic>
#include <cinttypes>

namespace {
const char* kTag = "GAME";
// Frames whose audio was pulled: the sample count of the next one follows from it.
std::atomic<int64_t> audioFrames{0};
} // namespace

extern "C" {
// Before the game starts: the clock at startSeconds, and pulled audio.
JNIEXPORT void JNICALL Java_tarnwick_desktop_FrameClock_nativeStart(JNIEnv*, jclass,
                                                                    jlong startSeconds, jint fps) {
    __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: frame clock from %" PRId64 " s at %d fps",
                        int64_t(startSeconds), int(fps));
    FrameClock::Start(startSeconds, fps);
    SetSonraPulledOutput(true);
    audioFrames = 0;
}

// After a rendered frame, on the renderer thread: the frame's audio step and samples, then the
// clock one frame on.
JNIEXPORT void JNICALL Java_tarnwick_desktop_FrameClock_nativeEndFrame(JNIEnv*, jclass) {
    if (GlueAppHold app; app) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            const int64_t frame = audioFrames.fetch_add(1);
            sound->GetEngine().StepPulled(
                FrameClock::UnitsInFrame(frame, OutputSampleRate, FrameClock::FramesPerSecond()));
        }
    }
    FrameClock::Advance(1);
}

// Time that passes without frames (the application in the background): the clock only.
JNIEXPORT void JNICALL Java_tarnwick_desktop_FrameClock_nativeSkip(JNIEnv*, jclass, jint frames) {
    FrameClock::Advance(frames);
}
}
