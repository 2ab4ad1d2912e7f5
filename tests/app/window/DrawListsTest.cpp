// What a frame draws, gathered without a window from a tiny scene: batches of one mesh and
// one material, the instance records, culling, glowing materials, shadows, lights, particles,
// the default view for a level without a main camera, and the picture kept clear of the ads
// strip.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "app/window/DrawLists.h"
#include "app/window/FrameView.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"

using namespace horde;

namespace {

// A camera at the origin looking down +z, 60 degrees, square.
ViewSetup Forward() {
    ViewSetup v;
    v.view = glm::lookAtLH(Vec3{0, 0, 0}, Vec3{0, 0, 1}, kUp);
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    return v;
}

MeshRenderer& Part(Scene& s, Vec3 at, PrimitiveMesh mesh, std::shared_ptr<Material> m,
                   Object* parent = nullptr) {
    Object& o = s.CreateObject("part", parent);
    o.transform().localPosition = at;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = std::move(m);
    return r;
}

const DrawBatch* Find(const DrawLists& l, PrimitiveMesh mesh, const Material* m) {
    for (const DrawBatch& b : l.batches)
        if (b.mesh == mesh && b.material == m)
            return &b;
    return nullptr;
}

}  // namespace

TEST(DrawLists, OneBatchPerMeshAndMaterial) {
    Scene s;
    auto skin = std::make_shared<Material>("Skin");
    skin->color = {0.4f, 0.6f, 0.3f, 1};
    auto cloth = std::make_shared<Material>("Cloth");
    for (int i = 0; i < 3; ++i)
        Part(s, {float(i), 0, 10}, PrimitiveMesh::Cube, skin);
    for (int i = 0; i < 2; ++i)
        Part(s, {float(i), 1, 10}, PrimitiveMesh::Sphere, skin);
    Part(s, {0, 2, 10}, PrimitiveMesh::Cube, cloth);
    Part(s, {0, 3, 10}, PrimitiveMesh::Cube, nullptr);

    DrawListBuilder builder;
    DrawLists lists;
    builder.Build(s, Forward(), lists);
    struct Want {
        PrimitiveMesh mesh;
        const Material* material;
        uint32_t count;
    } wants[] = {{PrimitiveMesh::Cube, skin.get(), 3},
                 {PrimitiveMesh::Sphere, skin.get(), 2},
                 {PrimitiveMesh::Cube, cloth.get(), 1},
                 {PrimitiveMesh::Cube, nullptr, 1}};
    ASSERT_EQ(lists.batches.size(), 4u);
    EXPECT_EQ(lists.instances.size(), 7u);
    uint32_t covered = 0;
    for (const Want& w : wants) {
        const DrawBatch* b = Find(lists, w.mesh, w.material);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->count, w.count);
        EXPECT_FALSE(b->glow);
        covered += b->count;
        // Each batch's run holds its material's colour (white without one).
        const Color want = w.material ? w.material->color : Color{};
        for (uint32_t i = b->first; i < b->first + b->count; ++i)
            EXPECT_EQ(lists.instances[i].color, want);
    }
    EXPECT_EQ(covered, 7u);
    EXPECT_EQ(lists.solidBatches, 4u);

    // The next frame reuses the builder: the same answer, not twice as much.
    builder.Build(s, Forward(), lists);
    EXPECT_EQ(lists.batches.size(), 4u);
    EXPECT_EQ(lists.instances.size(), 7u);
}

TEST(DrawLists, InstanceRecordsAreWorldMatrices) {
    Scene s;
    Object& root = s.CreateObject("character");
    root.transform().localPosition = {2, 0, 10};
    root.transform().localRotation = FromEuler({0, 90, 0});
    root.transform().localScale = {2, 2, 2};
    Object& hips = s.CreateObject("hips", &root);
    hips.transform().localPosition = {0, 1, 0};
    MeshRenderer& arm = Part(s, {0, 0, 1}, PrimitiveMesh::Cube, nullptr, &hips);
    arm.transform().localScale = {0.5f, 1, 1};
    // A sibling and a cousin first and last, so the shared ancestors are reused and left.
    Part(s, {1, 0, 0}, PrimitiveMesh::Sphere, nullptr, &hips);
    Part(s, {0, 0, 0}, PrimitiveMesh::Sphere, nullptr, &root);

    DrawListBuilder builder;
    DrawLists lists;
    builder.Build(s, Forward(), lists);
    const DrawBatch* b = Find(lists, PrimitiveMesh::Cube, nullptr);
    ASSERT_NE(b, nullptr);
    const InstanceRecord& r = lists.instances[b->first];
    const Mat4 want = arm.transform().localToWorldMatrix();
    for (int col = 0; col < 4; ++col) {
        EXPECT_NEAR(r.row0[col], want[col][0], 1e-5f) << col;
        EXPECT_NEAR(r.row1[col], want[col][1], 1e-5f) << col;
        EXPECT_NEAR(r.row2[col], want[col][2], 1e-5f) << col;
    }
    // Every sphere got its own object's matrix, not its neighbour's.
    const DrawBatch* spheres = Find(lists, PrimitiveMesh::Sphere, nullptr);
    ASSERT_NE(spheres, nullptr);
    ASSERT_EQ(spheres->count, 2u);
    std::vector<Vec3> at;
    for (uint32_t i = spheres->first; i < spheres->first + 2; ++i)
        at.push_back(
            {lists.instances[i].row0.w, lists.instances[i].row1.w, lists.instances[i].row2.w});
    std::vector<Vec3> want2;
    for (const MeshRenderer* m : s.GetSystem<RenderWorld>().renderers())
        if (m->mesh == PrimitiveMesh::Sphere)
            want2.push_back(m->transform().position());
    ASSERT_EQ(want2.size(), 2u);
    for (const Vec3& w : want2)
        EXPECT_TRUE(glm::distance(w, at[0]) < 1e-4f || glm::distance(w, at[1]) < 1e-4f);
}

TEST(DrawLists, WhatTheViewCannotSeeIsDropped) {
    Scene s;
    struct Case {
        Vec3 at;
        float scale;
        bool drawn;
    } cases[] = {
        {{0, 0, 10}, 1, true},     // straight ahead
        {{0, 0, -10}, 1, false},   // behind
        {{40, 0, 10}, 1, false},   // far to the side
        {{0, 0, 150}, 1, false},   // beyond the far plane
        {{0, 0, -1.5f}, 4, true},  // behind, but big enough to reach into view
        {{6.2f, 0, 10}, 1, true},  // its centre outside the edge, its corner inside
    };
    for (const Case& c : cases)
        Part(s, c.at, PrimitiveMesh::Cube, nullptr).transform().localScale = Vec3(c.scale);
    DrawListBuilder builder;
    DrawLists lists;
    builder.Build(s, Forward(), lists);
    std::vector<Vec3> drawn;
    for (const InstanceRecord& r : lists.instances)
        drawn.push_back({r.row0.w, r.row1.w, r.row2.w});
    for (const Case& c : cases) {
        const bool found = std::any_of(drawn.begin(), drawn.end(),
                                       [&](Vec3 p) { return glm::distance(p, c.at) < 1e-4f; });
        EXPECT_EQ(found, c.drawn) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
    EXPECT_EQ(lists.renderersSeen, 6u);
    EXPECT_EQ(lists.renderersCulled, 3u);
}

// Characters out of view are dropped before their parts are visited; a part that reaches into
// view from a character standing out of it (moved far out, turned round, scaled up on the way
// down its chain) is still drawn.
TEST(DrawLists, CharactersOutOfViewAreDroppedWholeButNotTheirPartsInView) {
    struct Case {
        const char* what;
        Vec3 rootAt;
        Vec3 rootTurn;  // degrees
        float rootScale;
        Vec3 boneAt;  // under the root
        float boneScale;
        Vec3 partAt;  // under the bone
        float partScale;
        bool drawn;
    } cases[] = {
        {"parts close to a root behind",
         {0, 0, -10},
         {0, 0, 0},
         1,
         {0, 1, 0},
         1,
         {0, 0.5f, 0},
         1,
         false},
        {"a part pushed far ahead", {0, 0, -10}, {0, 0, 0}, 1, {0, 1, 0}, 1, {0, 0, 20}, 1, true},
        {"turned round", {0, 0, -10}, {0, 180, 0}, 1, {0, 0, 0}, 1, {0, 0, -20}, 1, true},
        {"a large root", {0, 0, -10}, {0, 0, 0}, 4, {0, 0, 1}, 1, {0, 0, 4}, 1, true},
        {"a large bone", {0, 0, -10}, {0, 0, 0}, 1, {0, 0, 10}, 3, {0, 0, 3}, 1, true},
        {"a vast part", {40, 0, 10}, {0, 0, 0}, 1, {0, 0, 0}, 1, {0, 0, 0}, 40, true},
        {"a part beside the view", {40, 0, 10}, {0, 0, 0}, 1, {0, 0, 0}, 1, {0, 0, 0}, 10, false},
    };
    for (const Case& c : cases) {
        Scene s;
        Object& root = s.CreateObject("character");
        root.transform().localPosition = c.rootAt;
        root.transform().localRotation = FromEuler(c.rootTurn);
        root.transform().localScale = Vec3(c.rootScale);
        Object& bone = s.CreateObject("bone", &root);
        bone.transform().localPosition = c.boneAt;
        bone.transform().localScale = Vec3(c.boneScale);
        Part(s, c.partAt, PrimitiveMesh::Cube, nullptr, &bone).transform().localScale =
            Vec3(c.partScale);
        DrawListBuilder builder;
        DrawLists lists;
        builder.Build(s, Forward(), lists);
        EXPECT_EQ(lists.instances.size(), c.drawn ? 1u : 0u) << c.what;
        builder.cullByCharacter = false;
        builder.Build(s, Forward(), lists);
        EXPECT_EQ(lists.instances.size(), c.drawn ? 1u : 0u) << c.what << ", part by part";
    }
}

// Each part's bound comes from its own chain, whatever came before it in the run: a part after
// a tiny sibling, below another part, or a second renderer on a part's object.
TEST(DrawLists, EachPartIsBoundedByItsOwnChain) {
    struct Piece {
        int parent;  // -1 the bone, else an earlier piece
        Vec3 at;
        float scale;
        bool ownObject = true;  // false: a second renderer on the parent piece's object
    };
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        size_t drawn;
    } cases[] = {
        {"after a tiny sibling", {{-1, {0, 0, 0}, 0.01f}, {-1, {0, 0, 20}, 1}}, 1},
        {"after a tiny sibling's child",
         {{-1, {0, 0, 0}, 0.01f}, {0, {0, 0, 1}, 1}, {-1, {0, 0, 20}, 1}},
         1},
        {"below a part", {{-1, {0, 0, 0}, 1}, {0, {0, 0, 20}, 1}}, 1},
        {"below a tiny part", {{-1, {0, 0, 0}, 0.01f}, {0, {0, 0, 2000}, 1}}, 1},
        {"a second renderer", {{-1, {0, 0, 20}, 1}, {0, {}, 1, false}}, 2},
        {"all close to the root", {{-1, {0, 0, 0}, 1}, {-1, {0, 1, 0}, 1}, {1, {0, 1, 0}, 1}}, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        Object& root = s.CreateObject("character");
        root.transform().localPosition = {0, 0, -10};  // behind the eye
        Object& bone = s.CreateObject("bone", &root);
        std::vector<Object*> made;
        for (const Piece& p : c.pieces) {
            Object* parent = p.parent < 0 ? &bone : made[static_cast<size_t>(p.parent)];
            if (!p.ownObject) {
                parent->AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Sphere;
                made.push_back(parent);
                continue;
            }
            MeshRenderer& r = Part(s, p.at, PrimitiveMesh::Cube, nullptr, parent);
            r.transform().localScale = Vec3(p.scale);
            made.push_back(&r.gameObject());
        }
        DrawListBuilder builder;
        DrawLists lists;
        builder.Build(s, Forward(), lists);
        EXPECT_EQ(lists.instances.size(), c.drawn) << c.what;
        builder.cullByCharacter = false;
        builder.Build(s, Forward(), lists);
        EXPECT_EQ(lists.instances.size(), c.drawn) << c.what << ", part by part";
    }
}

// Whatever the characters' poses, dropping them whole draws exactly what testing every part on
// its own draws.
TEST(DrawLists, DroppingCharactersWholeDrawsWhatTheirPartsWould) {
    Scene s;
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto skin = std::make_shared<Material>("Skin");
    std::vector<Object*> roots;
    for (int c = 0; c < 300; ++c) {
        Object& root = s.CreateObject("character");
        root.transform().localPosition = {uniform(-80, 80), uniform(-20, 20), uniform(-60, 120)};
        root.transform().localRotation = FromEuler({uniform(-180, 180), uniform(-180, 180), 0});
        root.transform().localScale = {uniform(0.3f, 3), uniform(0.3f, 3), uniform(0.3f, 3)};
        roots.push_back(&root);
        Object* parent = &root;
        for (int depth = 0; depth < 3; ++depth) {
            Object& bone = s.CreateObject("bone", parent);
            bone.transform().localPosition = {uniform(-2, 2), uniform(-2, 2), uniform(-2, 2)};
            bone.transform().localRotation = FromEuler({uniform(-90, 90), uniform(-90, 90), 0});
            bone.transform().localScale = Vec3(uniform(0.5f, 2));
            for (int k = 0; k < 2; ++k)
                Part(s, {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)},
                     static_cast<PrimitiveMesh>(random() % 6), k ? skin : nullptr, &bone);
            parent = &bone;
        }
    }
    // Interleaved: a part made later under an early character, in a run of its own.
    Part(s, {0, 0, 0}, PrimitiveMesh::Sphere, skin, roots.front());
    ViewSetup view = Forward();
    view.view = glm::lookAtLH(Vec3{0, 2, -5}, Vec3{10, 0, 40}, kUp);

    DrawListBuilder whole, apart;
    apart.cullByCharacter = false;
    DrawLists a, b;
    whole.Build(s, view, a);
    apart.Build(s, view, b);
    EXPECT_GT(a.charactersCulled, 10u);
    EXPECT_GT(a.instances.size(), 20u);
    EXPECT_LT(a.instances.size(), a.renderersSeen);
    EXPECT_EQ(a.renderersCulled, b.renderersCulled);
    ASSERT_EQ(a.instances.size(), b.instances.size());
    EXPECT_EQ(std::memcmp(a.instances.data(), b.instances.data(),
                          a.instances.size() * sizeof(InstanceRecord)),
              0);
    ASSERT_EQ(a.batches.size(), b.batches.size());
    for (size_t i = 0; i < a.batches.size(); ++i) {
        EXPECT_EQ(a.batches[i].first, b.batches[i].first);
        EXPECT_EQ(a.batches[i].count, b.batches[i].count);
    }
}

TEST(DrawLists, TintedMaterialsGlowAfterTheSolidOnes) {
    Scene s;
    auto flash = std::make_shared<Material>("Flash");
    flash->color = {1, 1, 1, 1};
    flash->SetColor("_TintColor", {1, 0.8f, 0.3f, 0.5f});
    auto wood = std::make_shared<Material>("Wood");
    Part(s, {0, 0, 10}, PrimitiveMesh::Quad, flash);
    Part(s, {0, 1, 10}, PrimitiveMesh::Cube, wood);
    DrawListBuilder builder;
    DrawLists lists;
    builder.Build(s, Forward(), lists);
    ASSERT_EQ(lists.batches.size(), 2u);
    EXPECT_EQ(lists.solidBatches, 1u);
    EXPECT_EQ(lists.batches[0].material, wood.get());
    EXPECT_TRUE(lists.batches[1].glow);
    EXPECT_EQ(lists.instances[lists.batches[1].first].color, (Color{1, 0.8f, 0.3f, 0.5f}));
}

TEST(DrawLists, ShadowsLightsAndParticles) {
    Scene s;
    Object& zombie = s.CreateObject("zombie");
    zombie.SetTag("Enemy");
    zombie.transform().localPosition = {0, 0, 10};
    Object& turret = s.CreateObject("turret");
    turret.SetTag("Player");
    turret.transform().localPosition = {1, 0, 12};
    s.CreateObject("crate").transform().localPosition = {2, 0, 10};  // no tag: no shadow

    Object& sun = s.CreateObject("sun");
    sun.transform().localRotation = FromEuler({90, 0, 0});  // straight down
    auto& l = sun.AddComponent<Light>();
    l.lightType = LightType::Directional;
    l.intensity = 2;
    for (int i = 0; i < 12; ++i) {
        Object& lamp = s.CreateObject("lamp");
        lamp.transform().localPosition = {0, 1, 5.0f + static_cast<float>(i)};
        lamp.AddComponent<Light>().lightType = LightType::Point;
    }

    Object& fx = s.CreateObject("fx");
    fx.transform().localPosition = {0, 0, 10};
    auto& sparks = fx.AddComponent<ParticleSystem>();
    sparks.Stop(true);  // it began playing as it was added
    sparks.startColor = {1, 0.9f, 0.4f, 1};
    sparks.startSpeed = 0;
    sparks.Emit(5);
    Object& dust = s.CreateObject("dust");
    dust.transform().localPosition = {0, 0, 10};
    auto& smoke = dust.AddComponent<ParticleSystem>();
    smoke.Stop(true);
    smoke.startColor = {0.3f, 0.3f, 0.3f, 1};
    smoke.startSpeed = 0;
    smoke.startLifetime = 2;
    smoke.Emit(3);
    smoke.Simulate(1);  // half its life: half its alpha

    DrawListBuilder builder;
    DrawLists lists;
    builder.Build(s, Forward(), lists);
    ASSERT_EQ(lists.shadows.size(), 2u);
    EXPECT_NEAR(glm::distance(lists.sunDirection, Vec3{0, -1, 0}), 0, 1e-4f);
    EXPECT_NEAR(lists.sunColor.x, 2, 1e-5f);
    // The eight lamps nearest the eye, each with a halo among the additive sprites.
    ASSERT_EQ(lists.pointLights.size(), 8u);
    for (const PointLightRecord& p : lists.pointLights)
        EXPECT_LT(p.position.z, 13.0f);
    EXPECT_EQ(lists.blended.size(), 3u);
    for (const SpriteRecord& p : lists.blended)
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(lists.additive.size(), 5u + 8u);
}

TEST(FrameView, TheLevelsMainCameraOrOurOwnBehindTheHorde) {
    Screen::SetCurrent({1280, 720}, false);
    Scene s;
    FrameView view;
    // No camera at all: ours, behind and above z = 0 (no level, so no horde), looking ahead.
    ViewSetup v = view.Update(s, 1 / 60.0f, 1280, 720);
    EXPECT_TRUE(view.usingDefault());
    EXPECT_LT(v.position.z, 0);
    EXPECT_GT(v.position.y, 5);
    const Vec4 ahead = v.projection * v.view * Vec4{0, 0, FrameView::kAhead, 1};
    EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-4f);
    EXPECT_NEAR(ahead.y / ahead.w, 0, 1e-4f);

    // A camera that is not tagged the main one lends its sky, nothing else.
    Object& cam = s.CreateObject("Camera");
    cam.transform().localPosition = {3, 4, 5};
    auto& c = cam.AddComponent<Camera>();
    c.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    v = view.Update(s, 1 / 60.0f, 1280, 720);
    EXPECT_TRUE(view.usingDefault());
    EXPECT_EQ(v.background, c.backgroundColor);

    cam.SetTag("MainCamera");
    v = view.Update(s, 1 / 60.0f, 1280, 720);
    EXPECT_FALSE(view.usingDefault());
    EXPECT_EQ(v.position, (Vec3{3, 4, 5}));
    EXPECT_EQ(v.view, c.viewMatrix());
    EXPECT_EQ(v.projection, c.projectionMatrix());
}

TEST(FrameView, ThePictureMovesClearOfTheAdsStrip) {
    // The 640 x 100 strip of the 720 x 1280 canvas, shown at each position in windows of each
    // shape: the picture's edge meets the strip's (a fraction of the window's height).
    RegisterUiTypes();
    RegisterAdsTypes();
    Scene s;
    FrameView view;
    Object& cam = s.CreateObject("Camera");
    cam.SetTag("MainCamera");
    const Camera& c = cam.AddComponent<Camera>();
    AdsSettings timings;
    timings.readySeconds = 0;
    Ads::Configure(timings);
    ASSERT_TRUE(Ads::Initialize("1234567", false));
    struct Case {
        BannerPosition position;
        int width, height;
        float shift;
    } cases[] = {
        {BannerPosition::BottomCenter, 720, 1280, 100.0f / 1280},
        {BannerPosition::BottomLeft, 1280, 720, 56.25f / 720},    // the canvas 0.5625 high
        {BannerPosition::BottomRight, 720, 1600, 260.0f / 1600},  // 160 px bars under, over
        {BannerPosition::TopCenter, 1280, 720, -56.25f / 720},
        {BannerPosition::TopRight, 720, 1600, -260.0f / 1600},
        {BannerPosition::Center, 720, 1280, 0},
    };
    EXPECT_EQ(FrameView::ClearOfBanner(720, 1280), 0) << "no strip yet";
    ASSERT_TRUE(Ads::ShowBanner("banner"));
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(k.position) << " in " << k.width << "x" << k.height);
        Screen::SetCurrent({k.width, k.height}, false);
        Ads::SetBannerPosition(k.position);
        s.GetSystem<UiSystem>().Layout();
        const ViewSetup v = view.Update(s, 1 / 60.0f, k.width, k.height);
        EXPECT_NEAR(Screen::viewShift(), k.shift, 1e-5f);
        // The camera's picture moved by as much: its middle is drawn that much higher.
        const Vec4 ahead = v.projection * v.view *
                           Vec4{cam.transform().position() + cam.transform().forward() * 10.0f, 1};
        EXPECT_NEAR(ahead.y / ahead.w, 2 * k.shift, 1e-4f);
        EXPECT_EQ(v.projection, c.projectionMatrix());
    }
    Ads::HideBanner();
    view.Update(s, 1 / 60.0f, 720, 1280);
    EXPECT_EQ(Screen::viewShift(), 0) << "a hidden strip covers nothing";
}
