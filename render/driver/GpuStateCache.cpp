/*
 * Keeps a requested and an applied copy of the OpenGL state so that repeated settings cost no
 * call. Depth, cull, blend and stencil settings wait in the requested record until Flush compares
 * the two, while buffer, program, texture, framebuffer and renderbuffer binds go out at once.
 * Vertex arrays follow a cycle per draw: EnableVertexArray marks and points what the draw reads,
 * then FlushVertexArrays turns off the rest and clears the marks. Init has to come first because
 * it allocates the unit records, and the Forget methods follow a deletion so that a reused name is
 * not mistaken for a bound one.
 */
#include "render/driver/GpuStateCache.h"

#include "engine/core/Memory.h"
#include "render/driver/GLApi.h"

// Init reads this once per context, so a later change reaches the depth function and the clear
// value set there only with the next Init.
uint8_t InvertedDepthFlag = 0;

// Values no real state takes, written into the applied record so that the next use of each
// switch is sent again.
constexpr uint8_t NeverAppliedFlag = 100;
constexpr GLenum NeverAppliedEnum = 100;
constexpr GLenum NeverAppliedFactor = 999;
// Zero cannot serve here, because binding 0 is a real request. EnableVertexArray also reads this
// value as "array buffer unknown".
constexpr GLuint NeverAppliedName = static_cast<GLuint>(-1);

GpuStateRecord GpuStateCache::requested = {};
GpuStateRecord GpuStateCache::applied = {};
int GpuStateCache::unitCount = 0;
TextureUnitBinding* GpuStateCache::currentUnit = nullptr;
uint32_t GpuStateCache::enabledArrays = 0;
uint32_t GpuStateCache::uncertainArrays = 0;
uint32_t GpuStateCache::usedArrays = 0;
uint32_t GpuStateCache::drawArrays = 0;
uint32_t GpuStateCache::pointedArrays = 0;
// An entry counts as what OpenGL holds only while its bit in pointedArrays is set; otherwise it is
// left over from an earlier call.
VertexArrayRecord GpuStateCache::arrays[GpuStateCache::TrackedVertexArrays] = {};
uint32_t GpuStateCache::generation = 0;
bool GpuStateCache::generationAdvanced = false;

void GpuStateCache::Init(int units) {
    // Shutdown goes first because clearing the records below would lose the only pointers to the
    // previous unit arrays.
    Shutdown();
    // A new context starts from OpenGL's defaults, stencil state included, so nothing of an
    // earlier context may stay in either record.
    requested = {};
    applied = {};
    // A new context has every vertex array disabled.
    enabledArrays = uncertainArrays = usedArrays = drawArrays = pointedArrays = 0;
    // A context announced through AdvanceGeneration is already counted. With the count at 1,
    // AdvanceGeneration makes it 2 and Init leaves it there; an Init without that call would
    // itself go from 1 to 2.
    if (!generationAdvanced) ++generation;
    generationAdvanced = false;
    // A negative count becomes 0, and BindTexture then ignores every unit.
    unitCount = units > 0 ? units : 0;
    requested.units =
        static_cast<TextureUnitBinding*>(MemAlloc(sizeof(TextureUnitBinding) * unitCount));
    applied.units =
        static_cast<TextureUnitBinding*>(MemAlloc(sizeof(TextureUnitBinding) * unitCount));

    if (InvertedDepthFlag) {
        GLApi::DepthFunc(GL_GEQUAL);
        requested.depthFunc = GL_GEQUAL;
        // Neither the clear depth nor the front face below has a field in the records, so Flush
        // never sends them again.
        GLApi::ClearDepthf(0.0f);
    } else {
        GLApi::DepthFunc(GL_LEQUAL);
        requested.depthFunc = GL_LEQUAL;
        GLApi::ClearDepthf(1.0f);
    }
    GLApi::FrontFace(GL_CCW);
    requested.cullFace = GL_BACK;
    requested.depthWrite = 1;
    GLApi::DepthMask(GL_TRUE);
    requested.depthTest = 1;
    GLApi::Enable(GL_DEPTH_TEST);

    requested.activeUnit = 0;
    currentUnit = unitCount > 0 ? &requested.units[0] : nullptr;
    // Matches the active unit 0 that ResetApplied records next, so a first BindTexture on unit 0
    // needs no switch of unit.
    GLApi::ActiveTexture(GL_TEXTURE0);
    // Comes last because it walks applied.units up to unitCount. It also makes the first Flush
    // send the depth switches again, although they were just set directly.
    ResetApplied();
}

void GpuStateCache::ResetApplied() {
    // The flags hold 0 or 1 in normal use, so 100 differs from both and Toggle sends either wish.
    applied.depthWrite = applied.depthTest = NeverAppliedFlag;
    applied.cull = applied.blend = NeverAppliedFlag;
    applied.depthFunc = applied.cullFace = NeverAppliedEnum;
    applied.srcRgb = applied.dstRgb = applied.srcAlpha = applied.dstAlpha = NeverAppliedFactor;
    applied.arrayBuffer = applied.elementBuffer = NeverAppliedName;
    applied.framebuffer = applied.renderbuffer = NeverAppliedName;
    // Zero is enough for the program: UseProgram never sends 0, and any other name differs from
    // it.
    applied.program = 0;
    applied.activeUnit = 0;
    for (int i = 0; i < unitCount; ++i) applied.units[i].texture = 0;
    // Only arrays this context has enabled can have been left enabled.
    uncertainArrays = usedArrays;
    pointedArrays = 0;
}

void GpuStateCache::EnableVertexArray(GLuint location, GLint size, GLenum type,
                                      GLboolean normalised, GLsizei stride, const void* pointer) {
    if (location >= TrackedVertexArrays) {
        GLApi::EnableVertexAttribArray(location);
        GLApi::VertexAttribPointer(location, size, type, normalised, stride, pointer);
        return;
    }
    // The shift is defined only for locations 0 to 31, which the check above ensures.
    const uint32_t bit = 1u << location;
    drawArrays |= bit;
    // An uncertain array is enabled again even if its enabled bit is set, since that bit may no
    // longer match OpenGL.
    if ((enabledArrays & bit) == 0 || (uncertainArrays & bit) != 0) {
        GLApi::EnableVertexAttribArray(location);
        enabledArrays |= bit;
        usedArrays |= bit;
        uncertainArrays &= ~bit;
    }
    VertexArrayRecord& record = arrays[location];
    // glVertexAttribPointer ties the attribute to the array buffer bound at that moment, so the
    // caller binds the buffer first and the buffer is part of the comparison.
    const GLuint buffer = applied.arrayBuffer;
    if ((pointedArrays & bit) != 0 && record.buffer == buffer && record.size == size &&
        record.type == type && record.normalised == normalised && record.stride == stride &&
        record.pointer == pointer)
        return;
    GLApi::VertexAttribPointer(location, size, type, normalised, stride, pointer);
    record = {buffer, size, type, normalised, stride, pointer};
    // A pointer set while the array buffer is unknown cannot be compared later.
    if (buffer != NeverAppliedName)
        pointedArrays |= bit;
    else
        pointedArrays &= ~bit;
}

void GpuStateCache::FlushVertexArrays() {
    // Uncertain arrays are turned off as well, because one left on would be read by this draw.
    // With enabled 0111, nothing uncertain and draw 0101, off is 0010 and only location 1 is
    // disabled.
    uint32_t off = (enabledArrays | uncertainArrays) & ~drawArrays;
    for (GLuint location = 0; off != 0; ++location, off >>= 1)
        if (off & 1u) GLApi::DisableVertexAttribArray(location);
    enabledArrays &= drawArrays;
    uncertainArrays &= drawArrays;
    // Starts the marks afresh for the next draw. Without this, arrays of earlier draws would never
    // be disabled.
    drawArrays = 0;
}

static void FlushDepthFunc() {
    GpuStateRecord& r = GpuStateCache::requested;
    GpuStateRecord& a = GpuStateCache::applied;
    if (r.depthFunc != a.depthFunc) {
        a.depthFunc = r.depthFunc;
        GLApi::DepthFunc(r.depthFunc);
    }
}

static void Toggle(uint8_t want, uint8_t& have, GLenum cap) {
    if (want == have) return;
    have = want;
    if (want) {
        GLApi::Enable(cap);
    } else {
        GLApi::Disable(cap);
    }
}

// One face's stencil operations in the records.
struct StencilFaceFields {
    GLenum face;
    GLenum GpuStateRecord::*fail;
    GLenum GpuStateRecord::*depthFail;
    GLenum GpuStateRecord::*pass;
};

constexpr StencilFaceFields FrontStencil = {GL_FRONT, &GpuStateRecord::frontStencilFail,
                                            &GpuStateRecord::frontDepthFail,
                                            &GpuStateRecord::frontPass};
constexpr StencilFaceFields BackStencil = {GL_BACK, &GpuStateRecord::backStencilFail,
                                           &GpuStateRecord::backDepthFail,
                                           &GpuStateRecord::backPass};

// Sends one face's stencil operations when any of the three differs from the applied ones.
static void FlushStencilOp(const StencilFaceFields& f) {
    const GpuStateRecord& r = GpuStateCache::requested;
    GpuStateRecord& a = GpuStateCache::applied;
    if (r.*f.fail == a.*f.fail && r.*f.depthFail == a.*f.depthFail && r.*f.pass == a.*f.pass) {
        return;
    }
    a.*f.fail = r.*f.fail;
    a.*f.depthFail = r.*f.depthFail;
    a.*f.pass = r.*f.pass;
    GLApi::StencilOpSeparate(f.face, r.*f.fail, r.*f.depthFail, r.*f.pass);
}

void GpuStateCache::Flush() {
    GpuStateRecord& r = requested;
    GpuStateRecord& a = applied;

    Toggle(r.depthTest, a.depthTest, GL_DEPTH_TEST);

    // The depth function only goes out while depth writing is on.
    if (r.depthWrite != a.depthWrite) {
        a.depthWrite = r.depthWrite;
        GLApi::DepthMask(r.depthWrite ? GL_TRUE : GL_FALSE);
        if (r.depthWrite) FlushDepthFunc();
    } else if (r.depthWrite) {
        FlushDepthFunc();
    }

    Toggle(r.cull, a.cull, GL_CULL_FACE);
    // The face is sent only while culling is on. A change made while it is off stays a difference
    // between the records and goes out with the first Flush that has culling on; the blend factors
    // below work the same way.
    if (r.cull && r.cullFace != a.cullFace) {
        a.cullFace = r.cullFace;
        GLApi::CullFace(r.cullFace);
    }

    Toggle(r.blend, a.blend, GL_BLEND);
    // One call sets all four factors, so a change in one sends them all.
    if (r.blend && (r.srcRgb != a.srcRgb || r.dstRgb != a.dstRgb || r.srcAlpha != a.srcAlpha ||
                    r.dstAlpha != a.dstAlpha)) {
        a.srcRgb = r.srcRgb;
        a.dstRgb = r.dstRgb;
        a.srcAlpha = r.srcAlpha;
        a.dstAlpha = r.dstAlpha;
        GLApi::BlendFuncSeparate(r.srcRgb, r.dstRgb, r.srcAlpha, r.dstAlpha);
    }

    Toggle(r.stencilTest, a.stencilTest, GL_STENCIL_TEST);
    // With the test off, the function and operations are not compared, and their changes wait for
    // a Flush with the test on.
    if (!r.stencilTest) return;
    if (r.stencilFunc != a.stencilFunc || r.stencilRef != a.stencilRef ||
        r.stencilMask != a.stencilMask) {
        a.stencilFunc = r.stencilFunc;
        a.stencilRef = r.stencilRef;
        a.stencilMask = r.stencilMask;
        GLApi::StencilFunc(r.stencilFunc, r.stencilRef, r.stencilMask);
    }
    FlushStencilOp(FrontStencil);
    FlushStencilOp(BackStencil);
}

// Only the unit arrays are released; the generation and the other record fields stay. The pointers
// are nulled so that the Shutdown at the start of Init does not free the same blocks again.
void GpuStateCache::Shutdown() {
    MemFree(requested.units);
    MemFree(applied.units);
    requested.units = nullptr;
    applied.units = nullptr;
    currentUnit = nullptr;
    unitCount = 0;
}

void GpuStateCache::BindArrayBuffer(GLuint buffer) {
    if (applied.arrayBuffer == buffer) return;
    applied.arrayBuffer = buffer;
    GLApi::BindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GpuStateCache::BindElementBuffer(GLuint buffer) {
    if (applied.elementBuffer == buffer) return;
    applied.elementBuffer = buffer;
    GLApi::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void GpuStateCache::UseProgram(GLuint program) {
    requested.program = program;
    // A request for 0 is recorded but leaves the current program in place, so the sequence 5, 0, 5
    // calls glUseProgram once.
    if (program == 0 || applied.program == program) return;
    applied.program = program;
    GLApi::UseProgram(program);
}

void GpuStateCache::ForgetProgram(GLuint program) {
    if (program != 0 && applied.program == program) applied.program = 0;
}

void GpuStateCache::ForgetBuffer(GLuint buffer) {
    // Records with buffer 0 describe arrays pointed while no buffer was bound, and no deletion
    // affects those.
    if (buffer == 0) return;
    if (applied.arrayBuffer == buffer) applied.arrayBuffer = 0;
    // A new buffer of the same name is another buffer: arrays into it are pointed again.
    for (GLuint location = 0; location < TrackedVertexArrays; ++location)
        if (arrays[location].buffer == buffer) pointedArrays &= ~(1u << location);
    if (applied.elementBuffer == buffer) applied.elementBuffer = 0;
}

void GpuStateCache::AdvanceGeneration() {
    ++generation;
    generationAdvanced = true;
}

void GpuStateCache::BindTexture(int unit, bool cube, GLuint texture) {
    if (unit < 0 || unit >= unitCount) return;
    requested.activeUnit = unit;
    currentUnit = &requested.units[unit];
    currentUnit->cube = cube;
    currentUnit->texture = texture;
    // glBindTexture acts on the active unit, so the unit has to be switched before the bind below.
    if (applied.activeUnit != unit) {
        GLApi::ActiveTexture(GL_TEXTURE0 + unit);
        applied.activeUnit = unit;
    }
    TextureUnitBinding& bound = applied.units[unit];
    if (bound.texture != texture) {
        GLApi::BindTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture);
        bound.texture = texture;
        bound.cube = cube;
    }
}

void GpuStateCache::ForgetTexture(GLuint texture) {
    if (texture == 0) return;
    for (int i = 0; i < unitCount; ++i) {
        if (applied.units[i].texture == texture) applied.units[i].texture = 0;
        // The requested record drops the name too, so currentUnit does not go on showing a deleted
        // texture.
        if (requested.units[i].texture == texture) requested.units[i].texture = 0;
    }
}

void GpuStateCache::BindFramebuffer(GLuint framebuffer) {
    requested.framebuffer = framebuffer;
    // Framebuffer 0 is compared like any other name, so going back to the default framebuffer is
    // sent when another one is bound.
    if (applied.framebuffer == framebuffer) return;
    GLApi::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    applied.framebuffer = framebuffer;
}

void GpuStateCache::BindRenderbuffer(GLuint renderbuffer) {
    requested.renderbuffer = renderbuffer;
    if (applied.renderbuffer == renderbuffer) return;
    GLApi::BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    applied.renderbuffer = renderbuffer;
}

void GpuStateCache::ForgetFramebuffer(GLuint framebuffer) {
    // Takes the never-applied name instead of 0, so that whatever is bound next goes out, 0
    // included.
    if (applied.framebuffer == framebuffer) applied.framebuffer = NeverAppliedName;
}

void GpuStateCache::ForgetRenderbuffer(GLuint renderbuffer) {
    if (applied.renderbuffer == renderbuffer) applied.renderbuffer = NeverAppliedName;
}
