// An animation file as the animation cache reads it: the header, then the body, then every
// channel of every track sampled at a few times, with a cursor and without, and a reload.
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCursor.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr uint32_t SampleTimesMs[] = {0, 7, 100, 1000, 0xFFFFFFFFu};

void SampleEverything(Animation& animation) {
    for (int32_t t = 0; t < animation.trackCount; ++t) {
        for (uint32_t ms : SampleTimesMs) {
            Vec3 position;
            Quat rotation;
            animation.SamplePositionRotation(position, rotation, t, ms);
            animation.SampleScale(position, t, ms);
        }
    }
    for (int32_t t = 0; t < animation.GetTextureTrackCount(); ++t) {
        const int32_t layers = int32_t(animation.GetTextureTrack(t).layers.size());
        for (int32_t l = 0; l < layers; ++l) {
            for (uint32_t ms : SampleTimesMs) {
                UvPair uv;
                float angle;
                animation.SampleUvOffset(uv, t, l, ms);
                animation.SampleUvAngle(angle, t, l, ms);
                animation.SampleUvScale(uv, t, l, ms);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = FuzzStream(data, size, "fuzz.anim");
    {
        Animation animation;
        if (animation.SetStream(stream.get())) {
            animation.Load();
            SampleEverything(animation);
            animation.activeCursor = animation.GetCursor();
            SampleEverything(animation);
            animation.activeCursor = nullptr;
            animation.Unload();
            SampleEverything(animation);
        }
    }
    EndFuzzInput();
    return 0;
}
