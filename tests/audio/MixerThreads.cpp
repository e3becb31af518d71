// Uploads, parameter changes and mixing from three threads at once, as the emitter threads and
// the writer thread use a driver source.
#include "audio/SonraMixingSource.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/SineGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The main thread mixes while one thread uploads and another changes parameters, until the main
// thread sets the flag. How the threads interleave differs from run to run, so the mixed samples
// are not compared; only the number of uploads is.
TEST(MixerThreads, UploadsParametersAndMixingRunTogether) {
    CaptureDriver driver;
    SonraMixingSource* mono = driver.CreateSource(TrackParams{1, 22050, 16, 0});
    SonraMixingSource* stereo = driver.CreateSource(TrackParams{2, 32000, 16, 0});
    const std::vector<int16_t> monoBlock = SineWave(440, 22050, 512, 8000);
    const std::vector<int16_t> stereoBlock = SineWave(220, 32000, 512, 8000, 2);
    mono->Play();
    stereo->Play();
    std::atomic<bool> done{false};
    std::atomic<int> uploads{0};

    std::thread uploader([&] {
        while (!done) {
            // Only this thread uploads, so a buffer seen free here cannot be taken by another
            // thread before the upload.
            if (mono->IsBufferFree()) {
                mono->UploadBuffer(monoBlock.data(), int32_t(monoBlock.size() * 2));
                ++uploads;
            }
            if (stereo->IsBufferFree())
                stereo->UploadBuffer(stereoBlock.data(), int32_t(stereoBlock.size() * 2));
            // A source whose queue has run dry stops, and it needs a new Play to use the blocks
            // uploaded since.
            if (mono->GetState() == SourceStopped) mono->Play();
            std::this_thread::yield();
        }
    });
    std::thread parameters([&] {
        for (int i = 0; !done; ++i) {
            const float position[3] = {float(i % 7) - 3, 0, -1};
            mono->Set3DParameter(Source3DPosition, position);
            mono->SetPitch(0.5f + float(i % 4) * 0.25f);
            stereo->SetGain(float(i % 5) * 0.25f);
            const float listener[3] = {0, float(i % 3), 0};
            driver.SetGlobal3DParameter(Global3DListenerPosition, listener);
            int32_t freed = 0, bytes = 0;
            if (i % 50 == 0) stereo->TrimQueued(256, &freed, &bytes);
            std::this_thread::yield();
        }
    });
    // At least 300 blocks, and on until the other threads have had their turns.
    constexpr int MinBlocks = 300, MaxBlocks = 1000000, WantedUploads = 20;
    // Capture does not wait for a sound device, so 300 blocks may pass before the other threads
    // get to run. MaxBlocks ends the loop even if the uploads never reach their number.
    for (int block = 0; block < MinBlocks || (uploads < WantedUploads && block < MaxBlocks);
         ++block)
        driver.Capture(256);
    done = true;
    // Both threads use the sources and locals by reference, so they must have ended before the
    // sources are destroyed.
    uploader.join();
    parameters.join();
    EXPECT_GE(uploads.load(), WantedUploads);
    driver.DestroyDriverSource(mono);
    driver.DestroyDriverSource(stereo);
}
