#pragma once
// A picture of the 2D layer, read from a .bsprite file: rectangular pieces of a texture
// (modules), frames composed of placed modules (frame-modules, which may refer to whole frames)
// and animations that show frames one after another (anim-frames). The file carries no pixels;
// the painting of one module is left to the concrete class.
#include "gui/SpritePaintFlag.h"

#include <cstdint>
#include <vector>

class Stream;
class DataReader;
class TextureBase;

struct SpriteRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct SpriteModule {
    static constexpr uint8_t MarkerType = 253;
    uint8_t type = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    float fx = 0;
    float fy = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float fwidth = 0;
    float fheight = 0;
    bool IsMarker() const { return type == MarkerType; }
};

struct SpriteFrameModule {
    static constexpr uint8_t FrameReference = 0x10;
    int16_t module = 0;
    int16_t dx = 0;
    int16_t dy = 0;
    uint8_t flags = 0;
};

struct SpriteAnimFrame {
    uint8_t frame = 0;
    uint8_t duration = 0;
    int16_t dx = 0;
    int16_t dy = 0;
    uint8_t flags = 0;
    // The frame index with its two extension bits (frames 0 to 1023).
    int32_t FullFrame() const { return frame | ((flags & 0xC0) << 2); }
};

struct SpriteFrameRect {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

class Sprite {
public:
    static constexpr uint32_t FrameRectsFlag = 0x8000;
    static constexpr int32_t MaxTextures = 16;
    // Frames referring to frames: deeper chains (and cycles) are refused at load.
    static constexpr int32_t MaxFrameDepth = 32;
    static constexpr uint32_t DefaultColour = 0xFFFFFFFF;

    Sprite();
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Replaces every table with the file's. False, with a log line naming the file and the
    // tables left empty, when a count runs past the data or an index points outside its table.
    bool Load(Stream& stream);
    bool Load(DataReader& reader);

    virtual void PaintModule(int32_t module, int32_t x, int32_t y, uint32_t flags) = 0;
    virtual void PaintModuleF(int32_t module, float x, float y, uint32_t flags) = 0;
    virtual void BeginPaint() = 0;
    virtual void Flush() = 0;
    virtual void SetScale(float x, float y, float z) = 0;

    // Painting; an index outside its table paints nothing. a and b are the callers' two extra
    // arguments, taken for their call sites and unread.
    void PaintFrame(int32_t frame, int32_t x, int32_t y, uint32_t flags, int32_t a = 0,
                    int32_t b = 0);
    void PaintFrameF(int32_t frame, float x, float y, uint32_t flags, int32_t a = 0, int32_t b = 0);
    void PaintFrameNoBegin(int32_t frame, int32_t x, int32_t y, uint32_t flags, int32_t a = 0,
                           int32_t b = 0);
    void PaintFrameNoBeginF(int32_t frame, float x, float y, uint32_t flags, int32_t a = 0,
                            int32_t b = 0);
    void PaintFModule(int32_t frame, int32_t index, int32_t x, int32_t y, uint32_t flags,
                      int32_t a = 0, int32_t b = 0);
    void PaintFModuleF(int32_t frame, int32_t index, float x, float y, uint32_t flags,
                       int32_t a = 0, int32_t b = 0);
    void PaintAnimFrame(int32_t anim, int32_t index, int32_t x, int32_t y, uint32_t flags,
                        int32_t ox = 0, int32_t oy = 0);
    void PaintAnimFrameF(int32_t anim, int32_t index, float x, float y, uint32_t flags,
                         int32_t ox = 0, int32_t oy = 0);

    // Queries; an index outside its table gives the empty answer ({0, 0, 0, 0}, 0).
    void GetFrameRect(SpriteRect* out, int32_t frame, int32_t x, int32_t y, uint32_t flags,
                      int32_t ox, int32_t oy) const;
    void GetFModuleRect(SpriteRect* out, int32_t frame, int32_t index, int32_t x, int32_t y,
                        uint32_t flags, int32_t ox, int32_t oy) const;
    void GetModuleRect(SpriteRect* out, int32_t module, int32_t x, int32_t y) const;
    void GetAnimFrameRect(SpriteRect* out, int32_t anim, int32_t index, int32_t x, int32_t y,
                          uint32_t flags, int32_t ox, int32_t oy) const;
    int32_t GetAnimFrameTime(int32_t anim, int32_t index) const;
    int32_t GetAnimFrameIndex(int32_t anim, int32_t index) const;
    void GetAnimFrameOffset(int32_t anim, int32_t index, int32_t out[2]) const;
    int32_t GetAnimFrameFirstModule(int32_t anim, int32_t index) const;
    void ComputeFrameBounds(SpriteRect* out, int32_t frame) const;
    int32_t GetFrameMarkerCount(int32_t frame) const;
    int32_t GetFrameMarker(int32_t frame, int32_t n, int32_t* x, int32_t* y) const;
    int32_t GetFrameRectCount(int32_t frame) const;
    int32_t GetFrameRectEx(int32_t frame, int32_t n, int32_t* x, int32_t* y, int32_t* w,
                           int32_t* h) const;

    int32_t GetModuleCount() const { return int32_t(modules.size()); }
    int32_t GetFrameModuleCount() const { return int32_t(frameModules.size()); }
    int32_t GetFrameCount() const { return int32_t(frameModuleCounts.size()); }
    int32_t GetAnimFrameCount() const { return int32_t(animFrames.size()); }
    int32_t GetAnimationCount() const { return int32_t(animFrameCounts.size()); }
    // The number of anim-frames of an animation; 0 outside the table.
    int32_t GetAnimLength(int32_t anim) const;
    const SpriteModule* GetModule(int32_t module) const;
    const SpriteAnimFrame* GetAnimFrame(int32_t anim, int32_t index) const;

    // Public state the painters and their callers use directly.
    int32_t textureCount = 0;
    TextureBase* textures[MaxTextures] = {};
    int32_t currentTexture = 0;
    uint32_t colour = DefaultColour;
    bool hasScale = false;
    float scale[3] = {1, 1, 1};

protected:
    std::vector<SpriteModule> modules;
    std::vector<SpriteFrameModule> frameModules;
    std::vector<uint8_t> frameModuleCounts;
    std::vector<uint16_t> frameFirstModules;
    std::vector<SpriteAnimFrame> animFrames;
    std::vector<uint8_t> animFrameCounts;
    std::vector<uint16_t> animFirstFrames;
    std::vector<SpriteFrameRect> frameRects;
    std::vector<uint16_t> frameFirstRects;
    std::vector<uint8_t> frameRectCounts;

private:
    bool ReadTables(DataReader& reader);
    bool CheckTables(DataReader& reader) const;
    void Clear();
    bool IsFrame(int32_t frame) const { return frame >= 0 && frame < GetFrameCount(); }
    bool IsFModule(int32_t frame, int32_t index) const;
    void FrameUnion(SpriteRect* out, int32_t frame) const;
    // The integer and float painters, one body for both.
    template <typename Coord>
    void PaintFrameModules(int32_t frame, Coord x, Coord y, uint32_t flags, int32_t a, int32_t b);
    template <typename Coord>
    void PaintFrameModule(int32_t frame, int32_t index, Coord x, Coord y, uint32_t flags, int32_t a,
                          int32_t b);
};
