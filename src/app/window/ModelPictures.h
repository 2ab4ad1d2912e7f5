#pragma once
// The interface's model pictures (ModelView widgets): each template is built once, without
// running a hook, into a scene of its own that never plays, spaced far apart, and drawn from
// in front and a little above, framed to its size, into the widget's rectangle.
#include <map>

#include "DrawLists.h"
#include "UiRenderer.h"

namespace horde {

class Object;
class Scene;
class SceneRenderer;

class ModelPictures {
  public:
    // `aside` must outlive this and never run a frame; it must have been made before the
    // game's scene, so that the game's scene is the current one.
    explicit ModelPictures(Scene& aside) : aside_(aside) {}

    void Paint(const UiRenderer::ModelSlot& slot, SceneRenderer& renderer);

  private:
    struct Model {
        Vec3 centre{0, 0, 0};
        Vec3 extent{0, 0, 0};  // of the box around its renderers, metres
    };
    const Model& Get(const TemplateRef& t);

    Scene& aside_;
    std::map<const Template*, std::pair<TemplateRef, Model>> models_;
    DrawListBuilder builder_;
    DrawLists lists_;
};

}  // namespace horde
