/*
 * Compiles a vertex and a fragment shader and links them into the one program the object owns.
 * Build stops at the first stage that fails and passes on that stage's log. The destructor deletes
 * the program.
 */
#include "runtime/render/shader_program.h"

#include <vector>

namespace ka {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // A log that does not fit is cut to 1023 characters and a closing zero.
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
        gl.DeleteShader(vs);
        return false;
    }
    m_program = gl.CreateProgram();
    gl.AttachShader(m_program, vs);
    gl.AttachShader(m_program, fs);
    // Locations must be bound before linking to take effect: the first name gets 0, the second 1.
    GLuint loc = 0;
    for (const char* a : attributes)
        gl.BindAttribLocation(m_program, loc++, a);
    gl.LinkProgram(m_program);
    // Attached shaders are only marked here; GL frees them along with the program.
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
