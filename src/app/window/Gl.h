#pragma once
// Small helpers over OpenGL 3.3 core (OpenGL ES 3.0, WebGL 2, in the browser): shader programs
// and buffers that clean up after themselves. Include first, before anything that might pull in
// another GL header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace horde {

// A linked program; invalid (id 0) when it did not compile, with the log in `error`. The
// sources are written in GLSL 3.30 core; for an ES context they are given as GLSL ES 3.00.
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

// `source` (GLSL 3.30 core, its first line "#version 330 core") as GLSL ES 3.00: the version
// line swapped and default precisions declared (highp, as the desktop computes). The two
// languages agree on everything else the renderers use.
std::string GlslEs300(const char* source);

// The GL error flags raised since the last call, as text ("" for none).
std::string GlErrors();

}  // namespace horde
