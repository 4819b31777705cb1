#pragma once
// A compiled and linked GL program.

#include "runtime/render/gl_api.h"

#include <string>

namespace ka {

/// Owns one GL program. Needs the GL context current.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with the driver's log in `error`.
    /// Attribute locations follow the order of `attributes`.
    bool Build(const char* vertexSource, const char* fragmentSource,
               std::initializer_list<const char*> attributes, std::string* error);
    void Use() const { gl.UseProgram(m_program); }
    GLint Uniform(const char* name) const { return gl.GetUniformLocation(m_program, name); }
    GLuint Id() const { return m_program; }

private:
    GLuint m_program = 0;
};

} // namespace ka
