#pragma once
// The CPU side of a frame: what the window draws, gathered from the scene's render lists.
// Renderers outside the view are dropped; the rest are grouped into batches of one mesh and
// one material, each batch a run of instance records (a world matrix and a colour), so the
// window makes one draw call per batch however large the horde. Lights, ground shadows under
// the characters and camera-facing particles are gathered the same way.
//
// Nothing here touches OpenGL: the benchmark and the tests build lists without a window.
#include <array>
#include <cstdint>
#include <vector>

#include "Meshes.h"
#include "platform/core/Math.h"

namespace horde {

class Material;
class RenderWorld;
class Scene;

// Where the frame is seen from. Matrices as Camera gives them (left-handed, depth -1..1).
struct ViewSetup {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0, 0, 0};
    Color background{0.55f, 0.7f, 0.85f, 1};
    float farClip = 400;
    // What the distance fades into, from fogStart to fogEnd metres from the eye; with no
    // fogEnd given, the sky's colour over most of the far plane.
    Color fogColor{0.55f, 0.7f, 0.85f, 1};
    float fogStart = 0, fogEnd = 0;
};

// One drawn renderer: the rows of its world matrix's upper 3 x 4 part (the last row of an
// affine matrix is always 0 0 0 1) and its colour. 64 bytes, as the window uploads it.
struct InstanceRecord {
    Vec4 row0, row1, row2;
    Color color;
};
static_assert(sizeof(InstanceRecord) == 64);

struct DrawBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    const Material* material = nullptr;  // null: the default white material
    bool glow = false;                   // drawn unlit and added (a "_TintColor" material)
    uint32_t first = 0;                  // into DrawLists::instances
    uint32_t count = 0;
};

// A dark disc on the ground under a character.
struct ShadowRecord {
    Vec3 centre;
    float radius = 0.5f;
};

// A camera-facing square: particles, and the halo of a point light.
struct SpriteRecord {
    Vec3 centre;
    float size = 1;  // edge length, world units
    Color color;
};

struct PointLightRecord {
    Vec3 position;
    float range = 10;
    Vec3 color;  // colour x intensity
};

struct DrawLists {
    static constexpr int kMaxPointLights = 8;

    std::vector<InstanceRecord> instances;
    std::vector<DrawBatch> batches;  // solid ones first, then the glowing ones
    std::vector<ShadowRecord> shadows;
    std::vector<SpriteRecord> additive;         // bright sparks, flashes, light halos
    std::vector<SpriteRecord> blended;          // smoke, dust, debris
    Vec3 sunDirection{0.3f, -0.8f, 0.5f};       // towards where the light goes (unit)
    Vec3 sunColor{1, 1, 1};                     // colour x intensity; zero without a sun
    std::vector<PointLightRecord> pointLights;  // the nearest to the view, at most kMaxPointLights
    uint32_t solidBatches = 0;                  // batches[0 .. solidBatches) are solid
    uint32_t renderersSeen = 0;                 // before culling
    uint32_t renderersCulled = 0;
    uint32_t charactersCulled = 0;  // runs of renderers under one top ancestor dropped whole

    void Clear();
};

// Reuses the memory of `out` from frame to frame.
class DrawListBuilder {
  public:
    // Fills `out` from the scene's render world (and its characters, for the shadows).
    void Build(Scene& scene, const ViewSetup& view, DrawLists& out);

    // Characters wholly out of view are dropped before their parts are visited. Off, every
    // renderer is tested on its own: the same lists, slower (what the tests compare with).
    bool cullByCharacter = true;

    // Renderers [first, first + count) of the render world's list share a top ancestor and
    // lie within `reach` of its position.
    struct CharacterRun {
        uint32_t first = 0, count = 0;
        Vec3 centre{0, 0, 0};
        float reach = 0;
    };

  private:
    struct Visible {
        uint32_t batch;
        InstanceRecord record;
    };
    uint32_t BatchOf(PrimitiveMesh mesh, const Material* material, DrawLists& out);

    std::vector<Visible> visible_;
    std::vector<CharacterRun> runs_;
    std::vector<uint32_t> counts_;
    std::vector<uint32_t> order_, newIndex_;  // the batches' sort, kept from frame to frame
    std::vector<DrawBatch> sorted_;
    // Open addressing on (mesh, material): a level has a few hundred distinct batches.
    struct Slot {
        const Material* material = nullptr;
        int mesh = -1;
        uint32_t batch = 0;
    };
    std::vector<Slot> table_;
    uint32_t used_ = 0;
};

}  // namespace horde
