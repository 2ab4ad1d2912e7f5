#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraRays : public testing::Test {
  protected:
    void SetUp() override { Screen::SetResolution(1280, 720, false); }
    void TearDown() override { Screen::SetViewShift(0); }
    Scene scene;
    Object& object = scene.CreateObject("cam");
    Camera& cam = object.AddComponent<Camera>();
};

TEST_F(CameraRays, CentreRayLeavesTheNearPlaneAlongForward) {
    object.transform().SetPosition({1, 2, 3});
    object.transform().SetEulerAngles({0, 90, 0});  // yaw 90: forward is +x
    const Ray r = cam.ScreenPointToRay({640, 360});
    ExpectNear(r.direction, {1, 0, 0});
    // The ray starts on the near plane, not at the camera, so the origin is moved by nearClipPlane
    // along +x.
    ExpectNear(r.origin, Vec3{1, 2, 3} + Vec3{cam.nearClipPlane, 0, 0});
}

TEST_F(CameraRays, EdgesOfTheScreenSpanTheFieldOfView) {
    // Looking along +z: +x is to the right of the screen, +y up; the view is 60 degrees high.
    const float tanHalf = std::tan(glm::radians(30.0f));
    // Sideways the slope is scaled by the aspect: 0.577 * 1280 / 720 is about 1.026. The product
    // runs left to right in float, so 1280 / 720 is never an integer division that would give 1.
    struct Case {
        Vec2 pixel;
        Vec3 direction;  // before normalising
    } cases[] = {
        {{640, 720}, {0, tanHalf, 1}},
        {{640, 0}, {0, -tanHalf, 1}},
        {{1280, 360}, {tanHalf * 1280 / 720, 0, 1}},
        {{0, 360}, {-tanHalf * 1280 / 720, 0, 1}},
        {{0, 0}, {-tanHalf * 1280 / 720, -tanHalf, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
        ExpectNear(cam.ScreenPointToRay(c.pixel).direction, glm::normalize(c.direction));
    }
}

TEST_F(CameraRays, RaysAndProjectionAgree) {
    // The ray math and the matrices the window draws with must map pixels the same way, for
    // any pose, field of view, screen shape and move of the picture up or down the screen.
    object.transform().SetPosition({-4, 7, 12});
    object.transform().SetEulerAngles({25, 140, 10});
    cam.fieldOfView = 45;
    Screen::SetResolution(720, 1280, false);
    for (float shift : {0.0f, 0.08f, -0.05f}) {
        Screen::SetViewShift(shift);
        for (Vec2 pixel :
             {Vec2{0, 0}, Vec2{720, 1280}, Vec2{100, 900}, Vec2{360, 640}, Vec2{700, 20}}) {
            SCOPED_TRACE(testing::Message()
                         << "shift " << shift << ", " << pixel.x << "," << pixel.y);
            const Ray r = cam.ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(r.direction), 1, kEps);
            for (float d : {0.0f, 5.0f, 200.0f}) {
                const Vec3 back = cam.WorldToScreenPoint(r.GetPoint(d));
                EXPECT_NEAR(back.x, pixel.x, 0.05f);
                EXPECT_NEAR(back.y, pixel.y, 0.05f);
            }
        }
        // What lies straight ahead is drawn that much of the height above the middle.
        const Vec3 ahead = cam.WorldToScreenPoint(object.transform().position() +
                                                  object.transform().forward() * 10.0f);
        EXPECT_NEAR(ahead.x, 360, 0.05f);
        EXPECT_NEAR(ahead.y, 640 + shift * 1280, 0.05f) << "shift " << shift;
    }
    EXPECT_LT(
        cam.WorldToScreenPoint(object.transform().position() - object.transform().forward()).z, 0)
        << "a point behind the camera has a negative depth";
}

TEST_F(CameraRays, ProjectionMapsTheClipPlanesToTheDepthRange) {
    const Mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    auto depth = [&](float z) {
        // The camera is unmoved and looks along +z, so a world z is also the distance ahead.
        // Dividing by w turns clip space into the -1 to 1 depth range.
        const glm::vec4 c = vp * glm::vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depth(cam.nearClipPlane), -1, kEps);
    EXPECT_NEAR(depth(cam.farClipPlane), 1, 1e-3f);
}

TEST(CameraMain, FirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr) << "no scene";
    Scene scene;
    EXPECT_EQ(Camera::main(), nullptr) << "no camera";
    scene.CreateObject("untagged").AddComponent<Camera>();
    Object& first = scene.CreateObject("first");
    Object& second = scene.CreateObject("second");
    auto& c1 = first.AddComponent<Camera>();
    auto& c2 = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "none tagged yet";
    // Tagged in the opposite order: creation order decides, not tagging or enabling order.
    second.SetTag("MainCamera");
    first.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &c1);
    c1.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &c2);
    c1.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &c1);
    first.SetActive(false);
    EXPECT_EQ(Camera::main(), &c2);
    scene.Destroy(second);
    // A frame runs before the check, so the destroyed camera need only be gone by its end. First
    // is still inactive and the remaining camera has no tag, which leaves none.
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
