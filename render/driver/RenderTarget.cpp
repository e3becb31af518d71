/*
 * Builds a framebuffer object with its attachments, binds and clears it for drawing, and takes it
 * down again. Create parses the format, fills the colour texture, then attaches colour and depth
 * while the new framebuffer is bound, and puts the earlier bindings back. ReleaseGpuObjects drops
 * the OpenGL objects but keeps the texture objects and the description for another Create, while
 * Release deletes the texture objects too. The context generation noted at creation decides
 * whether names may still be deleted, and memoryTotal is shared by all targets.
 */
#include "render/driver/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/core/NoCaseText.h"
#include "render/driver/DisplayOrientation.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Renderer.h"
#include "render/driver/SplitString.h"
#include "render/effects/TextureBase.h"

#include <cctype>

namespace {

constexpr const char* DefaultColorFormat = "565";
constexpr const char* DepthRenderbufferFormat = "16";
// Asked in this order; the first the renderer has decides.
constexpr const char* DepthTextureExtensions[] = {"GL_OES_depth_texture", "GL_ARB_depth_texture",
                                                  "GL_depth_texture"};
constexpr uint32_t LargestPowerOfTwo = 1u << 31;
constexpr float ByteScale = 255.0f;

// The next power of two at or above value; 0 and 1 give 1.
uint32_t PowerOfTwoAbove(uint32_t value) {
    // Above this value no 32-bit power of two is large enough: the shift below would reach 0 and
    // the loop would never end.
    if (value >= LargestPowerOfTwo) return LargestPowerOfTwo;
    // 800 gives 1024, and 512 stays 512.
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

// Takes one byte of the colour as 0 to 1: 0x80FF0000 with shift 24 gives 128 / 255, about 0.5.
float ColorByte(uint32_t color, int shift) {
    return static_cast<float>((color >> shift) & 0xFFu) / ByteScale;
}

} // namespace

// The bound framebuffer is asked for rather than assumed to be 0, since a platform may draw its
// screen through another name. ownsFramebuffer stays false, which keeps that name from being
// deleted.
RenderTarget::RenderTarget(Renderer* owner) : RenderTargetBase(owner) {
    GLint bound = 0;
    GLApi::GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    framebuffer = static_cast<GLuint>(bound);
    generation = GpuStateCache::Generation();
}

RenderTarget::~RenderTarget() {
    Release();
}

RenderTarget::SavedBindings RenderTarget::SaveBindings() {
    SavedBindings saved;
    GLApi::GetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    GLApi::GetIntegerv(GL_RENDERBUFFER_BINDING, &saved.renderbuffer);
    return saved;
}

// least is the lowest name that is bound again: 0 restores a saved name 0 as well, 1 passes over
// it.
void RenderTarget::RestoreBindings(const SavedBindings& saved, GLint least) {
    if (saved.renderbuffer >= least) GpuStateCache::BindRenderbuffer(GLuint(saved.renderbuffer));
    if (saved.framebuffer >= least) GpuStateCache::BindFramebuffer(GLuint(saved.framebuffer));
}

bool RenderTarget::HasDepthTextures() const {
    if (!renderer) return false;
    for (const char* extension : DepthTextureExtensions) {
        if (renderer->HasExtension(extension)) return true;
    }
    return false;
}

// Expects SetTextureSize to have run, since the size comes from the target's fields. An existing
// texture object is unloaded and reused, so pointers to it stay valid when the target is created
// again.
GLuint RenderTarget::FillTexture(TextureBase*& texture, bool depth,
                                 const std::string& textureFormat) {
    if (!texture) texture = renderer ? renderer->CreateTexture() : nullptr;
    if (!texture) return 0;
    texture->Unload();
    const TextureSize size{textureWidth, textureHeight};
    const GLuint textureName = depth ? texture->CreateDepthTexture(name, textureFormat, size)
                                     : texture->CreateRenderTexture(name, textureFormat, size);
    // Balanced by the subtractions in DropDepth and ReleaseGpuObjects, which read the size before
    // they unload.
    memoryTotal += texture->GetMemorySize();
    return textureName;
}

void RenderTarget::Create(const PooledString& targetName, const std::string& targetFormat,
                          const TargetSize& size) {
    // Create may run again on a live target; the old framebuffer must go first, or its name would
    // be overwritten and lost.
    if (created && ownsFramebuffer) ReleaseGpuObjects();
    name = targetName;
    format = targetFormat;
    created = true;
    const TargetSize viewport = ViewportSize();
    // Each side falls back on its own: 0 x 256 gives the viewport's width and a height of 256.
    const TargetSize wanted{size.width ? size.width : viewport.width,
                            size.height ? size.height : viewport.height};

    std::string colorFormat = DefaultColorFormat;
    std::string depthFormat;
    // "T8888 D16" gives colour "8888" and depth "16". Tokens shorter than two characters or with
    // another first letter are skipped, and of two tokens of one kind the later wins. An empty
    // format keeps the default colour and gets no depth.
    if (!format.empty()) {
        colorFormat.clear();
        for (const std::string& token : SplitString(format, " ")) {
            if (token.size() < 2) continue;
            const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
            if (kind == 't') colorFormat = token.substr(1);
            if (kind == 'd') depthFormat = token.substr(1);
        }
    }

    SetSize(wanted);
    // Must come before FillTexture and CreateDepth, which size the attachments from it. A target
    // of 800 x 600 gets textures of 1024 x 1024 and draws into part of them.
    SetTextureSize({PowerOfTwoAbove(wanted.width), PowerOfTwoAbove(wanted.height)});
    const GLuint colorName = FillTexture(colorTexture, false, colorFormat);

    GLApi::GenFramebuffers(1, &framebuffer);
    ownsFramebuffer = true;
    generation = GpuStateCache::Generation();
    // Saved before the first bind below. The renderbuffer is included because CreateDepth may bind
    // one.
    const SavedBindings saved = SaveBindings();
    GpuStateCache::BindFramebuffer(framebuffer);
    GLApi::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, 0);
    hasColor = true;
    if (!depthFormat.empty()) {
        hasDepth = true;
        CreateDepth(depthFormat);
    }
    CheckComplete();
    RestoreBindings(saved, 0);
}

// Attaches to whichever framebuffer is bound, so the target's own must be bound first. depthKind
// records which sort of object depthName is, because textures and renderbuffers are attached and
// deleted by different calls.
void RenderTarget::CreateDepth(const std::string& depthFormat) {
    if (HasDepthTextures()) {
        depthName = FillTexture(depthTexture, true, depthFormat);
        depthKind = DepthKind::Texture;
        GLApi::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthName,
                                    0);
        return;
    }
    GLApi::GenRenderbuffers(1, &depthName);
    depthKind = DepthKind::Renderbuffer;
    GpuStateCache::BindRenderbuffer(depthName);
    // Only 16-bit depth has a renderbuffer format in OpenGL ES 2.0; any other stays without
    // storage and the framebuffer is reported incomplete.
    if (EqualNoCase(depthFormat, DepthRenderbufferFormat)) {
        // Uses the texture size, not the target's size, because OpenGL ES 2.0 requires all
        // attachments of a framebuffer to have the same dimensions.
        GLApi::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(textureWidth),
                                   GLsizei(textureHeight));
    }
    GLApi::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthName);
}

// Tests the framebuffer bound at the moment, so callers run it before they restore the bindings.
// The result is kept for BindAndClear, which refuses to draw into an incomplete target.
bool RenderTarget::CheckComplete() {
    complete = GLApi::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) LogPrintf("Bad framebuffer\n");
    return complete;
}

// Drops the depth attachment by the kind it was made as; a borrowed one is only forgotten.
// Without deleteObjects the texture object stays, unloaded, for the next Create.
void RenderTarget::DropDepth(bool deleteObjects) {
    // In a newer context the same number may name another object, so an outdated name is only
    // forgotten and never passed to a GL delete.
    const bool current = generation == GpuStateCache::Generation();
    if (depthKind == DepthKind::Renderbuffer && depthName != 0 && current) {
        // The cache drops the name before GL does, as GL may hand the same number out again for a
        // new renderbuffer.
        GpuStateCache::ForgetRenderbuffer(depthName);
        GLApi::DeleteRenderbuffers(1, &depthName);
    }
    if (depthKind == DepthKind::Borrowed) {
        // The lender still owns the texture and its bytes are counted there, so neither a delete
        // nor a subtraction happens here.
        depthTexture = nullptr;
    } else if (depthTexture) {
        memoryTotal -= depthTexture->GetMemorySize();
        depthTexture->Unload();
        if (deleteObjects) {
            delete depthTexture;
            depthTexture = nullptr;
        }
    }
    depthName = 0;
    depthKind = DepthKind::None;
}

// Leaves created, name, format and size alone, since Renderer::RestoreGpuResources passes them to
// Create again. A target on the screen's framebuffer returns after the depth step.
void RenderTarget::ReleaseGpuObjects() {
    DropDepth(false);
    if (!ownsFramebuffer) return;
    if (framebuffer != 0 && generation == GpuStateCache::Generation()) {
        const SavedBindings saved = SaveBindings();
        GpuStateCache::BindFramebuffer(framebuffer);
        GLApi::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        GpuStateCache::ForgetFramebuffer(framebuffer);
        GLApi::DeleteFramebuffers(1, &framebuffer);
        // If this framebuffer was the one bound, its name is now gone and GL has fallen back to
        // framebuffer 0; binding the saved name would refer to a deleted object.
        if (GLuint(saved.framebuffer) != framebuffer) {
            GpuStateCache::BindFramebuffer(GLuint(saved.framebuffer));
        }
    }
    framebuffer = 0;
    ownsFramebuffer = false;
    if (colorTexture) {
        memoryTotal -= colorTexture->GetMemorySize();
        colorTexture->Unload();
    }
}

void RenderTarget::Release() {
    // Makes RestoreGpuResources pass over this target.
    created = false;
    ReleaseGpuObjects();
    // The first pass, inside ReleaseGpuObjects, kept the depth texture object; this one deletes
    // it. A borrowed texture is already forgotten by then and is not touched.
    DropDepth(true);
    delete colorTexture;
    colorTexture = nullptr;
}

bool RenderTarget::AttachDepthFrom(RenderTargetBase* other) {
    auto* source = dynamic_cast<RenderTarget*>(other);
    // Sharing with itself is refused because DropDepth below would delete the very attachment to
    // be shared. The screen's framebuffer is refused since its attachments are not this class's to
    // change.
    if (!source || source == this || !ownsFramebuffer) return false;
    DropDepth(true);
    const SavedBindings saved = SaveBindings();
    GpuStateCache::BindFramebuffer(framebuffer);
    hasDepth = true;
    depthTexture = source->depthTexture;
    depthName = source->depthName;
    // Marks the copied pointer and name as the lender's, so DropDepth will not delete them.
    depthKind = DepthKind::Borrowed;
    if (source->depthKind == DepthKind::Renderbuffer) {
        GLApi::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       depthName);
    } else {
        GLApi::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthName,
                                    0);
    }
    const bool ok = CheckComplete();
    RestoreBindings(saved, 1);
    return ok;
}

bool RenderTarget::BindAndClear(bool force) {
    // The viewport is set only together with a change of framebuffer; force affects the clear
    // alone.
    if (framebuffer != GpuStateCache::applied.framebuffer) {
        GpuStateCache::BindFramebuffer(framebuffer);
        if (ownsFramebuffer) {
            GLApi::Viewport(0, 0, GLsizei(width), GLsizei(height));
        } else if (const Rect* viewport = renderer ? renderer->GetViewport() : nullptr) {
            // The screen's viewport as SetViewport gave it: turned with the display.
            const bool turned = OrientationSwapsAxes(renderer->GetOrientation());
            // With the axes swapped, a viewport of 800 x 480 is passed as 480 x 800, with left and
            // top unchanged.
            GLApi::Viewport(viewport->left, viewport->top,
                            turned ? viewport->Height() : viewport->Width(),
                            turned ? viewport->Width() : viewport->Height());
        }
    }
    if (!complete) return false;
    Clear(force);
    return true;
}

void RenderTarget::Clear(bool force) {
    const uint32_t frame = renderer ? renderer->GetFrameNumber() : 0;
    // NeverCleared differs from frame 0, so the first bind of a new target does clear. Later binds
    // in the same frame keep what has been drawn.
    if (!force && lastClearFrame == frame) return;
    lastClearFrame = frame;
    GLbitfield depthBit = 0;
    if (hasDepth) {
        // glClear obeys the depth mask, so with writing off the depth buffer would keep its old
        // contents. The mask is set directly here, hence the cache's applied record is updated by
        // hand to match.
        GLApi::DepthMask(GL_TRUE);
        GpuStateCache::applied.depthWrite = 1;
        if (clearDepthOn) depthBit = GL_DEPTH_BUFFER_BIT;
    }
    if (clearColorOn && hasColor) {
        // The colour is 0xAARRGGBB while GL takes red, green, blue, alpha: 0x80FF4000 becomes
        // about 1.0, 0.25, 0.0, 0.5.
        GLApi::ClearColor(ColorByte(clearColor, 16), ColorByte(clearColor, 8),
                          ColorByte(clearColor, 0), ColorByte(clearColor, 24));
        GLApi::Clear(depthBit | GL_COLOR_BUFFER_BIT);
    } else if (depthBit != 0) {
        GLApi::Clear(depthBit);
    }
}
