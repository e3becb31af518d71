/*
 * Loads a sprite's tables from a stream and then paints and measures from them. ReadTables fills
 * the tables and CheckTables verifies the indices in them; the painters and queries test only the
 * index they are given and follow stored ones unchecked, so they depend on that check. Painting
 * goes from an animation step to a frame, to its frame-modules, and ends in the concrete class's
 * PaintModule or PaintModuleF. A frame-module that refers to a frame starts the frame painter
 * again, and measuring recurses the same way.
 */
#include "gui/Sprite.h"

#include "engine/core/DataReader.h"
#include "gui/SpritePaintLog.h"

#include <algorithm>
#include <type_traits>

using namespace SpritePaintFlag;

namespace {

constexpr uint32_t ModuleRecordBytes = 5; // the least: a marker (image modules have 9)
constexpr uint32_t FrameModuleBytes = 7;
constexpr uint32_t FrameRectBytes = 8;
constexpr uint32_t FrameBytes = 4;
constexpr uint32_t FrameSkippedBytes = 8;
constexpr uint32_t AnimFrameBytes = 7;
constexpr uint32_t AnimationBytes = 4;
// Frame-module flags arrive at the module painter as FlipX, FlipY, QuarterTurn and Centred.
constexpr uint32_t ModuleFlagShift = 4;
constexpr uint32_t ModuleFlagMask = 0xFF;
constexpr int32_t DepthUnknown = -1;

// Whether [first, first + count) lies inside a table of size entries.
bool RangeFits(uint32_t first, uint32_t count, size_t size) {
    // The sum is taken in 64 bits so that it cannot wrap. In a table of 10, first 8 with count 2
    // fits and count 3 does not; first 10 with count 0 fits too.
    return uint64_t(first) + count <= size;
}

} // namespace

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

void Sprite::Clear() {
    modules.clear();
    frameModules.clear();
    frameModuleCounts.clear();
    frameFirstModules.clear();
    animFrames.clear();
    animFrameCounts.clear();
    animFirstFrames.clear();
    frameRects.clear();
    frameFirstRects.clear();
    frameRectCounts.clear();
}

bool Sprite::Load(Stream& stream) {
    DataReader reader(stream);
    return Load(reader);
}

// The first Clear keeps two files from mixing; the second drops tables that were filled only in
// part. Textures, colour and scale stay as they were.
bool Sprite::Load(DataReader& reader) {
    Clear();
    if (ReadTables(reader) && CheckTables(reader)) return true;
    Clear();
    return false;
}

// Nothing here seeks, so each record has to be consumed to its exact length or every later table
// is misread. Indices are stored as read and judged afterwards by CheckTables.
bool Sprite::ReadTables(DataReader& reader) {
    uint16_t ignored = 0, count = 0;
    uint32_t fileFlags = 0;
    if (!reader.U16(ignored) || !reader.U32(fileFlags) || !reader.U16(count)) return false;
    const bool withRects = (fileFlags & FrameRectsFlag) != 0;

    // Five bytes is the lower bound, as the mix of markers and images is not known yet. The test
    // comes before resize, so a refused count allocates nothing.
    if (!reader.CanHold(count, ModuleRecordBytes, "modules")) return false;
    modules.resize(count);
    for (SpriteModule& m : modules) {
        uint16_t x = 0, y = 0, w = 0, h = 0;
        if (!reader.U8(m.type) || !reader.U16(x) || !reader.U16(y)) return false;
        // A marker's record ends after its position, so its width and height stay 0.
        if (!m.IsMarker() && (!reader.U16(w) || !reader.U16(h))) return false;
        m.x = x;
        m.y = y;
        m.width = w;
        m.height = h;
        m.fx = float(m.x);
        m.fy = float(m.y);
        m.fwidth = float(m.width);
        m.fheight = float(m.height);
    }

    if (!reader.U16(count) || !reader.CanHold(count, FrameModuleBytes, "frame-modules"))
        return false;
    frameModules.resize(count);
    for (SpriteFrameModule& e : frameModules) {
        uint16_t module = 0, dx = 0, dy = 0;
        if (!reader.U16(module) || !reader.U16(dx) || !reader.U16(dy) || !reader.U8(e.flags))
            return false;
        // The words are read unsigned and turned signed here: 0xFFFE becomes -2. A module index
        // above 32767 turns negative, which CheckTables refuses.
        e.module = int16_t(module);
        e.dx = int16_t(dx);
        e.dy = int16_t(dy);
    }

    if (withRects) {
        if (!reader.U16(count) || !reader.CanHold(count, FrameRectBytes, "frame rectangles"))
            return false;
        frameRects.resize(count);
        for (SpriteFrameRect& r : frameRects) {
            uint16_t x = 0, y = 0;
            if (!reader.U16(x) || !reader.U16(y) || !reader.U16(r.width) || !reader.U16(r.height))
                return false;
            r.x = int16_t(x);
            r.y = int16_t(y);
        }
    }

    // A frame needs 4 + 8 = 12 bytes, or 13 with a rectangle count. The 8 skipped bytes of each
    // frame lie together after the last frame.
    if (!reader.U16(count) ||
        !reader.CanHold(count, FrameBytes + (withRects ? 1 : 0) + FrameSkippedBytes, "frames"))
        return false;
    frameModuleCounts.resize(count);
    frameFirstModules.resize(count);
    if (withRects) {
        frameFirstRects.resize(count);
        frameRectCounts.resize(count);
    }
    // The file gives only the number of rectangles per frame; the first index is the running sum.
    // Counts 2, 0, 3 give first indices 0, 2, 2.
    uint32_t rectSum = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (!reader.U8(frameModuleCounts[i]) || !reader.Skip(1) ||
            !reader.U16(frameFirstModules[i]))
            return false;
        if (withRects) {
            if (!reader.U8(frameRectCounts[i])) return false;
            // Tested before the sum is narrowed to 16 bits, where 65536 would become 0 and point
            // at another frame's rectangles.
            if (rectSum > UINT16_MAX)
                return reader.Fail("%s: sprite frame %u: rectangle index past 65535",
                                   reader.GetName().c_str(), i);
            frameFirstRects[i] = uint16_t(rectSum);
            rectSum += frameRectCounts[i];
        }
    }
    if (count > 0 && !reader.Skip(uint32_t(count) * FrameSkippedBytes)) return false;

    if (!reader.U16(count) || !reader.CanHold(count, AnimFrameBytes, "anim-frames")) return false;
    animFrames.resize(count);
    for (SpriteAnimFrame& f : animFrames) {
        uint16_t dx = 0, dy = 0;
        if (!reader.U8(f.frame) || !reader.U8(f.duration) || !reader.U16(dx) || !reader.U16(dy) ||
            !reader.U8(f.flags))
            return false;
        f.dx = int16_t(dx);
        f.dy = int16_t(dy);
    }

    if (!reader.U16(count) || !reader.CanHold(count, AnimationBytes, "animations")) return false;
    animFrameCounts.resize(count);
    animFirstFrames.resize(count);
    for (uint16_t i = 0; i < count; ++i) {
        if (!reader.U8(animFrameCounts[i]) || !reader.Skip(1) || !reader.U16(animFirstFrames[i]))
            return false;
    }
    return true;
}

// The order of the checks matters: the depth search at the end indexes frameModules and depth
// directly, so ranges and references must have passed before it.
bool Sprite::CheckTables(DataReader& reader) const {
    const int32_t frameCount = GetFrameCount();
    for (int32_t i = 0; i < frameCount; ++i) {
        if (!RangeFits(frameFirstModules[i], frameModuleCounts[i], frameModules.size()))
            return reader.Fail("%s: sprite frame %d: frame-modules past the table of %zu",
                               reader.GetName().c_str(), i, frameModules.size());
        if (!frameRectCounts.empty() &&
            !RangeFits(frameFirstRects[i], frameRectCounts[i], frameRects.size()))
            return reader.Fail("%s: sprite frame %d: rectangles past the table of %zu",
                               reader.GetName().c_str(), i, frameRects.size());
    }
    for (size_t i = 0; i < frameModules.size(); ++i) {
        const SpriteFrameModule& e = frameModules[i];
        const bool isFrame = (e.flags & SpriteFrameModule::FrameReference) != 0;
        const int32_t size = isFrame ? frameCount : GetModuleCount();
        if (e.module < 0 || e.module >= size)
            return reader.Fail("%s: sprite frame-module %zu: %s %d outside the table of %d",
                               reader.GetName().c_str(), i, isFrame ? "frame" : "module", e.module,
                               size);
    }
    for (size_t i = 0; i < animFrames.size(); ++i) {
        // FullFrame is built from unsigned bytes and cannot be negative, so the upper limit is
        // enough. Frame byte 5 with flags 0x80 gives 5 + 512 = 517.
        if (animFrames[i].FullFrame() >= frameCount)
            return reader.Fail("%s: sprite anim-frame %zu: frame %d outside the table of %d",
                               reader.GetName().c_str(), i, animFrames[i].FullFrame(), frameCount);
    }
    for (int32_t i = 0; i < GetAnimationCount(); ++i) {
        if (!RangeFits(animFirstFrames[i], animFrameCounts[i], animFrames.size()))
            return reader.Fail("%s: sprite animation %d: anim-frames past the table of %zu",
                               reader.GetName().c_str(), i, animFrames.size());
    }
    // The depth of each frame's references, from the leaves up; a frame still unknown after
    // MaxFrameDepth rounds is deeper or in a cycle.
    std::vector<int32_t> depth(size_t(frameCount), DepthUnknown);
    // A frame of depth d is known by round d at the latest, so 33 rounds reach depth 32. Depths
    // found earlier in a round are used in the same round, so a longer chain can also resolve;
    // that is why the last loop tests the value as well as DepthUnknown.
    for (int32_t round = 0; round <= MaxFrameDepth; ++round) {
        bool changed = false;
        for (int32_t f = 0; f < frameCount; ++f) {
            if (depth[f] != DepthUnknown) continue;
            int32_t deepest = 0;
            bool known = true;
            for (uint32_t k = 0; k < frameModuleCounts[f] && known; ++k) {
                const SpriteFrameModule& e = frameModules[frameFirstModules[f] + k];
                if (!(e.flags & SpriteFrameModule::FrameReference)) continue;
                // One unresolved reference postpones the whole frame to a later round; a frame in
                // a cycle waits for itself and is never resolved.
                if (depth[e.module] == DepthUnknown)
                    known = false;
                else
                    deepest = std::max(deepest, depth[e.module] + 1);
            }
            if (known) {
                depth[f] = deepest;
                changed = true;
            }
        }
        if (!changed) break;
    }
    for (int32_t f = 0; f < frameCount; ++f) {
        if (depth[f] == DepthUnknown || depth[f] > MaxFrameDepth)
            return reader.Fail("%s: sprite frame %d: frame references deeper than %d or in a cycle",
                               reader.GetName().c_str(), f, MaxFrameDepth);
    }
    return true;
}

bool Sprite::IsFModule(int32_t frame, int32_t index) const {
    return IsFrame(frame) && index >= 0 && index < frameModuleCounts[frame];
}

const SpriteModule* Sprite::GetModule(int32_t module) const {
    return module >= 0 && module < GetModuleCount() ? &modules[module] : nullptr;
}

int32_t Sprite::GetAnimLength(int32_t anim) const {
    return anim >= 0 && anim < GetAnimationCount() ? animFrameCounts[anim] : 0;
}

// GetAnimLength is 0 for an animation outside the table, so one range test covers both indices.
// The pointer leads into animFrames and is good only until the next Load.
const SpriteAnimFrame* Sprite::GetAnimFrame(int32_t anim, int32_t index) const {
    if (index < 0 || index >= GetAnimLength(anim)) return nullptr;
    return &animFrames[animFirstFrames[anim] + index];
}

void Sprite::PaintFrame(int32_t frame, int32_t x, int32_t y, uint32_t flags, int32_t a, int32_t b) {
    BeginPaint();
    PaintFrameNoBegin(frame, x, y, flags, a, b);
}

void Sprite::PaintFrameF(int32_t frame, float x, float y, uint32_t flags, int32_t a, int32_t b) {
    BeginPaint();
    PaintFrameNoBeginF(frame, x, y, flags, a, b);
}

// Steps by a frame-module's offset (or a module's size) scaled; the integer painters truncate
// after every step.
template <typename Coord>
static Coord Step(Coord at, float by) {
    // The integer form cuts toward zero: 10 stepped twice by -2.5 goes to 7 and then 4, where the
    // float form reaches 5.
    return Coord(float(at) + by);
}

template <typename Coord>
void Sprite::PaintFrameModules(int32_t frame, Coord x, Coord y, uint32_t flags, int32_t a,
                               int32_t b) {
    if (!IsFrame(frame)) return;
    for (int32_t i = 0; i < frameModuleCounts[frame]; ++i)
        PaintFrameModule(frame, i, x, y, flags, a, b);
}

// Flipping mirrors about the frame's origin: at x 100 with dx 10, width 20 and scale 1, a module
// is painted at 110, or under FlipX at 100 - 10 - 20 = 70. Centred drops the offset on an axis
// that is not flipped.
template <typename Coord>
void Sprite::PaintFrameModule(int32_t frame, int32_t index, Coord x, Coord y, uint32_t flags,
                              int32_t a, int32_t b) {
    constexpr bool IsFloat = std::is_same_v<Coord, float>;
    if (!IsFModule(frame, index)) return;
    const SpriteFrameModule& e = frameModules[frameFirstModules[frame] + index];
    const bool isFrame = (e.flags & SpriteFrameModule::FrameReference) != 0;
    // For a reference e.module is a frame index and may lie past the end of modules, so isFrame
    // has to be tested first.
    if (!isFrame && modules[e.module].IsMarker()) return;
    if (flags & FlipX)
        x = Step(x, -float(e.dx) * scale[0]);
    else if (!(flags & Centred))
        x = Step(x, float(e.dx) * scale[0]);
    if (flags & FlipY)
        y = Step(y, -float(e.dy) * scale[1]);
    else if (!(flags & Centred))
        y = Step(y, float(e.dy) * scale[1]);
    if (isFrame) {
        // With XOR, a bit set by both the caller and the frame-module cancels out. The offset
        // above has already been applied with the caller's flags alone.
        const uint32_t frameFlags = flags ^ (e.flags & OwnBits);
        if constexpr (IsFloat)
            PaintFrameF(e.module, x, y, frameFlags, a, b);
        else
            PaintFrame(e.module, x, y, frameFlags, a, b);
        return;
    }
    const SpriteModule& m = modules[e.module];
    // The mirrored piece ends where its offset puts it, so the painter's position moves back by
    // the scaled size. A reference needs no such step, as its own modules do this when they are
    // painted.
    if (flags & FlipX) x = Step(x, -m.fwidth * scale[0]);
    if (flags & FlipY) y = Step(y, -m.fheight * scale[1]);
    // The low four bits move up to bits 4 to 7 and the mask cuts off FrameReference and the bits
    // above it: 0x13 becomes 0x130 and then 0x30.
    const uint32_t moduleFlags = flags ^ ((uint32_t(e.flags) << ModuleFlagShift) & ModuleFlagMask);
    if constexpr (IsFloat)
        PaintModuleF(e.module, x, y, moduleFlags);
    else
        PaintModule(e.module, x, y, moduleFlags);
}

// Leaves out BeginPaint at this level only: a reference inside the frame goes through PaintFrame,
// which calls it. Nested frames are noted as well, each at its own position.
void Sprite::PaintFrameNoBegin(int32_t frame, int32_t x, int32_t y, uint32_t flags, int32_t a,
                               int32_t b) {
    if (IsFrame(frame)) NoteSpritePaint(*this, frame, float(x), float(y));
    PaintFrameModules(frame, x, y, flags, a, b);
}

void Sprite::PaintFrameNoBeginF(int32_t frame, float x, float y, uint32_t flags, int32_t a,
                                int32_t b) {
    if (IsFrame(frame)) NoteSpritePaint(*this, frame, x, y);
    PaintFrameModules(frame, x, y, flags, a, b);
}

// Neither calls BeginPaint nor notes the paint, unless the frame-module is a reference, which gets
// both through PaintFrame.
void Sprite::PaintFModule(int32_t frame, int32_t index, int32_t x, int32_t y, uint32_t flags,
                          int32_t a, int32_t b) {
    PaintFrameModule(frame, index, x, y, flags, a, b);
}

void Sprite::PaintFModuleF(int32_t frame, int32_t index, float x, float y, uint32_t flags,
                           int32_t a, int32_t b) {
    PaintFrameModule(frame, index, x, y, flags, a, b);
}

// Goes through the float painter, so modules arrive at PaintModuleF and no step is truncated.
void Sprite::PaintAnimFrame(int32_t anim, int32_t index, int32_t x, int32_t y, uint32_t flags,
                            int32_t ox, int32_t oy) {
    PaintAnimFrameF(anim, index, float(x), float(y), flags, ox, oy);
}

void Sprite::PaintAnimFrameF(int32_t anim, int32_t index, float x, float y, uint32_t flags,
                             int32_t ox, int32_t oy) {
    const SpriteAnimFrame* f = GetAnimFrame(anim, index);
    if (!f) return;
    // The offset is held negated because it is subtracted below. At x 100 with ox 0 and dx 5 the
    // frame lands at 105, or at 95 under FlipX. Scale is not applied to it.
    const int32_t ox2 = (flags & FlipX) ? ox + f->dx : ox - f->dx;
    const int32_t oy2 = (flags & FlipY) ? oy + f->dy : oy - f->dy;
    PaintFrameF(f->FullFrame(), x - float(ox2), y - float(oy2), flags ^ (f->flags & OwnBits), ox2,
                oy2);
}

// Joins the rectangles of a frame's modules around its origin; markers take part as points.
// References recurse through GetFModuleRect and GetFrameRect, and the recursion ends because
// CheckTables refuses cycles.
void Sprite::FrameUnion(SpriteRect* out, int32_t frame) const {
    *out = SpriteRect();
    if (!IsFrame(frame)) return;
    bool first = true;
    for (int32_t i = 0; i < frameModuleCounts[frame]; ++i) {
        SpriteRect r;
        GetFModuleRect(&r, frame, i, 0, 0, 0, 0, 0);
        // The first rectangle replaces the zero one; joined to it, a frame spanning 10 to 30 would
        // be stretched to start at 0.
        if (first) {
            *out = r;
            first = false;
            continue;
        }
        out->left = std::min(out->left, r.left);
        out->top = std::min(out->top, r.top);
        out->right = std::max(out->right, r.right);
        out->bottom = std::max(out->bottom, r.bottom);
    }
}

void Sprite::GetFrameRect(SpriteRect* out, int32_t frame, int32_t x, int32_t y, uint32_t flags,
                          int32_t ox, int32_t oy) const {
    SpriteRect u;
    FrameUnion(&u, frame);
    // Mirroring swaps the sides as well as their signs, which keeps left from passing right: 10 to
    // 30 becomes -30 to -10.
    out->left = (flags & FlipX) ? -u.right : u.left;
    out->right = (flags & FlipX) ? -u.left : u.right;
    out->top = (flags & FlipY) ? -u.bottom : u.top;
    out->bottom = (flags & FlipY) ? -u.top : u.bottom;
    out->left += x - ox;
    out->right += x - ox;
    out->top += y - oy;
    out->bottom += y - oy;
}

void Sprite::GetFModuleRect(SpriteRect* out, int32_t frame, int32_t index, int32_t x, int32_t y,
                            uint32_t /*flags*/, int32_t /*ox*/, int32_t /*oy*/) const {
    *out = SpriteRect();
    if (!IsFModule(frame, index)) return;
    const SpriteFrameModule& e = frameModules[frameFirstModules[frame] + index];
    if (e.flags & SpriteFrameModule::FrameReference) {
        GetFrameRect(out, e.module, 0, 0, 0, 0, 0);
    } else {
        const SpriteModule& m = modules[e.module];
        *out = {0, 0, int32_t(m.width), int32_t(m.height)};
    }
    out->left += e.dx + x;
    out->right += e.dx + x;
    out->top += e.dy + y;
    out->bottom += e.dy + y;
}

void Sprite::GetModuleRect(SpriteRect* out, int32_t module, int32_t x, int32_t y) const {
    const SpriteModule* m = GetModule(module);
    *out = {x, y, x + (m ? int32_t(m->width) : 0), y + (m ? int32_t(m->height) : 0)};
}

void Sprite::GetAnimFrameRect(SpriteRect* out, int32_t anim, int32_t index, int32_t x, int32_t y,
                              uint32_t flags, int32_t ox, int32_t oy) const {
    const SpriteAnimFrame* f = GetAnimFrame(anim, index);
    if (!f) {
        *out = SpriteRect();
        return;
    }
    // The signs match PaintAnimFrameF, since GetFrameRect subtracts ox and oy: ox 0 and dx 5 give
    // -5, which moves the rectangle right by 5. A change to one belongs in both.
    ox += (flags & FlipX) ? f->dx : -f->dx;
    oy += (flags & FlipY) ? f->dy : -f->dy;
    GetFrameRect(out, f->FullFrame(), x, y, flags ^ (f->flags & OwnBits), ox, oy);
}

int32_t Sprite::GetAnimFrameTime(int32_t anim, int32_t index) const {
    const SpriteAnimFrame* f = GetAnimFrame(anim, index);
    return f ? f->duration : 0;
}

int32_t Sprite::GetAnimFrameIndex(int32_t anim, int32_t index) const {
    const SpriteAnimFrame* f = GetAnimFrame(anim, index);
    return f ? f->frame : 0;
}

void Sprite::GetAnimFrameOffset(int32_t anim, int32_t index, int32_t out[2]) const {
    const SpriteAnimFrame* f = GetAnimFrame(anim, index);
    out[0] = f ? f->dx : 0;
    out[1] = f ? f->dy : 0;
}

// The 0 for a missing step or an empty frame is also a valid index, so the result alone does not
// tell them apart. If the first frame-module is a reference, the number is a frame index.
int32_t Sprite::GetAnimFrameFirstModule(int32_t anim, int32_t index) const {
    const SpriteAnimFrame* f = GetAnimFrame(anim, index);
    if (!f || !IsFModule(f->frame, 0)) return 0;
    return frameModules[frameFirstModules[f->frame]].module;
}

// Unlike FrameUnion, passes over references, so a frame made only of them gives the zero
// rectangle.
void Sprite::ComputeFrameBounds(SpriteRect* out, int32_t frame) const {
    *out = SpriteRect();
    if (!IsFrame(frame)) return;
    bool first = true;
    for (int32_t i = 0; i < frameModuleCounts[frame]; ++i) {
        const SpriteFrameModule& e = frameModules[frameFirstModules[frame] + i];
        if (e.flags & SpriteFrameModule::FrameReference) continue;
        const SpriteModule& m = modules[e.module];
        SpriteRect r{e.dx, e.dy, e.dx + int32_t(m.width), e.dy + int32_t(m.height)};
        if (first) *out = r;
        first = false;
        out->left = std::min(out->left, r.left);
        out->top = std::min(out->top, r.top);
        out->right = std::max(out->right, r.right);
        out->bottom = std::max(out->bottom, r.bottom);
    }
}

// The first frame-module decides for the whole frame: three entries that start with a marker give
// 3, and with an image or a reference in front they give 0.
int32_t Sprite::GetFrameMarkerCount(int32_t frame) const {
    if (!IsFModule(frame, 0)) return 0;
    const SpriteFrameModule& e = frameModules[frameFirstModules[frame]];
    if (e.flags & SpriteFrameModule::FrameReference) return 0;
    return modules[e.module].IsMarker() ? frameModuleCounts[frame] : 0;
}

// Counts markers from 0 and passes over images and references: in image, marker, marker, n 1 finds
// the third entry. x and y are written only when the result is 1.
int32_t Sprite::GetFrameMarker(int32_t frame, int32_t n, int32_t* x, int32_t* y) const {
    if (!IsFrame(frame)) return 0;
    for (int32_t i = 0; i < frameModuleCounts[frame]; ++i) {
        const SpriteFrameModule& e = frameModules[frameFirstModules[frame] + i];
        if ((e.flags & SpriteFrameModule::FrameReference) || !modules[e.module].IsMarker())
            continue;
        if (n-- == 0) {
            *x = e.dx;
            *y = e.dy;
            return 1;
        }
    }
    return 0;
}

int32_t Sprite::GetFrameRectCount(int32_t frame) const {
    return frame >= 0 && size_t(frame) < frameRectCounts.size() ? frameRectCounts[frame] : 0;
}

int32_t Sprite::GetFrameRectEx(int32_t frame, int32_t n, int32_t* x, int32_t* y, int32_t* w,
                               int32_t* h) const {
    // This also turns away an unknown frame, or a file without rectangles, before frameFirstRects
    // is indexed. The outputs stay untouched when the result is 0.
    if (n < 0 || n >= GetFrameRectCount(frame)) return 0;
    const SpriteFrameRect& r = frameRects[frameFirstRects[frame] + n];
    *x = r.x;
    *y = r.y;
    *w = r.width;
    *h = r.height;
    return 1;
}
