/*
 * Keeps the set of GL functions in a single macro list and builds everything else from it. The
 * list is expanded once here to declare the fields of GlApi, and once more in LoadGlApi to look up
 * each name, so the table and its loader cannot drift apart. The order of use is fixed: make a GL
 * context current, call LoadGlApi, check that it returned true, and only then call through gl.
 * Every row is required, because a single name that cannot be found makes the whole load fail.
 */
#pragma once
// The OpenGL 3.3 core functions the renderer and overlays use, loaded at
// run time through SDL (no loader library). Runtime code only: game code
// never calls GL.

#include <GL/glcorearb.h>

#include <string>

namespace ka {

// Each row pairs a pointer type from glcorearb.h with the function's name minus its "gl" prefix.
// X(PFNGLCLEARPROC, Clear) becomes the field Clear in GlApi and a lookup of "glClear" in
// LoadGlApi, so a new function needs just one new row. The type must belong to the same function:
// the loader casts the address to it and nothing checks the match. Rows carry no separators, so
// the macro passed as X supplies its own. Each row but the last must end in a backslash, and a //
// comment inside the list would swallow the rows after it.
#define KA_GL_FUNCTIONS(X)                                                                         \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                 \
    X(PFNGLSCISSORPROC, Scissor)                                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                       \
    X(PFNGLENABLEPROC, Enable)                                                                     \
    X(PFNGLDISABLEPROC, Disable)                                                                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                               \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                 \
    X(PFNGLGETSTRINGPROC, GetString)                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                   \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                             \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                               \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                               \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                               \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                               \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                           \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                             \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                       \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                   \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                     \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                           \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                 \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                           \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

/// The loaded entry points, called as `gl.DrawArrays(...)`.
struct GlApi {
// Turns a row into one field, for example PFNGLCLEARPROC Clear = nullptr. The null start value
// marks an entry as not loaded, and calling through it before the load is undefined behaviour,
// typically a crash. The macro is undefined again right after use so that it does not leak into
// the sources that include this header.
#define KA_GL_MEMBER(type, name) type name = nullptr;
    // No semicolon follows because each expanded row already ends with its own. The fields take
    // the order of the list, so changing the list changes the struct's layout, and all sources
    // that include this header have to be rebuilt together.
    KA_GL_FUNCTIONS(KA_GL_MEMBER)
#undef KA_GL_MEMBER
};

// One table serves the whole program; this only declares it, and gl_api.cpp defines it. Its fields
// start as null constants, so it is in that state before any static constructor runs. When a first
// load fails, the entries before the missing name are set while that one and the later ones are
// still null, so the table must not be used after a false result. A call through it acts on the
// context current on the calling thread, as with any GL call.
extern GlApi gl;

/// Loads every entry point from the current context; false with the first
/// missing name otherwise. Needs a current GL context.
bool LoadGlApi(std::string* missing);

} // namespace ka
