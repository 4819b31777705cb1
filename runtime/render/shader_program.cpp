/*
 * Turns a vertex and a fragment source into one linked GL program. Build compiles each stage
 * through Compile, which first fits the text to the platform with ForThisGl, then links them and
 * passes the driver's log back on failure.
 */
#include "runtime/render/shader_program.h"

#include <cstring>
#include <string>
#include <vector>

namespace ka {
namespace {

/// The shaders are written once, for desktop GL 3.3 core; WebGL 2 (OpenGL
/// ES 3.0) takes the same bodies under its own version line and with a
/// default float precision, which ES fragment shaders must state.
std::string ForThisGl(const char* source) {
#ifdef __EMSCRIPTEN__
    constexpr const char* kDesktop = "#version 330 core";
    // Only a source that starts with exactly this text is rewritten. The new header needs no final
    // newline, since the one after the old version line is kept.
    if (std::strncmp(source, kDesktop, std::strlen(kDesktop)) == 0)
        return std::string("#version 300 es\nprecision highp float;\nprecision highp int;") +
               (source + std::strlen(kDesktop));
#endif
    return source;
}

// Returns 0 on failure, with nothing left to free; error may be null.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = gl.CreateShader(kind);
    const std::string text = ForThisGl(source);
    const char* chars = text.c_str();
    gl.ShaderSource(s, 1, &chars, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 1023 characters and the terminator.
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program) gl.DeleteProgram(m_program);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::initializer_list<const char*> attributes, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader has no other owner yet, so it is released here.
        gl.DeleteShader(vs);
        return false;
    }
    m_program = gl.CreateProgram();
    gl.AttachShader(m_program, vs);
    gl.AttachShader(m_program, fs);
    // Locations take effect at link time, so they must be bound before LinkProgram.
    GLuint loc = 0;
    for (const char* a : attributes)
        gl.BindAttribLocation(m_program, loc++, a);
    gl.LinkProgram(m_program);
    // Attached shaders are only marked for deletion and go away with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(m_program, sizeof log, nullptr, log);
        if (error) *error = log;
        return false;
    }
    return true;
}

} // namespace ka
