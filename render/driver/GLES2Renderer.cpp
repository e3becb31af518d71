/*
 * Runs the OpenGL ES side of the renderer: context limits, named targets, the shared quad and
 * rectangle, the frame's start and end, and the creation of driver objects. Init reads the limits
 * first, because the texture unit count goes into both the state cache and each geometry buffer.
 * GpuStateCache mirrors the context, so code here that calls OpenGL past it also has to correct
 * its records. Released geometry waits in pendingGeometry until it is no longer in use, which
 * EndFrame and Shutdown check. After a lost context, RestoreGpuResources starts the cache again
 * before anything is rebuilt.
 */
#include "render/driver/GLES2Renderer.h"

#include "engine/core/Log.h"

#include "render/driver/DisplayOrientation.h"
#include "render/driver/GLApi.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderState.h"
#include "render/driver/RenderTarget.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/SemanticValueTable.h"
#include "render/driver/SplitString.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/Texture.h"

#include <string>

// Folds just the 26 ASCII capitals, so 'A' (65) becomes 'a' (97) and other bytes pass through.
// Unlike tolower, the result does not depend on the locale.
static unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Orders names by their folded bytes, with a prefix before the longer name: "GL_OES" against
// "gl_oes_x" ties for six characters, then 6 < 8 decides. Names that differ only in letter case
// are equivalent, so the set holds one of them and lookups ignore case. Comparing unsigned bytes
// keeps the order the same whether or not char is signed.
bool GLES2Renderer::ExtensionOrder::operator()(const std::string& a, const std::string& b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

// The quad's corners; w is 0, as the built-in full-screen passes expect.
static const float QuadPositions[16] = {-1, -1, 0, 0, -1, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0};
// Two triangles sharing the diagonal from corner 0 (-1,-1) to corner 2 (1,1). Both run
// counter-clockwise, which is OpenGL's default front face; changing the order of the corners in
// QuadPositions means changing these too.
static const uint16_t QuadIndices[6] = {0, 2, 1, 0, 3, 2};

GLES2Renderer::GLES2Renderer() {
    for (int i = 0; i < SettableMatrixCount; ++i) SetMatrix(i, nullptr);
}

// The distortion target keeps its depth and clears to the neutral offset.
constexpr uint32_t DistortClearColor = 0xff7f7fffu;

// Shutdown releases the registered targets and empties their list but leaves the objects alive, so
// the targets held in these slots are deleted afterwards.
GLES2Renderer::~GLES2Renderer() {
    Shutdown();
    DeleteTarget(previousTarget);
    DeleteTarget(distortTarget);
    DeleteTarget(effectTargets[0]);
    DeleteTarget(effectTargets[1]);
}

// Takes the slot by reference so that it ends up null, which makes a second call harmless. The
// target leaves the registered list and the active pointer before it is deleted, so neither is
// left pointing at freed memory.
void GLES2Renderer::DeleteTarget(RenderTargetBase*& slot) {
    if (!slot) return;
    RemoveRenderTarget(slot);
    if (activeTarget == slot) activeTarget = nullptr;
    delete slot;
    slot = nullptr;
}

RenderTargetBase* GLES2Renderer::ReplaceTarget(RenderTargetBase*& slot, const char* targetName) {
    DeleteTarget(slot);
    slot = CreateRenderTarget();
    // Named before it is registered, so the list receives a target that can already be told apart
    // by name.
    slot->name = PooledString(targetName);
    AddRenderTarget(slot);
    return slot;
}

void GLES2Renderer::CreateNamedTargets() {
    ReplaceTarget(defaultTarget, "default");
    // If the old default target was active, replacing it has just cleared activeTarget, so the new
    // one is made active at once.
    SetActiveRenderTarget(defaultTarget);
    ReplaceTarget(previousTarget, "previous");
    RenderTargetBase* distort = ReplaceTarget(distortTarget, "distort_fb");
    distort->clearDepthOn = false;
    distort->clearColor = DistortClearColor;
    ReplaceTarget(effectTargets[0], "_effect0");
    ReplaceTarget(effectTargets[1], "_effect1");
    pingIndex = 0;
}

void GLES2Renderer::Init() {
    extensions.clear();
    // OpenGL returns null here on failure, for instance with no current context; that is taken as
    // an empty extension list.
    const char* names = reinterpret_cast<const char*>(GLApi::GetString(GL_EXTENSIONS));
    for (std::string& name : SplitString(names ? names : "", " ")) {
        extensions.insert(std::move(name));
    }
    GLApi::GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &maxTextureUnits);
    GLApi::GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxVertexAttribs);
    GpuStateCache::Init(maxTextureUnits);
    BuildSemanticValues(semanticValues);
    // Shutdown returns early while this is false, so it is set before the first targets and
    // geometry are created.
    initialised = true;
    CreateNamedTargets();
    CreateDefaultGeometry();
    maxAnisotropy = 1.0f;
    SetLineWidth(3.0f);
}

// Creates what does not exist yet but builds both buffers on every call, which is why it serves
// first start and context restoration alike. The clear settings of the default target are also
// written again each time.
void GLES2Renderer::CreateDefaultGeometry() {
    if (!quadGeometry) {
        quadGeometry = CreateGeometryBuffer(0, 0, 0, 1, 0);
        quadGeometry->attributeMask = GeometryBuffer::Positions | GeometryBuffer::TexCoords0;
        quadGeometry->vertexCount = 4;
        quadGeometry->SetPositions(QuadPositions);
        quadGeometry->SetTexCoords(0, QuadTexCoordsFor(orientation));
        quadGeometry->SetIndices(QuadIndices);
        quadGeometry->primitive = GeometryBuffer::Triangles;
        quadGeometry->topology = GeometryBuffer::List;
        quadGeometry->drawCount = 6;
    }
    if (!rectGeometry) {
        rectGeometry = CreateGeometryBuffer(1, 1, 1, 1, 0);
        rectGeometry->attributeMask = GeometryBuffer::Positions;
        rectGeometry->vertexCount = 4;
        rectGeometry->SetPositions(QuadPositions);
        rectGeometry->primitive = GeometryBuffer::Triangles;
        rectGeometry->topology = GeometryBuffer::Strip;
        rectGeometry->drawCount = 4;
    }
    if (defaultTarget) {
        defaultTarget->clearColor = 0;
        defaultTarget->clearColorOn = true;
        defaultTarget->clearDepthOn = true;
    }
    if (!rectItem) {
        rectItem.reset(CreateRenderItem());
        rectItem->SetGeometry(rectGeometry);
        rectItem->Register();
    }
    // Built again when they exist: after a lost context their old names died with it.
    quadGeometry->Build();
    rectGeometry->Build();
    // Dithering is on by default in a new context, so it has to be turned off once for each
    // context.
    GLApi::Disable(GL_DITHER);
}

void GLES2Renderer::RestoreGpuResources() {
    if (!IsGpuReleased()) return;
    // The old records describe bindings in a context that is gone. Starting them afresh has to
    // come before the rebuilding below, which binds objects again.
    GpuStateCache::Init(maxTextureUnits);
    GLApi::GetError(); // whatever the lost context left pending
    BuildSemanticValues(semanticValues);
    Renderer::RestoreGpuResources();
    // The driver's own geometry is rebuilt here (every other buffer by its owner), with the
    // switches CreateDefaultGeometry sets; the new context also needs the line width again.
    CreateDefaultGeometry();
    // While an array buffer is bound, OpenGL ES reads attribute pointers as offsets into it, so
    // none may stay bound when client-side arrays are used next.
    GpuStateCache::BindArrayBuffer(0);
    SetLineWidth(lineWidth);
}

// Sampler textures are given back ahead of the initialised check, so this happens even if Init
// never ran. The shared geometry takes the normal release path first, and the loop after it
// deletes whatever is still marked in use.
void GLES2Renderer::Shutdown() {
    ReleaseSamplerTextures();
    if (!initialised) return;
    initialised = false;
    ReleaseGeometryBuffer(quadGeometry);
    ReleaseGeometryBuffer(rectGeometry);
    quadGeometry = rectGeometry = nullptr;
    ProcessPendingGeometry();
    // What is still in use by now has no frame left to finish in.
    for (GeometryBuffer* buffer : pendingGeometry) delete buffer;
    pendingGeometry.clear();
    rectItem.reset();
    ClearMaterialCache();
    for (RenderTargetBase* target : renderTargets) target->Release();
    renderTargets.clear();
    GpuStateCache::Shutdown();
}

void GLES2Renderer::ReleaseShaderCompiler() {
    GLApi::ReleaseShaderCompiler();
}

PooledString GLES2Renderer::GetTargetName() const {
    return PooledString("GLES2.0");
}

void GLES2Renderer::LoadOwnTechnique(const char* techniqueName) {
    ownTechnique = TechniqueRegistry::GetInstance()->Load(PooledString(techniqueName));
    ownMaterial.BindTechnique(ownTechnique);
    // The states belong to the passes of the bound technique, so binding comes first and a
    // material without passes is left alone. Only pass 0 is changed.
    if (ownMaterial.GetPassCount() > 0) {
        // The renderer's own drawing is flat and two-sided: no blending, culling or depth.
        RenderStateBase& state = *ownMaterial.GetRenderState(0);
        for (uint32_t flag : {RenderStateBase::Blending, RenderStateBase::Culling,
                              RenderStateBase::DepthTest, RenderStateBase::DepthWrite})
            state.SetFlag(flag, false);
        state.key = -1;
        ownMaterial.id = NoMaterialId;
    }
    if (ownTechnique)
        LogPrintf("GLES2Renderer: own technique %s with %u passes", techniqueName,
                  ownTechnique->GetPassCount());
    else
        LogPrintf("GLES2Renderer: no technique %s for the renderer's own drawing", techniqueName);
}

// Drops the pointers only; the technique belongs to the registry.
void GLES2Renderer::ForgetOwnTechnique() {
    ownTechnique = nullptr;
    ownMaterial.BindTechnique(nullptr);
}

void GLES2Renderer::ReloadTechniques() {
    // A local cursor makes each call start over from the first technique.
    uint32_t cursor = 0;
    TechniqueRegistry::GetInstance()->ReloadFrom(cursor, 0);
}

bool GLES2Renderer::HasExtension(const std::string& name) const {
    return extensions.count(name) != 0;
}

bool GLES2Renderer::BeginFrame() {
    // The counters are zeroed even when the base class then refuses to open the frame; the cache
    // is reset only when it opens.
    triangleCount = drawCallCount = flushCount = 0;
    if (!Renderer::BeginFrame()) return false;
    GpuStateCache::ResetApplied();
    return true;
}

bool GLES2Renderer::EndFrame() {
    if (!IsFrameOpen()) return false;
    // The queue is drawn while the frame is still open. Released geometry is looked at only after
    // that, when the queued items no longer need it.
    FlushQueue();
    Renderer::EndFrame();
    ProcessPendingGeometry();
    // These calls bypass the cache, so the applied record is corrected by hand below. A state
    // added here needs its matching entry there, or the mirror no longer agrees with the context.
    GLApi::DepthMask(GL_FALSE);
    GLApi::Disable(GL_CULL_FACE);
    GLApi::Disable(GL_DEPTH_TEST);
    GLApi::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GLApi::BindBuffer(GL_ARRAY_BUFFER, 0);
    GLApi::UseProgram(0);
    // The cache keeps mirroring OpenGL between frames, when loading code builds buffers.
    GpuStateRecord& applied = GpuStateCache::applied;
    applied.depthWrite = applied.cull = applied.depthTest = 0;
    applied.elementBuffer = applied.arrayBuffer = 0;
    applied.program = 0;
    GpuStateCache::requested.program = 0;
    // BindTexture acts on the active unit, so unit 0 has to be selected before its texture can be
    // unbound. Other units keep their textures.
    if (applied.activeUnit != 0) {
        GLApi::ActiveTexture(GL_TEXTURE0);
        applied.activeUnit = 0;
    }
    GpuStateCache::requested.activeUnit = 0;
    if (GpuStateCache::unitCount > 0) {
        GpuStateCache::currentUnit = &GpuStateCache::requested.units[0];
        if (applied.units[0].texture != 0) {
            GLApi::BindTexture(GL_TEXTURE_2D, 0);
            applied.units[0].texture = 0;
        }
    }
    return true;
}

// Sorts the list into deleted and kept: with A in use and B free, B is deleted and A alone waits
// for the next call. Swapping the vectors lets both reuse their storage, and the clear then drops
// the old pointers, some of them to deleted buffers.
void GLES2Renderer::ProcessPendingGeometry() {
    for (GeometryBuffer* buffer : pendingGeometry) {
        if (buffer->IsInUse()) {
            keptGeometry.push_back(buffer);
        } else {
            delete buffer;
        }
    }
    pendingGeometry.swap(keptGeometry);
    keptGeometry.clear();
}

// When the orientation swaps the axes, a 480 by 800 rectangle gives a viewport and projection of
// 800 by 480. The default target takes the new size even when it is empty, with negative sides
// clamped to 0, whereas the viewport and projection then stay as they were.
void GLES2Renderer::SetViewport(const Rect& rect) {
    viewport = rect;
    const bool swap = OrientationSwapsAxes(orientation);
    const int32_t width = swap ? rect.Height() : rect.Width();
    const int32_t height = swap ? rect.Width() : rect.Height();
    if (defaultTarget) {
        const TargetSize screen{static_cast<uint32_t>(width > 0 ? width : 0),
                                static_cast<uint32_t>(height > 0 ? height : 0)};
        defaultTarget->SetSize(screen);
        defaultTarget->SetTextureSize(screen);
    }
    // An empty viewport keeps the last usable one and its projection.
    if (width <= 0 || height <= 0) return;
    GLApi::Viewport(rect.left, rect.top, width, height);
    BuildProjection2d(proj2d, orientation, static_cast<float>(width), static_cast<float>(height));
}

void GLES2Renderer::SetOrientation(int newOrientation) {
    if (newOrientation == orientation) return;
    orientation = newOrientation;
    // Without a quad there is nothing to update: CreateDefaultGeometry reads the stored
    // orientation when it makes one.
    if (!quadGeometry) return;
    // The quad's coordinates are client-side: no buffer object is rebuilt.
    quadGeometry->SetTexCoords(0, QuadTexCoordsFor(orientation));
    quadGeometry->ClearChanged();
}

void GLES2Renderer::ApplyOrientation(int kind, Matrix4& matrix) {
    ApplyOrientationTo(matrix, kind, orientation, viewport);
}

// The version moves on even if the same matrix is set again, since readers compare versions and
// not contents. Setting an index therefore makes the values derived from it count as out of date.
void GLES2Renderer::SetMatrix(int index, const Matrix4* matrix) {
    if (index < 0 || index >= SettableMatrixCount) return;
    MatrixRecord& record = matrixRecords[index + FirstSettableMatrix];
    record.matrix = matrix ? *matrix : Matrix4{};
    record.identity = matrix == nullptr;
    ++record.version;
}

const MatrixRecord* GLES2Renderer::GetMatrixRecord(int index) {
    if (index < 0 || index >= SettableMatrixCount) return Renderer::GetMatrixRecord(index);
    return &matrixRecords[index + FirstSettableMatrix];
}

void GLES2Renderer::SetFog(uint32_t colour, int /*ignored*/, float start, float end,
                           float nearDensity, float density) {
    fogColor = colour;
    fogStart = start;
    fogEnd = end;
    fogRange = end - start;
    // From 100 to 600 the range is 500 and the inverse 0.002. With end at or before start the
    // inverse is 1, which avoids dividing by zero, while fogRange keeps its zero or negative
    // value.
    fogRangeInv = fogRange > 0.0f ? 1.0f / fogRange : 1.0f;
    fogNearDensity = nearDensity;
    fogDensity = density;
}

// Overwrites the same ambient colour as SetAmbientColor, so the later call wins.
void GLES2Renderer::SetDayLight(const Vec3& sun, uint32_t ambientColour) {
    sunPosition = sun;
    ambientColor = ambientColour;
}

void GLES2Renderer::SetColorCorrection(const Vec3& luminance, const Vec3& gamma) {
    lumiCorrection = luminance;
    gammaCorrection = gamma;
}

void GLES2Renderer::SetLineWidth(float width) {
    // Remembered so that RestoreGpuResources can apply it to a new context.
    lineWidth = width;
    GLApi::LineWidth(width);
}

void GLES2Renderer::Flush() {
    GLApi::Flush();
}

ShaderParameters* GLES2Renderer::CreateShaderParameters() {
    return new ShaderParameters;
}

ShaderProgram* GLES2Renderer::CreateShaderProgram(Technique* owner) {
    return new ShaderProgram(owner, *this);
}

RenderStateBase* GLES2Renderer::CreateRenderState() {
    return new RenderState;
}

RenderTargetBase* GLES2Renderer::CreateRenderTarget() {
    return new RenderTarget(this);
}

GeometryBuffer* GLES2Renderer::CreateGeometryBuffer(int positions, int normals, int colors,
                                                    int texCoords, int indices) {
    // A negative count would turn into a huge value when converted to unsigned, so it is clamped
    // to 0 first.
    return new GeometryBuffer(static_cast<uint32_t>(maxTextureUnits > 0 ? maxTextureUnits : 0),
                              positions, normals, colors, texCoords, indices);
}

// Takes over ownership and defers the deletion, as a queued item may still draw from the buffer.
// Each buffer may be released only once, because a second entry would be deleted again.
void GLES2Renderer::ReleaseGeometryBuffer(GeometryBuffer* buffer) {
    if (buffer) pendingGeometry.push_back(buffer);
}

GLuint GLES2Renderer::CompileShader(GLenum shaderType, const char* source) {
    const GLuint shader = GLApi::CreateShader(shaderType);
    std::string defines;
    for (const auto& [name, value] : globalDefines) {
        // FormatString's buffer is shared: each line is appended before the next is made.
        defines += value.Length() > 0 ? FormatString("#define %s %s\n", name.c_str(), value.c_str())
                                      : FormatString("#define %s\n", name.c_str());
    }
    // OpenGL joins the strings in order, so the defines are in force from the first line of the
    // source. The null length array means that both strings end at their terminator.
    const GLchar* strings[2] = {defines.c_str(), source ? source : ""};
    GLApi::ShaderSource(shader, 2, strings, nullptr);
    GLApi::CompileShader(shader);
    // Starts at 0 so that a status query that fails and writes nothing counts as a failed compile.
    // Returning 0 is unambiguous because OpenGL never gives that name to a shader.
    GLint compiled = 0;
    GLApi::GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        GLApi::DeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint GLES2Renderer::CompileVertexShader(const std::string& source) {
    return CompileShader(GL_VERTEX_SHADER, source.c_str());
}

GLuint GLES2Renderer::CompileFragmentShader(const std::string& source) {
    return CompileShader(GL_FRAGMENT_SHADER, source.c_str());
}

TextureBase* GLES2Renderer::CreateTexture() {
    return new Texture();
}
