/*
 * Changes render components and their objects through a scene, then reads back the lists that the
 * scene's RenderWorld system keeps of them. A component must be listed while it lives, is enabled
 * and sits on an object that is active together with its parents. The order of the renderers is
 * left open, so both sides are sorted before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

// Takes the list by value, so sorting by address leaves the world's own order untouched.
template <class T>
std::vector<T*> Sorted(std::vector<T*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(RenderWorld, ListsExactlyTheActiveEnabledRenderers) {
    Scene scene;
    std::vector<MeshRenderer*> r;
    std::vector<Object*> o;
    for (int i = 0; i < 6; ++i) {
        o.push_back(&scene.CreateObject("r" + std::to_string(i)));
        r.push_back(&o.back()->AddComponent<MeshRenderer>());
    }
    Object& parent = scene.CreateObject("parent");
    o[5]->transform().SetParent(&parent.transform());
    auto& world = scene.GetSystem<RenderWorld>();
    // The transforms list stays in step with the renderers through every swap.
    auto listed = [&] {
        EXPECT_EQ(world.rendererTransforms().size(), world.renderers().size());
        for (size_t i = 0; i < world.renderers().size(); ++i)
            EXPECT_EQ(world.rendererTransforms()[i], &world.renderers()[i]->transform()) << i;
        return Sorted(world.renderers());
    };

    // Removals from the front, the middle and the end exercise the swap with the last slot.
    r[0]->SetEnabled(false);
    r[3]->SetEnabled(false);
    EXPECT_EQ(listed(), Sorted<MeshRenderer>({r[1], r[2], r[4], r[5]}));
    r[3]->SetEnabled(true);
    r[3]->SetEnabled(true);  // enabling twice lists it once
    // Takes out r[5], whose object hangs under parent, though the renderer itself stays enabled.
    parent.SetActive(false);
    // One call destroys a lone component, the next a whole object with its renderer; both must be
    // gone after the frame.
    scene.Destroy(*r[1]);
    scene.Destroy(*o[4]);
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(listed(), Sorted<MeshRenderer>({r[2], r[3]}));
    parent.SetActive(true);
    r[0]->SetEnabled(true);
    // r[5] returns with its parent, without being enabled again.
    EXPECT_EQ(listed(), Sorted<MeshRenderer>({r[0], r[2], r[3], r[5]}));
}

TEST(RenderWorld, KeepsLightsCamerasAndEmittersApart) {
    Scene scene;
    Object& o = scene.CreateObject("rig");
    auto& light = o.AddComponent<Light>();
    auto& cam = o.AddComponent<Camera>();
    auto& fx = o.AddComponent<ParticleSystem>();
    const auto& w = scene.GetSystem<RenderWorld>();
    EXPECT_EQ(w.lights(), std::vector<Light*>{&light});
    EXPECT_EQ(w.cameras(), std::vector<Camera*>{&cam});
    EXPECT_EQ(w.particleSystems(), std::vector<ParticleSystem*>{&fx});
    EXPECT_TRUE(w.renderers().empty());
    o.SetActive(false);
    EXPECT_TRUE(w.lights().empty() && w.cameras().empty() && w.particleSystems().empty());
}

}  // namespace
