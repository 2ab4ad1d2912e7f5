/*
 * Compiles and links shader programs and owns their GL ids, with 0 standing for no program.
 * Failures are appended to the caller's error string, not thrown, so one string can gather the
 * logs of several steps.
 */
#include "Gl.h"

#include <fmt/format.h>

#include <string_view>

namespace horde {

// GLSL takes #version only at the very start, so the desktop line has to go before the ES one is
// put in front. A source without that exact line is kept whole.
std::string GlslEs300(const char* source) {
    constexpr std::string_view kDesktop = "#version 330 core\n";
    std::string_view body(source);
    if (body.starts_with(kDesktop))
        body.remove_prefix(kDesktop.size());
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + std::string(body);
}

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // The converted text needs a name: `source` points into it until glShaderSource has copied it.
    const std::string es = GlslEs300(source);
    source = es.c_str();
#endif
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error +=
            (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::GlProgram(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    // Compiled even when the vertex shader failed, so both logs are reported at once.
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (vs && fs) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            error += "link: " + std::string(log);
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    // A shader still attached is only marked here, and GL frees it along with the program.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (id_)
        glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_)
            glDeleteProgram(id_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

std::string GlErrors() {
    std::string out;
    // glGetError hands back one flag per call, so two pending errors read like "0x0500 0x0502".
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        out += fmt::format("{}0x{:04x}", out.empty() ? "" : " ", e);
    return out;
}

}  // namespace horde
