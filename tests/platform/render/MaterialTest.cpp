/*
 * Checks how a material stores its colours and how renderers share one until a renderer asks for
 * its own. The first test works on a lone material; the fixture then has two renderers pointing at
 * the same one. Calling material() swaps a renderer's sharedMaterial for a private copy, and
 * assigning sharedMaterial again drops that copy.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kTint{1, 0.8f, 0.3f, 0.5f};

TEST(Material, NamedColoursAndTheMainColour) {
    Material m("Flash");
    EXPECT_FALSE(m.HasColor("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor"), (Color{0, 0, 0, 0}))
        << "a missing property reads as transparent black";

    m.SetColor("_TintColor", kTint);
    m.SetColor("_TintColor", kRed);  // the second write updates, never duplicates
    EXPECT_EQ(m.GetColor("_TintColor"), kRed);
    // Two writes under one name leave one entry.
    EXPECT_EQ(m.colors().size(), 1u);

    // "_Color" is the main colour, not a second copy of it.
    m.SetColor("_Color", kTint);
    EXPECT_EQ(m.color, kTint);
    EXPECT_TRUE(m.HasColor("_Color"));
    m.color = kRed;
    EXPECT_EQ(m.GetColor("_Color"), kRed);
    // Still one entry after writing "_Color": the main colour lives in the color field and stays
    // out of this list.
    EXPECT_EQ(m.colors().size(), 1u);
}

class RendererMaterials : public testing::Test {
  protected:
    void SetUp() override {
        shared->SetColor("_TintColor", kTint);
        a.sharedMaterial = shared;
        b.sharedMaterial = shared;
    }
    Scene scene;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Flash");
    MeshRenderer& a = scene.CreateObject("a").AddComponent<MeshRenderer>();
    MeshRenderer& b = scene.CreateObject("b").AddComponent<MeshRenderer>();
};

TEST_F(RendererMaterials, OwnMaterialIsACopyTakenOnFirstUse) {
    EXPECT_FALSE(a.hasOwnMaterial());
    Material& own = a.material();
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_EQ(own.name, "Flash (Instance)");
    EXPECT_EQ(own.GetColor("_TintColor"), kTint);
    EXPECT_EQ(a.sharedMaterial.get(), &own) << "the renderer now draws with its copy";
    EXPECT_EQ(&a.material(), &own) << "later calls keep the same copy";

    // Writing to the copy must leave the source at kTint, so the named colours have to be copied
    // too, not just the main one.
    own.SetColor("_TintColor", kRed);
    EXPECT_EQ(shared->GetColor("_TintColor"), kTint);
    EXPECT_EQ(b.sharedMaterial, shared);
    EXPECT_FALSE(b.hasOwnMaterial());
}

TEST_F(RendererMaterials, ChangingTheSharedMaterialChangesEveryRendererThatShares) {
    b.sharedMaterial->color = kRed;
    EXPECT_EQ(a.sharedMaterial->color, kRed);
}

TEST_F(RendererMaterials, AssigningAnotherSharedMaterialEndsTheInstance) {
    a.material().color = kRed;
    auto other = std::make_shared<Material>("Other");
    // A plain assignment is all that ends the instance; no other call tells the renderer. The next
    // material() must therefore copy afresh, which the name shows: "Other (Instance)", with
    // nothing left of "Flash".
    a.sharedMaterial = other;
    EXPECT_FALSE(a.hasOwnMaterial());
    Material& own = a.material();
    EXPECT_EQ(own.name, "Other (Instance)");
    EXPECT_EQ(own.color, Color{}) << "copied from the new shared material, not the old instance";
    EXPECT_NE(&own, other.get());
}

TEST_F(RendererMaterials, NoSharedMaterialGivesADefaultOwnOne) {
    // With nothing to copy, material() still has to return a usable reference, so it makes a
    // default material and stores it in the renderer.
    a.sharedMaterial.reset();
    Material& own = a.material();
    EXPECT_EQ(own.color, Color{});
    EXPECT_EQ(a.sharedMaterial.get(), &own);
}

}  // namespace
