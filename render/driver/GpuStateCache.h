#pragma once
// The record of OpenGL state already set. The requested record is what the next draw wants, the
// applied record mirrors what OpenGL was last told; Flush sends only the differences. Binds of
// programs, buffers, textures, framebuffers and renderbuffers compare against the applied record
// too. One cache per process (one OpenGL context), used on the renderer thread only.
#include <GLES2/gl2.h>

#include <cstdint>

// A device fact the game pushes at start-up, before the renderer is made, for devices whose
// depth range is inverted: depth then tests greater-or-equal and clears to 0, and new render-state
// blocks take the greater-or-equal code.
extern uint8_t InvertedDepthFlag;

struct TextureUnitBinding {
    uint8_t cube;   // the bound texture is a cube map
    GLuint texture; // in the applied record: the name last bound on the unit
};

// What glVertexAttribPointer last set for one attribute location.
struct VertexArrayRecord {
    GLuint buffer; // the array buffer bound when it was set
    GLint size;
    GLenum type;
    GLboolean normalised;
    GLsizei stride;
    const void* pointer;
};

struct GpuStateRecord {
    uint8_t depthWrite;
    uint8_t depthTest;
    GLenum depthFunc;
    uint8_t stencilTest;
    GLenum stencilFunc;
    GLint stencilRef;
    GLuint stencilMask;
    GLenum frontPass, frontStencilFail, frontDepthFail;
    GLenum backPass, backStencilFail, backDepthFail;
    uint8_t cull;
    GLenum cullFace;
    uint8_t blend;
    GLenum srcRgb, dstRgb, srcAlpha, dstAlpha;
    GLuint program;
    GLuint arrayBuffer;
    GLuint elementBuffer;
    int32_t activeUnit;
    TextureUnitBinding* units; // one per texture unit, owned by the cache
    GLuint framebuffer;
    GLuint renderbuffer;
};

class GpuStateCache {
public:
    // Sets the start state for a fresh context with unitCount texture units. Called at the
    // driver's start and again for the new context after a lost one.
    static void Init(int unitCount);
    // Forgets what was applied, so that the next use of each switch sends it again.
    static void ResetApplied();
    // Sends the requested depth, cull, blend and stencil state that differs from the applied.
    static void Flush();
    static void Shutdown();

    // Binds that skip OpenGL when the name is already bound.
    static void BindArrayBuffer(GLuint buffer);
    static void BindElementBuffer(GLuint buffer);
    static void UseProgram(GLuint program);
    // After glDeleteBuffers: OpenGL unbinds a deleted buffer, so the record must not keep its
    // name (a new buffer may get the same name and would then never be bound).
    static void ForgetBuffer(GLuint buffer);
    // After glDeleteProgram: a later program of the same name must be made current again.
    static void ForgetProgram(GLuint program);
    // Selects the unit and binds the texture on it (the cube-map target for a cube), each only
    // when the applied record differs; both records then hold the binding.
    static void BindTexture(int unit, bool cube, GLuint texture);
    // After glDeleteTextures: OpenGL unbinds a deleted texture from every unit, so no unit record
    // may keep its name.
    static void ForgetTexture(GLuint texture);
    // Framebuffer and renderbuffer binds, each only when the applied record differs.
    static void BindFramebuffer(GLuint framebuffer);
    static void BindRenderbuffer(GLuint renderbuffer);
    // After a delete: a later object of the same name must be bound again.
    static void ForgetFramebuffer(GLuint framebuffer);
    static void ForgetRenderbuffer(GLuint renderbuffer);

    // Vertex arrays stay enabled from draw to draw: a draw enables and points the arrays it
    // reads, each call only when the record differs, and FlushVertexArrays then disables the
    // ones enabled before that this draw does not read (its attributes without data read
    // constants, which an enabled array would hide). Locations from TrackedVertexArrays up are
    // not recorded: they are set every time and their draw disables them again.
    static constexpr GLuint TrackedVertexArrays = 32;
    static void EnableVertexArray(GLuint location, GLint size, GLenum type, GLboolean normalised,
                                  GLsizei stride, const void* pointer);
    static void FlushVertexArrays();

    // Counts the contexts Init was run for; GPU objects made under an older count belong to a
    // context that is gone and must not be deleted in the current one.
    static uint32_t Generation() { return generation; }
    // Called as soon as a new context is reported, before anything unloads in it: objects of
    // the old context then count as gone. The next Init does not advance the count again.
    static void AdvanceGeneration();

    static GpuStateRecord requested;
    static GpuStateRecord applied;
    static int unitCount;
    static TextureUnitBinding* currentUnit; // requested binding of the requested active unit

private:
    static uint32_t enabledArrays;   // bit per location: enabled, as far as the record knows
    static uint32_t uncertainArrays; // may be enabled or not (state set around the cache)
    static uint32_t usedArrays;      // enabled at some time in this context
    static uint32_t drawArrays;      // enabled for the draw being prepared
    static uint32_t pointedArrays;   // whose pointer record holds
    static VertexArrayRecord arrays[TrackedVertexArrays];
    static uint32_t generation;
    static bool generationAdvanced;
};
