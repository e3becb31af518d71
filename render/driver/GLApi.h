/*
 * Turns one macro list of GL functions into an enum, a set of static forwarding functions and, in
 * GLApi.cpp, a table of names. Since all three expand the same list in the same order, a
 * function's enum value is also the index of its counter and of its name. A call first raises its
 * counter through Bump, then passes its arguments to the GL function and hands back the result
 * unchanged. The counters are shared by the whole program, and Count, TotalCount and ResetCounts
 * work on them directly. A new GL function needs only a new list entry.
 */
#pragma once
// Every OpenGL ES 2.0 call of the engine goes through these forwarding functions, each of which
// counts its calls. Tests read the counts to check that the state caches keep redundant calls
// away from OpenGL; the cost is one relaxed counter update per call.
#include <GLES2/gl2.h>

#include <atomic>
#include <cstdint>

// X(result, name, parameters, arguments): one entry per GL function, glName forwarded.
#define GLAPI_FUNCTIONS(X)                                                                         \
    X(void, ActiveTexture, (GLenum texture), (texture))                                            \
    X(void, AttachShader, (GLuint program, GLuint shader), (program, shader))                      \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name),                \
      (program, index, name))                                                                      \
    X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))                          \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))           \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))        \
    X(void, BindTexture, (GLenum target, GLuint texture), (target, texture))                       \
    X(void, BlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha),   \
      (srcRgb, dstRgb, srcAlpha, dstAlpha))                                                        \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),          \
      (target, size, data, usage))                                                                 \
    X(GLenum, CheckFramebufferStatus, (GLenum target), (target))                                   \
    X(void, Clear, (GLbitfield mask), (mask))                                                      \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                \
    X(void, ClearDepthf, (GLfloat depth), (depth))                                                 \
    X(void, CompressedTexImage2D,                                                                  \
      (GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,           \
       GLint border, GLsizei imageSize, const void* data),                                         \
      (target, level, internalFormat, width, height, border, imageSize, data))                     \
    X(void, CompileShader, (GLuint shader), (shader))                                              \
    X(GLuint, CreateProgram, (), ())                                                               \
    X(GLuint, CreateShader, (GLenum type), (type))                                                 \
    X(void, CullFace, (GLenum mode), (mode))                                                       \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                       \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* names), (n, names))                      \
    X(void, DeleteProgram, (GLuint program), (program))                                            \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* names), (n, names))                     \
    X(void, DeleteShader, (GLuint shader), (shader))                                               \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                    \
    X(void, DepthFunc, (GLenum func), (func))                                                      \
    X(void, DepthMask, (GLboolean flag), (flag))                                                   \
    X(void, Disable, (GLenum cap), (cap))                                                          \
    X(void, DisableVertexAttribArray, (GLuint index), (index))                                     \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))           \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),          \
      (mode, count, type, indices))                                                                \
    X(void, Enable, (GLenum cap), (cap))                                                           \
    X(void, EnableVertexAttribArray, (GLuint index), (index))                                      \
    X(void, Flush, (), ())                                                                         \
    X(void, FramebufferRenderbuffer,                                                               \
      (GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint renderbuffer),          \
      (target, attachment, renderbufferTarget, renderbuffer))                                      \
    X(void, FramebufferTexture2D,                                                                  \
      (GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level),       \
      (target, attachment, textureTarget, texture, level))                                         \
    X(void, FrontFace, (GLenum mode), (mode))                                                      \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers), (n, buffers))                               \
    X(void, GenFramebuffers, (GLsizei n, GLuint * names), (n, names))                              \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * names), (n, names))                             \
    X(void, GenTextures, (GLsizei n, GLuint * textures), (n, textures))                            \
    X(GLint, GetAttribLocation, (GLuint program, const GLchar* name), (program, name))             \
    X(GLenum, GetError, (), ())                                                                    \
    X(void, GetIntegerv, (GLenum pname, GLint * data), (pname, data))                              \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * params),                          \
      (program, pname, params))                                                                    \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log),     \
      (program, size, length, log))                                                                \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * params), (shader, pname, params))   \
    X(const GLubyte*, GetString, (GLenum name), (name))                                            \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name))            \
    X(void, LineWidth, (GLfloat width), (width))                                                   \
    X(void, LinkProgram, (GLuint program), (program))                                              \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param))                              \
    X(void, ReadPixels,                                                                            \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels), \
      (x, y, width, height, format, type, pixels))                                                 \
    X(void, ReleaseShaderCompiler, (), ())                                                         \
    X(void, RenderbufferStorage,                                                                   \
      (GLenum target, GLenum internalFormat, GLsizei width, GLsizei height),                       \
      (target, internalFormat, width, height))                                                     \
    X(void, ShaderSource,                                                                          \
      (GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths),          \
      (shader, count, strings, lengths))                                                           \
    X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                 \
    X(void, StencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass),          \
      (face, sfail, dpfail, dppass))                                                               \
    X(void, TexImage2D,                                                                            \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,            \
       GLint border, GLenum format, GLenum type, const void* pixels),                              \
      (target, level, internalFormat, width, height, border, format, type, pixels))                \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))     \
    X(void, Uniform1f, (GLint location, GLfloat x), (location, x))                                 \
    X(void, Uniform1i, (GLint location, GLint x), (location, x))                                   \
    X(void, Uniform2fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))   \
    X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))   \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))   \
    X(void, UniformMatrix4fv,                                                                      \
      (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v),                      \
      (location, count, transpose, v))                                                             \
    X(void, UseProgram, (GLuint program), (program))                                               \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w),            \
      (index, x, y, z, w))                                                                         \
    X(void, VertexAttribPointer,                                                                   \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,                \
       const void* pointer),                                                                       \
      (index, size, type, normalized, stride, pointer))                                            \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// Everything here is static, so no object is needed and the counters are the only state. The class
// does not filter: each call made through it goes on to OpenGL, and leaving out redundant ones is
// up to the callers. As with the plain GL functions, a context must be current on the calling
// thread.
class GLApi {
public:
// Only the name is used here; the other three parameters are present because the list passes four
// to whatever macro it is given. ActiveTexture becomes kActiveTexture, and the trailing comma
// separates it from the next entry or from FunctionCount.
#define GLAPI_ENUM(result, name, parameters, arguments) k##name,
    // Values run from 0 in list order, so kActiveTexture is 0 and kAttachShader is 1.
    // FunctionCount comes last and therefore equals the number of entries; it sizes the counter
    // array and bounds the loops over it. Inserting an entry renumbers those after it, so the
    // numbers should not be kept outside the program.
    enum Function : uint32_t { GLAPI_FUNCTIONS(GLAPI_ENUM) FunctionCount };
#undef GLAPI_ENUM

// The BindBuffer entry becomes a static void BindBuffer(GLenum target, GLuint buffer) that bumps
// kBindBuffer and returns glBindBuffer(target, buffer). Parameters and arguments bring their own
// parentheses, which also protect their commas from the preprocessor. C++ lets a void function
// return a void expression, so one form serves functions with and without a result. The count goes
// up before the call, so calls that end in a GL error are counted too.
#define GLAPI_FORWARD(result, name, parameters, arguments)                                         \
    static result name parameters {                                                                \
        Bump(k##name);                                                                             \
        return gl##name arguments;                                                                 \
    }
    // The bodies may use Bump and counts although both are declared further down, because member
    // function bodies are compiled as if the class were already complete. The forwarders drop the
    // gl prefix, which keeps their names apart from the global functions they call.
    GLAPI_FUNCTIONS(GLAPI_FORWARD)
#undef GLAPI_FORWARD

    // Calls of one function, and of all of them, since the last reset.
    static uint32_t Count(Function f) {
        // f must be below FunctionCount, as the index is not checked here. Relaxed order gives a
        // whole value of this one counter but says nothing about the order of other memory
        // accesses or of GL calls on other threads.
        return counts[f].load(std::memory_order_relaxed);
    }
    // The counters are read one after another, so calls made on another thread meanwhile may be
    // partly included. The sum is a uint32_t and wraps past 4294967295.
    static uint32_t TotalCount();
    // Call it while no other thread is making GL calls if the counts must start from zero: a Bump
    // that has loaded 41 before the reset stores 42 after it.
    static void ResetCounts();
    // Gives the full GL name, "glBindBuffer" for kBindBuffer, and an empty string for
    // FunctionCount or above. The text is a string literal, so it stays valid for the whole run
    // and must not be freed.
    static const char* Name(Function f);

private:
    // A load and a store rather than an atomic add: a lost count under a race is harmless and
    // the call stays free of a locked instruction.
    static void Bump(Function f) {
        // Two threads that both load 7 both store 8, which is the lost count meant above. The
        // element still has to be atomic, since plain integers written by two threads at once
        // would be undefined behaviour. At the top of its range the counter wraps to 0.
        counts[f].store(counts[f].load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }

    // One counter for each list entry, zero at the start. The inline keyword lets the array be
    // defined in the header while every source file that includes it shares the same one; without
    // it a separate definition in one source file would be needed. The enum has to come earlier in
    // the class, because its FunctionCount is the array size.
    static inline std::atomic<uint32_t> counts[FunctionCount] = {};
};
