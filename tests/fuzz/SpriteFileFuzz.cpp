// A .bsprite file: every table at load, then every frame and anim-frame painted and measured.
#include "gui/Sprite.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Counts module paints; the quads themselves belong to the 2D batch.
class CountingSprite : public Sprite {
public:
    uint32_t paints = 0;
    // Counting in place of drawing lets the frame and animation walks run with no renderer or GL
    // context, which this harness never sets up.
    void PaintModule(int32_t, int32_t, int32_t, uint32_t) override { ++paints; }
    void PaintModuleF(int32_t, float, float, uint32_t) override { ++paints; }
    void BeginPaint() override {}
    void Flush() override {}
    // The factors go into the inherited scale array, so base class code that reads it sees what
    // was last set.
    void SetScale(float x, float y, float z) override {
        scale[0] = x;
        scale[1] = y;
        scale[2] = z;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<MemoryStream> stream = FuzzStream(data, size, "fuzz.bsprite");
    stream->Open();
    CountingSprite sprite;
    if (sprite.Load(*stream)) {
        SpriteRect rect;
        int32_t x = 0, y = 0, w = 0, h = 0;
        for (int32_t frame = 0; frame < sprite.GetFrameCount(); ++frame) {
            sprite.PaintFrame(frame, 1, 2, SpritePaintFlag::FlipX);
            sprite.PaintFrameF(frame, 3, 4, SpritePaintFlag::Centred | SpritePaintFlag::FlipY);
            sprite.GetFrameRect(&rect, frame, 0, 0, SpritePaintFlag::FlipX, 0, 0);
            // Marker 0 is asked for whether or not the frame has one; x and y start at 0, so they
            // hold a defined value either way.
            sprite.GetFrameMarker(frame, 0, &x, &y);
            sprite.GetFrameRectEx(frame, 0, &x, &y, &w, &h);
            sprite.ComputeFrameBounds(&rect, frame);
        }
        for (int32_t anim = 0; anim < sprite.GetAnimationCount(); ++anim) {
            // The length is asked for per animation, so an empty one paints nothing and the walk
            // moves on to the next.
            for (int32_t i = 0; i < sprite.GetAnimLength(anim); ++i) {
                sprite.PaintAnimFrame(anim, i, 0, 0, 0);
                sprite.GetAnimFrameRect(&rect, anim, i, 0, 0, SpritePaintFlag::FlipY, 0, 0);
                sprite.GetAnimFrameFirstModule(anim, i);
            }
        }
    }
    stream->Close();
    EndFuzzInput();
    return 0;
}
