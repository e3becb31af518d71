/*
 * Brings image files onto the GPU as OpenGL textures and creates empty ones for colour and depth
 * rendering. SetStream reads just the header, for size and mip data; Load, called directly or by
 * the first Bind, plans the levels for the container, maps the file and uploads them. Bind then
 * sends only the sampler settings that differ from those last applied. A GL name belongs to the
 * context generation it was made in, which decides in Unload whether it is deleted or merely
 * dropped. Empty textures are made between CreateEmpty and FinishEmpty, which borrow unit 0 and
 * give it back.
 */
#include "render/effects/Texture.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/NoCaseText.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Renderer.h"
#include "render/effects/AtcContainer.h"
#include "render/effects/DdsContainer.h"
#include "render/effects/PvrContainer.h"
#include "render/effects/TextureLevelCheck.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

namespace {

// Keeps the loop finite should the driver go on reporting an error, as can happen without a usable
// context.
constexpr int MaxDrainedErrors = 100;

// GL keeps an error until it is read. Clearing old ones first lets a later check speak only for
// the calls made since.
void DrainGlErrors() {
    for (int i = 0; i < MaxDrainedErrors && GLApi::GetError() != GL_NO_ERROR; ++i) {
    }
}

// Any other index clamps, the mode OpenGL ES 2.0 allows for every texture size; repeating needs
// power-of-two sides there unless an extension lifts that.
GLint WrapMode(int32_t index) {
    if (index == TextureBase::WrapRepeat) return GL_REPEAT;
    if (index == TextureBase::WrapMirrored) return GL_MIRRORED_REPEAT;
    return GL_CLAMP_TO_EDGE;
}

// One row of the render-texture format table; bytes 0 records no memory.
struct RenderFormat {
    const char* name;
    GLenum format;
    GLenum type;
    uint32_t bytesPerPixel;
};

constexpr RenderFormat RenderFormats[] = {
    {"8888", GL_RGBA, GL_UNSIGNED_BYTE, 4}, {"4444", GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {"888", GL_RGB, GL_UNSIGNED_BYTE, 4},   {"565", GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {"16", GL_RGB, GL_UNSIGNED_BYTE, 0},
};

// Opens the stream at its start for the lifetime of the object.
class OpenedStream {
public:
    explicit OpenedStream(Stream& stream) : stream(stream) {
        stream.Open();
        stream.Seek(0);
    }
    ~OpenedStream() { stream.Close(); }
    OpenedStream(const OpenedStream&) = delete;
    OpenedStream& operator=(const OpenedStream&) = delete;

private:
    Stream& stream;
};

} // namespace

Texture::~Texture() {
    Unload();
}

// The formats are tried in turn, and the first that accepts the data ends the search, so no later
// one writes over its header.
bool Texture::ReadAnyHeader(DataReader& reader, TextureHeader& header) {
    return DdsContainer::ReadHeader(reader, header) || AtcContainer::ReadHeader(reader, header) ||
           PvrContainer::ReadHeader(reader, header);
}

// Both SetStream and Load come here, so the values known before the upload are refreshed from the
// header that is really uploaded.
void Texture::TakeHeader(const TextureHeader& header) {
    hasMips = header.hasMips;
    cube = header.cube;
    initialSize = {header.width, header.height};
    SetLodSize(header.mipCount);
}

bool Texture::SetStream(Stream* source) {
    DrainGlErrors();
    stream = source;
    if (!source) return false;
    // Only the largest header is read, whatever the stream's reading ahead would be.
    uint8_t head[DdsContainer::HeaderBytes];
    int32_t got = 0;
    {
        OpenedStream opened(*source);
        got = source->Read(head, sizeof head);
    }
    // A negative read result becomes length 0; converted directly, -1 would turn into 4294967295
    // bytes of a small buffer.
    MemoryStream headStream(head, got > 0 ? uint32_t(got) : 0, source->GetName());
    DataReader reader(headStream);
    TextureHeader header;
    if (!ReadAnyHeader(reader, header)) return false;
    TakeHeader(header);
    // Set only once a header was accepted. Unload uses it to tell file textures, which are in the
    // total, from render textures.
    hasSource = true;
    return true;
}

// Gives the GL name, 0 when the upload itself failed, or -1 when it stopped earlier. A return of
// -1 leaves loaded as it was, so an unloaded texture is tried again at its next Bind.
int32_t Texture::Load() {
    DrainGlErrors();
    if (!stream) return -1;
    OpenedStream opened(*stream);
    TextureHeader header;
    TextureLayout layout;
    {
        DataReader reader(*stream);
        if (!ReadAnyHeader(reader, header)) return -1;
        bool planned = false;
        switch (header.container) {
        case TextureContainer::Dds:
            planned = DdsContainer::Plan(reader, header, layout);
            break;
        case TextureContainer::Atc:
            planned = AtcContainer::Plan(reader, header, layout);
            break;
        case TextureContainer::Pvr:
            planned = PvrContainer::Plan(reader, header, layout);
            break;
        case TextureContainer::None:
            break;
        }
        if (!planned) return -1;
    }
    TakeHeader(header);
    hasAlpha = header.hasAlpha;
    internalFormat = layout.internalFormat;

    // Drivers are not to be trusted with sizes beyond their limit (Mesa's software rasteriser
    // overruns its stack on some).
    GLint maxSide = 0;
    // Cube maps have a limit of their own, which may be lower than the one for flat textures.
    GLApi::GetIntegerv(header.cube ? GL_MAX_CUBE_MAP_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE, &maxSide);
    // maxSide is raised to at least 0 before the comparison, since a negative value would become a
    // huge unsigned limit. If the query gives nothing, the limit is 0 and any real size is
    // refused.
    if (header.width > uint32_t(std::max(maxSide, 0)) ||
        header.height > uint32_t(std::max(maxSide, 0))) {
        LogErrorPrintf("Texture %s: %u x %u is larger than the driver's %d", GetName().c_str(),
                       header.width, header.height, maxSide);
        return -1;
    }
    stream->Seek(0);
    const uint32_t fileSize = stream->GetSize();
    // The heap flag: the shared scratch buffer may be in use on another thread.
    const uint8_t* bytes = static_cast<const uint8_t*>(stream->Map(fileSize, true));
    // Declared after the opened stream and so destroyed before it: each return from here on unmaps
    // first and closes second.
    struct Unmapper {
        Stream& s;
        ~Unmapper() { s.Unmap(); }
    } unmap{*stream};
    if (!bytes && fileSize > 0) return -1;

    // A name that already exists is used again, so loading over a live texture keeps its name. A
    // worker's generation was set beforehand by PrepareWorkerUpload.
    if (glName == 0) {
        GLApi::GenTextures(1, &glName);
        if (glName == 0) return -1;
        if (!workerUpload) generation = GpuStateCache::Generation();
    }
    BindForUpload(layout.bindTarget);
    // Errors were drained at the start, so one found here comes from this load, for example from
    // binding an existing name to a different target.
    if (GLApi::GetError() != GL_NO_ERROR) return -1;

    GLint alignment = 1;
    GLApi::GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are read without padding. At the usual alignment of 4, a 5 pixel wide RGB row of 15
    // bytes would be taken as 16 and each later row would shift. The old value is put back after
    // the upload.
    if (alignment != 1) GLApi::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum target = layout.bindTarget;
    GLApi::TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GLApi::TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL's default minifying filter expects mip levels; a texture without them would count as
    // incomplete and sample as black.
    GLApi::TexParameteri(target, GL_TEXTURE_MIN_FILTER,
                         hasMips ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    GLApi::TexParameteri(target, GL_TEXTURE_MAG_FILTER, hasMips ? GL_LINEAR : GL_NEAREST);

    // The amount counted by an earlier load has to leave the total before Upload overwrites
    // memorySize.
    ReleaseMemory();
    const bool uploaded = Upload(layout, bytes, header);
    if (alignment != 1) GLApi::PixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    if (!uploaded) {
        SetSize({});
        // Deleting unbinds the texture, and GL may hand the same name out again, so the cache must
        // not go on treating it as bound.
        if (!workerUpload) GpuStateCache::ForgetTexture(glName);
        GLApi::DeleteTextures(1, &glName);
        glName = 0;
        LogErrorPrintf("Texture %s could not be uploaded", GetName().c_str());
    }
    // Unit 0 gets back the texture it had, so a load from a bind on another unit disturbs
    // nothing.
    if (workerUpload) {
        GLApi::BindTexture(target, 0);
    } else if (GpuStateCache::unitCount > 0 && previousUnitZero != glName) {
        GpuStateCache::BindTexture(0, previousUnitZeroCube, previousUnitZero);
    }
    // Also set after a failed upload, so Bind uses name 0 from then on and does not repeat the
    // upload at every draw.
    loaded = true;
    OnVideoMemoryAlloc(memorySize);
    totalMemory += memorySize;
    // The parameters set above are starting values, not the requested ones, so the next Bind has
    // to send them all.
    ResetAppliedSampler();
    return int32_t(glName);
}

// With the cache in use, the texture on unit 0 is noted from the cached state for Load to restore.
// A worker goes to GL directly and leaves the cache alone, and there is then nothing to restore.
void Texture::BindForUpload(GLenum target) {
    const bool asCube = target == GL_TEXTURE_CUBE_MAP;
    if (!workerUpload && GpuStateCache::unitCount > 0) {
        previousUnitZero = GpuStateCache::applied.units[0].texture;
        previousUnitZeroCube = GpuStateCache::applied.units[0].cube != 0;
        GpuStateCache::BindTexture(0, asCube, glName);
        return;
    }
    previousUnitZero = 0;
    GLApi::ActiveTexture(GL_TEXTURE0);
    GLApi::BindTexture(target, glName);
}

// True only if no level failed. With perSurface set, a failure skips the rest of that surface and
// goes on with the next: if level 1 of surface 2 fails, its smaller levels are left out and
// surface 3 is still tried. Otherwise the first failure ends the upload. The levels of a surface
// must stand together in the list, as a change of surface clears the skip.
bool Texture::Upload(const TextureLayout& layout, const uint8_t* bytes,
                     const TextureHeader& header) {
    bool failed = false;
    bool skipSurface = false;
    uint32_t surface = 0;
    uint64_t memory = 0;
    for (const TextureLevel& level : layout.levels) {
        if (level.surface != surface) {
            surface = level.surface;
            skipSurface = false;
        }
        if (skipSurface) continue;
        // Added up in 64 bits and clamped when stored, so a very large sum does not wrap to a
        // small one.
        memory += level.memory;
        memorySize = ClampedU32(memory);
        const uint8_t* data = bytes + level.offset;
        if (layout.compressed) {
            GLApi::CompressedTexImage2D(level.target, level.level, layout.internalFormat,
                                        GLsizei(level.width), GLsizei(level.height), 0,
                                        GLsizei(level.size), data);
        } else {
            GLApi::TexImage2D(level.target, level.level, GLint(layout.internalFormat),
                              GLsizei(level.width), GLsizei(level.height), 0, layout.format,
                              layout.type, data);
        }
        // Reading the error also clears it, so each level is judged by its own call.
        if (GLApi::GetError() == GL_NO_ERROR) continue;
        failed = true;
        if (!layout.perSurface) break;
        skipSurface = true;
        if (layout.compressed && header.width != header.height) {
            LogErrorPrintf(
                "glCompressedTexImage2D failed possibly because the texture is not square");
        }
    }
    return !failed;
}

// Setting the size to 0 makes a second call do nothing, so the same bytes are not taken off twice.
void Texture::ReleaseMemory() {
    if (memorySize == 0) return;
    OnVideoMemoryFree(memorySize);
    totalMemory -= memorySize;
    memorySize = 0;
}

void Texture::Unload() {
    if (glName != 0) {
        // After a context change the old name is void and may already belong to a new texture, so
        // it is dropped without a GL call.
        if (generation == GpuStateCache::Generation()) {
            GpuStateCache::ForgetTexture(glName);
            GLApi::DeleteTextures(1, &glName);
        }
        glName = 0;
    }
    // Render textures are counted by their targets, not in the file total.
    if (hasSource) {
        ReleaseMemory();
    } else {
        memorySize = 0;
    }
    loaded = false;
}

// The values -1 and the inverted mip flag differ from what will be asked for, so the next
// SendSampler sends everything. The filter's -1 is enough to resend both filters even if
// mipmapping is switched in between.
void Texture::ResetAppliedSampler() {
    appliedWrapS = appliedWrapT = appliedFilter = -1;
    appliedMipmapping = !(mipmapping && hasMips);
}

void Texture::Bind(int unit) {
    TextureBase::Bind(unit);
    // Stays ahead of the bind below, because loading works on unit 0 and can replace what is bound
    // there.
    if (!loaded) Load();
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (GpuStateCache::unitCount > 0) {
        GpuStateCache::BindTexture(unit, cube, glName);
    } else {
        GLApi::ActiveTexture(GL_TEXTURE0 + unit);
        GLApi::BindTexture(target, glName);
    }
    SendSampler(target);
}

// These settings belong to the texture object and go to whichever texture is bound on the active
// unit, so this one must be bound first. Keeping the applied values per texture is what makes the
// comparisons right.
void Texture::SendSampler(GLenum target) {
    const bool wantMips = mipmapping && hasMips;
    bool filters = false;
    // The minifying filter depends on both the mip flag and the filter mode, so a change of either
    // one resends the filters.
    if (wantMips != appliedMipmapping) {
        appliedMipmapping = wantMips;
        filters = true;
    }
    if (filter != appliedFilter) {
        appliedFilter = filter;
        filters = true;
    }
    if (wrapS != appliedWrapS) {
        appliedWrapS = wrapS;
        GLApi::TexParameteri(target, GL_TEXTURE_WRAP_S, WrapMode(wrapS));
    }
    if (wrapT != appliedWrapT) {
        appliedWrapT = wrapT;
        GLApi::TexParameteri(target, GL_TEXTURE_WRAP_T, WrapMode(wrapT));
    }
    if (!filters) return;
    GLint minFilter;
    if (wantMips) {
        // With mips, bilinear takes the nearest level, and modes beyond it blend two levels.
        // Without mips both end up as GL_LINEAR.
        minFilter = filter == FilterNearest    ? GL_NEAREST_MIPMAP_NEAREST
                    : filter == FilterBilinear ? GL_LINEAR_MIPMAP_NEAREST
                                               : GL_LINEAR_MIPMAP_LINEAR;
    } else {
        minFilter = filter == FilterNearest ? GL_NEAREST : GL_LINEAR;
    }
    GLApi::TexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    GLApi::TexParameteri(target, GL_TEXTURE_MAG_FILTER,
                         filter == FilterNearest ? GL_NEAREST : GL_LINEAR);
}

// Leaves the new texture bound on unit 0, so the caller can define its image and must then call
// FinishEmpty. Marking it loaded keeps Bind from looking for a file, and clearing hasSource keeps
// its memory out of the file total.
uint32_t Texture::CreateEmpty(const PooledString& name, const TextureSize& textureSize) {
    loaded = true;
    hasSource = false;
    ResetAppliedSampler();
    SetName(name);
    initialSize = textureSize;
    SetSize(textureSize);
    GLApi::GenTextures(1, &glName);
    generation = GpuStateCache::Generation();
    // Only level 0 is ever defined for these textures, so a mip filter would leave them
    // incomplete.
    mipmapping = false;
    GLApi::ActiveTexture(GL_TEXTURE0);
    // Asked from GL itself because the bind below goes past the cache; restoring this name makes
    // the cached entry for unit 0 true again.
    GLint bound = 0;
    GLApi::GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    previousUnitZero = GLuint(bound);
    GLApi::BindTexture(GL_TEXTURE_2D, glName);
    return glName;
}

void Texture::FinishEmpty() {
    GLint alignment = 1;
    GLApi::GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (alignment != 1) GLApi::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLApi::BindTexture(GL_TEXTURE_2D, previousUnitZero);
    // The active unit returns to the one the cache was asked for, and applied is updated to match
    // what GL now has. Without the cache, unit 0 stays active.
    const int32_t unit = GpuStateCache::unitCount > 0 ? GpuStateCache::requested.activeUnit : 0;
    GLApi::ActiveTexture(GL_TEXTURE0 + unit);
    if (GpuStateCache::unitCount > 0) GpuStateCache::applied.activeUnit = unit;
}

// A format name that is not in the table leaves the texture without an image, yet its GL name is
// still returned.
uint32_t Texture::CreateRenderTexture(const PooledString& name, const std::string& format,
                                      const TextureSize& textureSize) {
    CreateEmpty(name, textureSize);
    for (const RenderFormat& f : RenderFormats) {
        if (!EqualNoCase(format, f.name)) continue;
        GLApi::TexImage2D(GL_TEXTURE_2D, 0, GLint(f.format), GLsizei(textureSize.width),
                          GLsizei(textureSize.height), 0, f.format, f.type, nullptr);
        internalFormat = f.format;
        if (f.bytesPerPixel != 0) {
            // A 512 x 256 texture in "4444" records 512 * 256 * 2 = 262144 bytes. The product is
            // formed in 64 bits so that large sides cannot overflow it.
            memorySize =
                ClampedU32(uint64_t(textureSize.width) * textureSize.height * f.bytesPerPixel);
        }
        break;
    }
    FinishEmpty();
    return glName;
}

// The format name is ignored: the image is always depth stored as unsigned int, counted at 4 bytes
// a pixel.
uint32_t Texture::CreateDepthTexture(const PooledString& name, const std::string&,
                                     const TextureSize& textureSize) {
    wrapS = wrapT = 2;
    filter = FilterNearest;
    CreateEmpty(name, textureSize);
    DrainGlErrors();
    GLApi::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GLsizei(textureSize.width),
                      GLsizei(textureSize.height), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    internalFormat = GL_DEPTH_COMPONENT;
    constexpr uint32_t DepthBytes = 4;
    memorySize = ClampedU32(uint64_t(textureSize.width) * textureSize.height * DepthBytes);
    FinishEmpty();
    // Depth textures are an extension in OpenGL ES 2.0. A driver's refusal is cleared here so that
    // it does not show up in a later, unrelated check; the caller gets the name either way.
    DrainGlErrors();
    return glName;
}

// Has to be called before Load, which then leaves the state cache alone and does not set the
// generation itself. The one given here is what Unload compares later.
void Texture::PrepareWorkerUpload(uint32_t contextGeneration) {
    workerUpload = true;
    generation = contextGeneration;
}

void Texture::SwapContents(TextureBase* other) {
    TextureBase::SwapContents(other);
    // Null or another kind of texture ends the swap after the base part, and swapping with itself
    // changes nothing.
    Texture* gl = dynamic_cast<Texture*>(other);
    if (!gl || gl == this) return;
    // The applied sampler values describe the GL object, so they move with its name, as do its
    // generation and size. The memory total stays right because the sum of the two sizes is
    // unchanged.
    std::swap(appliedWrapS, gl->appliedWrapS);
    std::swap(appliedWrapT, gl->appliedWrapT);
    std::swap(appliedFilter, gl->appliedFilter);
    std::swap(appliedMipmapping, gl->appliedMipmapping);
    std::swap(glName, gl->glName);
    std::swap(generation, gl->generation);
    std::swap(memorySize, gl->memorySize);
    std::swap(internalFormat, gl->internalFormat);
}

// Null while there is no System or it has no renderer, so callers must check the result.
TextureBase* RenderCreateTexture() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->CreateTexture() : nullptr;
}
