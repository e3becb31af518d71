/*
 * Turns sprite modules into textured quads in vertex arrays shared by the sprites, and draws them
 * in batches. PaintModuleF scales a module to pixels, cuts it at the clip rectangle and lets
 * WriteQuad append its corners. Flush draws the queue when the arrays are full, when another
 * sprite takes over or when the blend mode changes; BeginPaint detects the last two, so it has to
 * run before a sprite queues quads. Loading takes two steps in fixed order: LoadSpriteFile creates
 * the sprite, then LoadSpriteTexture gives it an image.
 */
#include "gui/GlesSprite.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "gui/GuiSettings.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "render/driver/Renderer.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"

#include <cmath>
#include <string>

using namespace SpritePaintFlag;

GlesSprite* GlesSprite::active = nullptr;
uint32_t GlesSprite::lastFrameId = 0;
bool GlesSprite::tallGlyphs = false;

namespace {

constexpr int32_t VerticesPerQuad = 4;
constexpr float PlainW = 1.0f;
constexpr float TurnedW = 0.0f;

// ARGB to the bytes red, green, blue, alpha in memory order.
uint32_t ToVertexColour(uint32_t argb) {
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // 0x80FF4020 becomes 0x802040FF, which a little-endian machine stores as FF 40 20 80.
    return r | (g << 8) | (b << 16) | (a << 24);
}

} // namespace

GlesSprite::GlesSprite() {
    unitScaleX = unitScaleY = GetSpriteUnitScale();
    if (Renderer* renderer = GetSpriteRenderer()) {
        if (const Rect* viewport = renderer->GetViewport())
            InitClipRectToViewport(float(viewport->Width()), float(viewport->Height()));
    }
}

GlesSprite::~GlesSprite() {
    // Otherwise the next sprite's BeginPaint would flush a deleted object.
    if (active == this) active = nullptr;
    TextureManager* manager = TextureManager::GetInstance();
    for (TextureBase*& texture : textures) {
        if (!texture) continue;
        // Gives back the use that AddTexture took, before the manager is asked to remove the
        // texture.
        --texture->useCount;
        if (manager) manager->RemoveTexture(texture);
        texture = nullptr;
    }
}

void GlesSprite::SetScale(float x, float y, float z) {
    scale[0] = x;
    scale[1] = y;
    scale[2] = z;
    // With all three factors at exactly 1 the flag stays off, and WriteQuad can skip the transform
    // if nothing else needs it.
    hasScale = x != 1.0f || y != 1.0f || z != 1.0f;
}

void GlesSprite::SetRotation(float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    SetRotationVec(xyz);
}

void GlesSprite::SetRotationVec(const float* xyz) {
    // Null or three zeros switch the rotation off; the old angles stay stored but are not read
    // while the flag is off.
    if (!xyz || (xyz[0] == 0 && xyz[1] == 0 && xyz[2] == 0)) {
        hasRotation = false;
        return;
    }
    for (int i = 0; i < 3; ++i) rotation[i] = xyz[i];
    hasRotation = true;
}

bool GlesSprite::AddTexture(TextureBase* texture, bool full) {
    // Refused before the use count is raised, so a failed call leaves nothing to give back.
    if (!texture || textureCount >= MaxTextures) return false;
    ++texture->useCount;
    texture->mipmapping = false;
    textures[textureCount++] = texture;
    // One multiplier serves the whole sprite, so the texture added last decides it.
    texCoordMultiplier = full ? FullResolution : LowResolution;
    return true;
}

void GlesSprite::ReleaseTextures() {
    // Unloads the images but keeps the pointers and their use counts, which the destructor still
    // needs.
    for (int32_t i = 0; i < textureCount; ++i)
        if (textures[i]) textures[i]->Unload();
}

void GlesSprite::PaintModule(int32_t module, int32_t x, int32_t y, uint32_t flags) {
    PaintModuleF(module, float(x), float(y), flags);
}

void GlesSprite::PaintModuleF(int32_t module, float x, float y, uint32_t flags) {
    const SpriteModule* m = GetModule(module);
    if (!m || !IsSpriteBatchReady()) return;
    if (currentTexture < 0 || currentTexture >= MaxTextures || !textures[currentTexture]) return;
    // Position and size are in pixels, the texture window in module units. With a unit scale of 2,
    // a module 10 wide at x 5 becomes a quad at 10, 20 wide, with a window still 10 wide.
    Quad q{x * unitScaleX,
           y * unitScaleY,
           m->fwidth * unitScaleX,
           m->fheight * unitScaleY + (tallGlyphs ? TallGlyphExtra : 0.0f),
           m->fx,
           m->fy,
           m->fx + m->fwidth,
           m->fy + m->fheight};
    if (IsClipEnabled() && !Clip(q, flags)) return;
    // A sprite that fills the vertex arrays draws them and starts again.
    if (vertexCount + VerticesPerQuad > SpriteBatchVertexCount) Flush();
    WriteQuad(q, flags);
}

bool GlesSprite::Clip(Quad& q, uint32_t flags) const {
    const SpriteClipRect& c = GetClipRectPixels();
    const float sx = hasScale ? scale[0] : 1.0f, sy = hasScale ? scale[1] : 1.0f;
    const float right = std::fmin(q.x + sx * q.w, c.x1);
    const float left = q.x >= c.x0 ? q.x : c.x0;
    // A quad that merely touches the clip edge has no area left and is dropped.
    if (right <= left) return false;
    const float bottom = std::fmin(q.y + sy * q.h, c.y1);
    const float top = q.y >= c.y0 ? q.y : c.y0;
    if (bottom <= top) return false;
    // The scale is divided out again because WriteQuad multiplies the size by it later.
    const float w = (right - left) / sx, h = (bottom - top) / sy;
    // Moves the window by as much as was cut, in module units. At unit scale 2 and no sprite
    // scale, a quad from 10 to 30 cut at 14 loses 4 pixels: s0 grows by 2, and the remaining 16
    // pixels put s1 at s0 + 8, the old end.
    const float s0 = q.s0 + (left - q.x) / (sx * unitScaleX);
    const float t0 = q.t0 + (top - q.y) / (sy * unitScaleY);
    const float s1 = s0 + w / unitScaleX, t1 = t0 + h / unitScaleY;
    float ns0 = s0, ns1 = s1, nt0 = t0, nt1 = t1;
    // A mirrored quad shows the other end of its window: cut that end by whole texels.
    if (flags & FlipX) {
        // Take a window 0 to 10 whose quad lost 3 units on the right, leaving 0 to 7. Mirrored,
        // the right side shows the low end, so cut is 3 and the window becomes 3 to 10. A cut of
        // 2.5 counts as 2.
        const float cut = std::trunc((q.s1 - q.s0) - (s1 - s0));
        if (q.s1 > s1)
            ns0 = q.s0 + cut, ns1 = q.s1;
        else if (q.s0 < s0)
            ns0 = q.s0, ns1 = q.s1 - cut;
    }
    if (flags & FlipY) {
        const float cut = std::trunc((q.t1 - q.t0) - (t1 - t0));
        if (q.t1 > t1)
            nt0 = q.t0 + cut, nt1 = q.t1;
        else if (q.t0 < t0)
            nt0 = q.t0, nt1 = q.t1 - cut;
    }
    q = {left, top, w, h, ns0, nt0, ns1, nt1};
    return true;
}

void GlesSprite::WriteQuad(const Quad& q, uint32_t flags) {
    // A transformed quad is built around the origin, or around its own centre with Centred, so
    // that scale and rotation act about that point; q.x and q.y are added afterwards. An
    // untransformed quad starts at its final place.
    const bool transformed = hasRotation || hasScale || (flags & Centred);
    const float x0 = !transformed ? q.x : (flags & Centred) ? -q.w / 2 : 0.0f;
    const float y0 = !transformed ? q.y : (flags & Centred) ? -q.h / 2 : 0.0f;
    const float w = q.w, h = q.h;
    // Corners before the transform, vertex 0 to 3 carrying (s0, t0), (s1, t0), (s0, t1),
    // (s1, t1).
    float cx[4], cy[4];
    const bool turned = (flags & QuarterTurn) != 0;
    // A quarter turn swaps the extents: a module of 20 by 10 covers 10 across and 20 down.
    const float a = turned ? h : w; // extent along x
    const float b = turned ? w : h; // extent along y
    // The unturned table: FlipX swaps the columns, FlipY the rows.
    float ux[4] = {0, a, 0, a}, uy[4] = {0, 0, b, b};
    if (!turned) {
        if (flags & FlipX) std::swap(ux[0], ux[1]), std::swap(ux[2], ux[3]);
        if (flags & FlipY) std::swap(uy[0], uy[2]), std::swap(uy[1], uy[3]);
    } else {
        // Turned clockwise: vertex 0 top right, 1 bottom right, 2 top left, 3 bottom left.
        float tx[4] = {a, a, 0, 0}, ty[4] = {0, b, 0, b};
        // The flips follow the image's own axes. After the turn its s direction runs down the
        // screen, from vertex 0 to vertex 1, so FlipX exchanges y values here and FlipY exchanges
        // x values.
        if (flags & FlipX) std::swap(ty[0], ty[1]), std::swap(ty[2], ty[3]);
        if (flags & FlipY) std::swap(tx[0], tx[2]), std::swap(tx[1], tx[3]);
        for (int i = 0; i < 4; ++i) ux[i] = tx[i], uy[i] = ty[i];
    }
    for (int i = 0; i < 4; ++i) cx[i] = x0 + ux[i], cy[i] = y0 + uy[i];
    float cz[4] = {0, 0, 0, 0};
    if (transformed) {
        const float sx = hasScale ? scale[0] : 1.0f, sy = hasScale ? scale[1] : 1.0f,
                    sz = hasScale ? scale[2] : 1.0f;
        for (int i = 0; i < 4; ++i) {
            float px = cx[i] * sx, py = cy[i] * sy, pz = cz[i] * sz;
            // The angles are in radians and are applied about x, then y, then z, after the scale;
            // another order would give another pose.
            if (hasRotation) {
                const float cxr = std::cos(rotation[0]), sxr = std::sin(rotation[0]);
                const float cyr = std::cos(rotation[1]), syr = std::sin(rotation[1]);
                const float czr = std::cos(rotation[2]), szr = std::sin(rotation[2]);
                float ny = py * cxr - pz * sxr, nz = py * sxr + pz * cxr;
                py = ny, pz = nz;
                float nx = px * cyr + pz * syr;
                nz = -px * syr + pz * cyr;
                px = nx, pz = nz;
                nx = px * czr - py * szr;
                ny = px * szr + py * czr;
                px = nx, py = ny;
            }
            cx[i] = px + q.x, cy[i] = py + q.y, cz[i] = pz;
        }
    }
    const TextureBase* texture = textures[currentTexture];
    // The inverse size brings the window into the texture's 0 to 1 range, and the multiplier from
    // AddTexture fits the same module coordinates to a full or a low image.
    const float us = texture->GetInverseWidth() * texCoordMultiplier;
    const float vs = texture->GetInverseHeight() * texCoordMultiplier;
    const float su[4] = {q.s0, q.s1, q.s0, q.s1}, tv[4] = {q.t0, q.t0, q.t1, q.t1};
    // Appends behind the quads already queued. PaintModuleF has made room for four vertices and
    // checked that the current texture exists; nothing is tested again here.
    float* positions = SpriteBatchPositions() + size_t(vertexCount) * SpriteBatchPositionFloats;
    float* uvs = SpriteBatchTexCoords() + size_t(vertexCount) * SpriteBatchTexCoordFloats;
    uint32_t* colours = SpriteBatchColours() + vertexCount;
    const uint32_t rgba = ToVertexColour(colour);
    for (int i = 0; i < 4; ++i) {
        positions[4 * i + 0] = cx[i];
        positions[4 * i + 1] = cy[i];
        positions[4 * i + 2] = cz[i];
        // The fourth float marks a quarter turn, 0 for turned quads and 1 for the rest.
        positions[4 * i + 3] = turned ? TurnedW : PlainW;
        uvs[2 * i + 0] = su[i] * us;
        uvs[2 * i + 1] = tv[i] * vs;
        colours[i] = rgba;
    }
    vertexCount += VerticesPerQuad;
}

void GlesSprite::BeginPaint() {
    Renderer* renderer = GetSpriteRenderer();
    const uint32_t frame = renderer ? renderer->GetFrameNumber() : 0;
    if (frame != lastFrameId) {
        lastFrameId = frame;
        vertexCount = 0;
    }
    if (active != this) {
        // The previous sprite has to draw its quads with its own texture before this one takes
        // over the shared arrays.
        if (active) active->Flush();
        active = this;
    }
    // Quads of one batch share a blend mode, so those queued under the old mode are drawn before
    // the new one is noted.
    if (blendMode != queuedBlendMode) {
        Flush();
        queuedBlendMode = blendMode;
    }
}

void GlesSprite::Flush() {
    if (vertexCount <= 0) {
        vertexCount = 0;
        return;
    }
    // Taken before queuedBlendMode is overwritten: the waiting quads are drawn in the mode they
    // were queued under, even if blendMode has been changed since.
    const int32_t mode = queuedBlendMode;
    queuedBlendMode = blendMode;
    TextureBase* texture =
        currentTexture >= 0 && currentTexture < MaxTextures ? textures[currentTexture] : nullptr;
    // The queued vertices already carry their colours, so this affects only quads written later.
    colour = DefaultColour;
    DrawSpriteBatch(texture, vertexCount, mode);
    vertexCount = 0;
}

namespace {

// Tries the device-specific name, then the plain one, until attempt answers true.
template <typename Attempt>
bool ForEachName(const char* name, bool full, const char* extension, Attempt&& attempt) {
    const std::string low = full ? "" : "_low";
    // For a name "hero" and a suffix "_x", a low sprite is tried as "hero_x_low" and then as
    // "hero_low", each with the extension.
    const std::string device = std::string(name) + GetGuiSettings().deviceSuffix + low + extension;
    if (attempt(device)) return true;
    const std::string plain = std::string(name) + low + extension;
    // Equal names are not tried twice.
    return plain != device && attempt(plain);
}

} // namespace

bool LoadSpriteFile(GlesSprite** slot, const char* name, bool full) {
    if (!slot || !name) return false;
    // The old sprite goes first, whatever follows: if loading fails the slot is left null, and
    // pointers to the old sprite are invalid either way.
    delete *slot;
    *slot = nullptr;
    FileSystem* files = FileSystem::GetInstance();
    if (!files) return false;
    GlesSprite* loaded = nullptr;
    std::string tried;
    const bool opened = ForEachName(name, full, ".bsprite", [&](const std::string& file) {
        Stream* stream = files->Open(PooledString(file.c_str()));
        if (!stream) {
            tried += (tried.empty() ? "" : " or ") + file;
            return false;
        }
        auto* sprite = new GlesSprite();
        stream->Open();
        // A file that opens ends the search even when its content does not load, so the plain name
        // is a fallback for a missing file and not for a bad one. The failed sprite is deleted and
        // the slot stays null.
        if (sprite->Load(*stream))
            loaded = sprite;
        else
            delete sprite;
        stream->Close();
        files->Close(stream);
        return true;
    });
    if (!opened) LogErrorPrintf("sprite %s: no sprite file opens (%s)", name, tried.c_str());
    *slot = loaded;
    return loaded != nullptr;
}

bool LoadSpriteTexture(GlesSprite** slot, const char* name, bool full) {
    if (!slot || !*slot || !name) return false;
    TextureManager* manager = TextureManager::GetInstance();
    if (!manager) return false;
    TextureBase* texture = nullptr;
    ForEachName(name, full, ".tga", [&](const std::string& file) {
        texture = manager->GetTexture(PooledString(file.c_str()), -1);
        // A deferred upload would leave the size unknown to the first quads: load it now.
        if (texture && !texture->IsLoaded()) texture->Load();
        // Unlike the sprite file, a texture that is found but does not load lets the plain name be
        // tried.
        return texture != nullptr && texture->IsLoaded();
    });
    // After two failed attempts the pointer may still hold a texture that did not load, so testing
    // for null alone is not enough.
    if (!texture || !texture->IsLoaded()) {
        LogErrorPrintf("sprite %s: no texture loads", name);
        return false;
    }
    if (!(*slot)->AddTexture(texture, full)) {
        LogErrorPrintf("sprite %s: more than %d textures", name, Sprite::MaxTextures);
        return false;
    }
    return true;
}

void ReleaseSpriteTextures(GlesSprite** slot) {
    // The sprite stays in its slot, with its textures still attached but unloaded.
    if (slot && *slot) (*slot)->ReleaseTextures();
}
