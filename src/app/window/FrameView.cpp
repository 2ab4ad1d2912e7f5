#include "FrameView.h"

#include <algorithm>
#include <cmath>

#include "level/LevelHandler.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widget.h"

namespace horde {

float FrameView::ClearOfBanner(int width, int height) {
    const Object* banner = Ads::bannerShown() ? Ads::banner() : nullptr;
    const Widget* strip =
        banner && banner->activeInHierarchy() ? banner->GetComponent<Widget>() : nullptr;
    if (!strip || height <= 0)
        return 0;
    const Rect r = strip->worldRect();
    const Letterbox box = Letterbox::For(width, height);
    const float h = static_cast<float>(height);
    if (r.y <= 0.5f)  // at the foot of the canvas: the picture's foot moves to the strip's top
        return std::clamp(box.ToPixel({0, r.y + r.h}).y, 0.0f, h) / h;
    if (r.y + r.h >= kCanvasHeight - 0.5f)  // at its head: the picture's head to its foot
        return -std::clamp(h - box.ToPixel({0, r.y}).y, 0.0f, h) / h;
    return 0;  // across the middle, no move of the picture clears it
}

ViewSetup FrameView::Update(Scene& scene, float dt, int width, int height) {
    // The ads strip covers an edge of the screen, and the level cameras put the horde low in
    // the picture: the picture moves clear of the strip, and pointer rays move with it.
    Screen::SetViewShift(ClearOfBanner(width, height));
    ViewSetup v = Frame(scene, dt, width, height);
    v.fogColor = v.background;
    const RenderWorld& world = scene.GetSystem<RenderWorld>();
    // A big structure coming down shakes the view: the eye jitters by up to the shake's
    // strength, from a generator of the window's own (never the game's seeded one).
    if (const float s = world.shake(); s > 0) {
        const Vec3 jitter{Unit() * 2 - 1, Unit() * 2 - 1, 0};
        v.view = glm::translate(Mat4(1), jitter * s) * v.view;
    }
    if (const Environment* env = world.environment()) {
        v.background = env->skyColor;
        v.fogColor = env->fogColor;
        v.fogStart = env->fogStart;
        v.fogEnd = env->fogEnd;
    }
    return v;
}

float FrameView::Unit() {
    uint32_t z = (shakeState_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return static_cast<float>(z >> 8) * (1.0f / 16777216.0f);
}

ViewSetup FrameView::Frame(Scene& scene, float dt, int width, int height) {
    ViewSetup v;
    const RenderWorld& world = scene.GetSystem<RenderWorld>();
    if (const Camera* cam = world.mainCamera()) {
        usingDefault_ = false;
        v.view = cam->viewMatrix();
        v.projection = cam->projectionMatrix();
        v.position = cam->transform().position();
        v.background = cam->backgroundColor;
        v.farClip = cam->farClipPlane;
        return v;
    }
    usingDefault_ = true;
    // A level's own camera that is not the main one still lends its sky.
    if (!world.cameras().empty())
        v.background = world.cameras().front()->backgroundColor;

    // The view follows the front of the horde, drawn back towards the middle of those alive so
    // the stragglers stay in the picture.
    float front = frontZ_;
    if (const LevelHandler* level = LevelHandler::instace.get()) {
        const float lead = level->GetFirstNps();
        double sum = 0;
        int alive = 0;
        for (const Ref<Object>& m : level->m_NpcList)
            if (const Object* o = m.get(); o && o->activeInHierarchy()) {
                sum += o->transform().position().z;
                ++alive;
            }
        const float middle = alive ? static_cast<float>(sum / alive) : lead;
        front = std::max(middle, lead - kMaxSpread) * 0.35f + lead * 0.65f;
    }
    // Glide, so the view does not jump when the leader falls and another takes over.
    if (!placed_) {
        frontZ_ = front;
        placed_ = true;
    } else {
        frontZ_ += (front - frontZ_) * std::min(1.0f, dt * 2.5f);
    }
    const Vec3 eye{0, kHeight, frontZ_ - kBehind};
    const Vec3 target{0, 0, frontZ_ + kAhead};
    const float aspect =
        static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    v.view = glm::lookAtLH(eye, target, kUp);
    // A portrait window sees as wide as a landscape one of the same height would, so the
    // corridor fits across.
    const float fov = aspect < 1 ? 2 * std::atan(std::tan(glm::radians(kFieldOfView) * 0.5f) /
                                                 std::max(aspect, 0.45f) * 0.8f)
                                 : glm::radians(kFieldOfView);
    v.projection = ShiftOnScreen(glm::perspectiveLH_NO(fov, aspect, 0.3f, kFarClip));
    v.position = eye;
    v.farClip = kFarClip;
    return v;
}

}  // namespace horde
