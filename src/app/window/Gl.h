#pragma once
// Small helpers over OpenGL 3.3 core: shader programs and buffers that clean up after
// themselves. Include first, before anything that might pull in another GL header.
#include <epoxy/gl.h>

#include <string>

namespace horde {

// A linked program; invalid (id 0) when it did not compile, with the log in `error`.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const char* vertex, const char* fragment, std::string& error);
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

// The GL error flags raised since the last call, as text ("" for none).
std::string GlErrors();

}  // namespace horde
