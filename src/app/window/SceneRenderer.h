#pragma once
// Draws the 3D view from a frame's DrawLists: instanced primitives lit by the sun, an ambient
// sky and the nearest point lights, fading into fog towards the far end of the corridor; the
// ground darkened under the characters; glowing surfaces, particles and light halos last.
#include "Gl.h"

#include <string>

#include "DrawLists.h"

namespace horde {

class SceneRenderer {
  public:
    // Needs a current GL 3.3 context. False, with the reason, when a shader does not build.
    bool Init(std::string& error);
    ~SceneRenderer();

    // Clears to the view's sky and draws the lists into a viewport of `width` x `height`.
    void Draw(const DrawLists& lists, const ViewSetup& view, int width, int height);

    // Draws the lists' solid batches into the window rectangle at (x, y), `w` x `h` pixels
    // from the bottom left, over what is there (a picture inside the interface), lit by the
    // lists' sun or, without one, a light from the upper left.
    void DrawPicture(const DrawLists& lists, const ViewSetup& view, int x, int y, int w, int h);

    // Draw calls made by the last Draw (one per batch, plus shadows and particle passes).
    int drawCalls() const { return drawCalls_; }

  private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    void DrawSprites(const std::vector<SpriteRecord>& sprites, bool additive);
    void UploadInstances(const DrawLists& lists);
    void DrawOne(const DrawBatch& b);

    GlProgram lit_, glow_, shadow_, sprite_, sky_;
    Mesh meshes_[kPrimitiveCount];
    GLuint instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, pointVbo_ = 0;
    size_t instanceCapacity_ = 0, pointCapacity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace horde
