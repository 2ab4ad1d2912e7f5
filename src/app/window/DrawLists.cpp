#include "DrawLists.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Core.h"
#include "platform/core/Prefetch.h"
#include "platform/render/Render.h"

namespace horde {

void DrawLists::Clear() {
    instances.clear();
    batches.clear();
    shadows.clear();
    additive.clear();
    blended.clear();
    pointLights.clear();
    sunDirection = glm::normalize(Vec3{0.3f, -0.8f, 0.5f});
    sunColor = {0, 0, 0};
    solidBatches = 0;
    renderersSeen = 0;
    renderersCulled = 0;
    charactersCulled = 0;
}

namespace {

// An affine transform: linear part and translation.
struct Affine {
    glm::mat3 m{1};
    Vec3 t{0, 0, 0};
};

Affine Local(const Transform& tr) {
    Affine a;
    a.m = glm::mat3_cast(tr.localRotation);
    // Scaling the columns gives rotation times scale: a point is scaled first, then turned, then
    // moved.
    a.m[0] *= tr.localScale.x;
    a.m[1] *= tr.localScale.y;
    a.m[2] *= tr.localScale.z;
    a.t = tr.localPosition;
    return a;
}

// The parent also scales and turns the child's offset: a parent at x = 10 with scale 2 puts a
// child at x = 3 at 2 * 3 + 10 = 16.
Affine Compose(const Affine& parent, const Affine& local) {
    return {parent.m * local.m, parent.m * local.t + parent.t};
}

// World transforms of the renderers' objects. The renderers of one character come one after
// another and share their parents, so the chain of ancestors worked out last is kept and
// reused from the deepest ancestor the next transform shares with it.
// Deeper than any character; a deeper chain is cut at its top (drawn relative to it).
constexpr int kMaxDepth = 32;

class WorldTransforms {
  public:
    void Reset() { path_.clear(); }
    // The chain runs from the object up, path_ from the root down, hence the reversed index. With
    // root, hips, hand kept and root, hips, head asked for, two entries match, hand is dropped and
    // only head is worked out. Entries are matched by address, so no transform may move while this
    // object is in use. The reference returned points into path_ and holds until the next call.
    const Affine& Of(const Transform& t) {
        const Transform* chain[kMaxDepth];
        int depth = 0;
        for (const Transform* p = &t; p && depth < kMaxDepth; p = p->parent())
            chain[depth++] = p;
        size_t shared = 0;
        while (shared < path_.size() && shared < static_cast<size_t>(depth) &&
               path_[shared].first == chain[depth - 1 - static_cast<int>(shared)])
            ++shared;
        path_.resize(shared);
        for (int i = depth - 1 - static_cast<int>(shared); i >= 0; --i) {
            const Affine local = Local(*chain[i]);
            path_.emplace_back(chain[i],
                               path_.empty() ? local : Compose(path_.back().second, local));
        }
        // The chain holds at least t itself, so the path is not empty here.
        return path_.back().second;
    }

  private:
    std::vector<std::pair<const Transform*, Affine>> path_;
};

// Splits the renderers into runs under one top ancestor (a character's parts come together)
// with a bound on where each run's renderers can be, cheap to work out, so that a character
// out of view is dropped before any of its parts' matrices are. A part's origin lies within
// the sum down its chain of each local offset times the largest scale above it (rotations
// keep lengths), and its mesh reaches at most the largest primitive's radius times the
// product of the largest scales (the renderers themselves are not read: they lie all over the
// heap, while their transforms are packed together). The bound is read afresh from the
// transforms every frame, so it holds however the parts moved (a rag doll's limbs, a part
// pushed far out), and a renderer it drops is one the renderer's own test would drop too.
void CharacterRuns(const std::vector<const Transform*>& transforms,
                   std::vector<DrawListBuilder::CharacterRun>& runs) {
    runs.clear();
    const float radius = LargestPrimitiveRadius();
    struct Node {
        const Transform* transform;
        float scale;  // product of the largest scales from the top down to this one
        float reach;  // bound on this one's distance from the top's origin
    };
    // The chain from the top down to the last renderer. The next renderer shares its first
    // nodes (down to their deepest common ancestor): those are kept, the rest worked out.
    Node path[kMaxDepth];
    int size = 0;
    // The run being gathered, kept here rather than in `runs` while it grows.
    DrawListBuilder::CharacterRun run;
    bool open = false;
    auto close = [&] {
        if (open)
            runs.push_back(run);
        open = false;
    };
    constexpr uint32_t kAhead = 8;
    for (uint32_t i = 0; i < transforms.size(); ++i) {
        if (i + kAhead < transforms.size())
            Prefetch(transforms[i + kAhead]);
        // Most parts hang from the last part's object or from its parent; any other is
        // followed up to the top once (its ancestors' lines are in the cache from the parts
        // before) and its chain compared with the path from the top down.
        const Transform* chain[kMaxDepth];
        const Transform* r = transforms[i];
        const Transform* up = r->parent();
        int depth = 0, shared = -1;
        if (size > 0 && path[size - 1].transform == r) {
            depth = shared = size;
        } else if (up && size > 0 && path[size - 1].transform == up) {
            chain[0] = r;
            shared = size;
            depth = size + 1;
        } else if (up && size > 1 && path[size - 2].transform == up) {
            chain[0] = r;
            shared = size - 1;
            depth = size;
        }
        if (shared < 0 || depth > kMaxDepth) {
            const Transform* p = r;
            depth = 0;
            for (; p && depth < kMaxDepth; p = p->parent())
                chain[depth++] = p;
            if (p) {
                // Deeper than WorldTransforms follows: left to the renderer's own test.
                close();
                runs.push_back({i, 1, Vec3(0), std::numeric_limits<float>::infinity()});
                size = 0;
                continue;
            }
            shared = 0;
            while (shared < size && shared < depth &&
                   path[shared].transform == chain[depth - 1 - shared])
                ++shared;
        }
        size = shared;
        float scale = size ? path[size - 1].scale : 1;
        float reach = size ? path[size - 1].reach : 0;
        for (int k = depth - 1 - shared; k >= 0; --k) {
            const Transform& t = *chain[k];
            const Vec3& s = t.localScale;
            if (size > 0)
                reach += scale * glm::length(t.localPosition);
            scale *= std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::fabs(s.z));
            path[size++] = {&t, scale, reach};
        }
        if (shared == 0) {
            close();
            run = {i, 0, path[0].transform->localPosition, 0};
            open = true;
        }
        ++run.count;
        run.reach = std::max(run.reach, reach + scale * radius);
    }
    close();
    // Rounding: the exact matrices and this bound are worked out along different ways.
    for (DrawListBuilder::CharacterRun& run : runs) {
        const Vec3 c = glm::abs(run.centre);
        run.reach += 1e-4f * (run.reach + std::max({c.x, c.y, c.z})) + 1e-3f;
    }
}

// A point is in view when x, y and z each lie between -w and w in clip space. Each of these six
// tests is the w row plus or minus another row, which gives a plane facing inwards. The near plane
// relies on a depth range of -1..1.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& clip) {
        const glm::mat4 t = glm::transpose(clip);  // rows of the clip matrix as columns
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With normals of length 1 the dot product in Sees is a distance in world units,
        // comparable with a radius.
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    // Drops a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // outside is kept and one 2.5 outside is dropped. A sphere near a corner may be kept though
    // unseen, which costs only a draw.
    bool Sees(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius)
                return false;
        return true;
    }
};

// The length of the longest column, the object's most stretched axis; comparing squares needs only
// one root.
float MaxAxis(const glm::mat3& m) {
    return std::sqrt(std::max({glm::length2(m[0]), glm::length2(m[1]), glm::length2(m[2])}));
}

// "_TintColor" makes a surface glow: drawn unlit, its colour added to what lies behind.
constexpr std::string_view kTint = "_TintColor";

Color InstanceColor(const Material* m, bool glow) {
    if (!m)
        return Color{};
    Color c = m->color;
    if (glow) {
        const Color t = m->GetColor(kTint);
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

// Sparks, flashes and embers glow; smoke, dust and chips are blended over the scene.
bool Bright(const Color& c) {
    // Weighted brightness: orange (1, 0.6, 0) scores 0.654 and glows, pure green scores 0.59 and
    // is blended. Alpha has no part, so fading does not move a particle to the other list.
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b >= 0.6f;
}

}  // namespace

// Finds the pair's batch or appends a new one, numbered by first use. The table stays at most half
// full, so a probe always reaches an empty slot and ends. Its size starts at 256 and doubles; the
// mask works only for powers of two.
uint32_t DrawListBuilder::BatchOf(PrimitiveMesh mesh, const Material* material, DrawLists& out) {
    if (table_.empty() || used_ * 2 >= table_.size()) {
        // Grow and rehash from the batches themselves.
        table_.assign(std::max<size_t>(256, table_.size() * 2), Slot{});
        used_ = 0;
        for (uint32_t b = 0; b < out.batches.size(); ++b) {
            const DrawBatch& batch = out.batches[b];
            const size_t mask = table_.size() - 1;
            // Hash and probe step must match the lookup below, or pairs already stored would not
            // be found and would get a second batch.
            size_t i = (std::hash<const void*>{}(batch.material) ^
                        static_cast<size_t>(batch.mesh) * 0x9e3779b9u) &
                       mask;
            while (table_[i].mesh >= 0)
                i = (i + 1) & mask;
            table_[i] = {batch.material, static_cast<int>(batch.mesh), b};
            ++used_;
        }
    }
    const size_t mask = table_.size() - 1;
    size_t i =
        (std::hash<const void*>{}(material) ^ static_cast<size_t>(mesh) * 0x9e3779b9u) & mask;
    for (;; i = (i + 1) & mask) {
        Slot& s = table_[i];
        // Slots are not removed singly, so an empty one proves the pair is new.
        if (s.mesh < 0) {
            DrawBatch batch;
            batch.mesh = mesh;
            batch.material = material;
            batch.glow = material && material->HasColor(kTint);
            s = {material, static_cast<int>(mesh), static_cast<uint32_t>(out.batches.size())};
            ++used_;
            out.batches.push_back(batch);
            return s.batch;
        }
        if (s.material == material && s.mesh == static_cast<int>(mesh))
            return s.batch;
    }
}

void DrawListBuilder::Build(Scene& scene, const ViewSetup& view, DrawLists& out) {
    out.Clear();
    visible_.clear();
    std::fill(table_.begin(), table_.end(), Slot{});
    used_ = 0;
    const RenderWorld& world = scene.GetSystem<RenderWorld>();
    const Frustum frustum(view.projection * view.view);
    WorldTransforms transforms;

    const auto& renderers = world.renderers();
    out.renderersSeen = static_cast<uint32_t>(renderers.size());
    if (cullByCharacter) {
        CharacterRuns(world.rendererTransforms(), runs_);
    } else {
        runs_.clear();
        runs_.push_back({0, static_cast<uint32_t>(renderers.size()), Vec3(0),
                         std::numeric_limits<float>::infinity()});
    }
    for (const CharacterRun& run : runs_) {
        if (!frustum.Sees(run.centre, run.reach)) {
            out.renderersCulled += run.count;
            ++out.charactersCulled;
            continue;
        }
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            const MeshRenderer* r = renderers[i];
            const Affine& a = transforms.Of(r->transform());
            if (!frustum.Sees(a.t, PrimitiveRadius(r->mesh) * MaxAxis(a.m))) {
                ++out.renderersCulled;
                continue;
            }
            const Material* material = r->sharedMaterial.get();
            const uint32_t batch = BatchOf(r->mesh, material, out);
            const glm::mat3& m = a.m;
            Visible v;
            v.batch = batch;
            v.record.row0 = {m[0][0], m[1][0], m[2][0], a.t.x};
            v.record.row1 = {m[0][1], m[1][1], m[2][1], a.t.y};
            v.record.row2 = {m[0][2], m[1][2], m[2][2], a.t.z};
            v.record.color = InstanceColor(material, out.batches[batch].glow);
            visible_.push_back(v);
        }
    }

    // The surroundings' ground: one slab under the view out to the far plane, below the
    // road's floor, so what stands beside the road stands on something.
    if (const Environment* env = world.environment()) {
        const float reach = std::max(view.farClip, 50.0f);
        Visible v;
        v.batch = BatchOf(PrimitiveMesh::Cube, nullptr, out);
        const float thick = 1;
        v.record.row0 = {2 * reach, 0, 0, view.position.x};
        v.record.row1 = {0, thick, 0, env->groundHeight - thick / 2};
        v.record.row2 = {0, 0, 2 * reach, view.position.z};
        v.record.color = env->groundColor;
        visible_.push_back(v);
    }

    // Solid batches first, then the glowing ones (drawn after, over the solid scene).
    std::vector<DrawBatch>& batches = out.batches;
    std::vector<uint32_t>& order = order_;
    order.resize(batches.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](uint32_t b) { return !batches[b].glow; });
    std::vector<uint32_t>& newIndex = newIndex_;
    newIndex.resize(batches.size());
    std::vector<DrawBatch>& sorted = sorted_;
    sorted.resize(batches.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        newIndex[order[i]] = i;
        sorted[i] = batches[order[i]];
        if (!sorted[i].glow)
            out.solidBatches = i + 1;
    }
    batches.swap(sorted);

    // Counting sort of the instances into their batches.
    counts_.assign(batches.size(), 0);
    for (Visible& v : visible_) {
        v.batch = newIndex[v.batch];
        ++counts_[v.batch];
    }
    uint32_t first = 0;
    for (uint32_t b = 0; b < batches.size(); ++b) {
        batches[b].first = first;
        batches[b].count = 0;
        first += counts_[b];
    }
    out.instances.resize(visible_.size());
    for (const Visible& v : visible_) {
        DrawBatch& b = batches[v.batch];
        out.instances[b.first + b.count++] = v.record;
    }

    // Ground shadows under the characters: zombies and defenders.
    for (const char* tag : {"Enemy", "Player"})
        for (const Object* o : scene.FindGameObjectsWithTag(tag)) {
            const Transform& t = o->transform();
            const Vec3 p = t.position();
            const Vec3 s = t.lossyScale();
            const float radius = 0.55f * std::max(std::abs(s.x), std::abs(s.z));
            if (frustum.Sees(p, radius))
                out.shadows.push_back({p, radius});
        }

    // Particles, fading out over their life.
    for (const ParticleSystem* ps : world.particleSystems())
        for (const Particle& p : ps->particles()) {
            if (!frustum.Sees(p.position, p.size))
                continue;
            const float life = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 0;
            Color c = p.color;
            c.a *= life;
            if (c.a <= 0)
                continue;
            (Bright(c) ? out.additive : out.blended).push_back({p.position, p.size, c});
        }

    // The sun (the first directional light) and the nearest point and spot lights, each
    // also drawn as a halo so a light that blinks is seen to.
    bool sun = false;
    for (const Light* l : world.lights()) {
        const Vec3 colour = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
        if (l->lightType == LightType::Directional) {
            if (!sun) {
                sun = true;
                out.sunDirection = glm::normalize(l->transform().forward());
                out.sunColor = colour;
            }
            continue;
        }
        if (l->intensity <= 0)
            continue;
        out.pointLights.push_back({l->transform().position(), l->range, colour});
    }
    auto nearer = [&](const PointLightRecord& a, const PointLightRecord& b) {
        return glm::distance2(a.position, view.position) <
               glm::distance2(b.position, view.position);
    };
    if (out.pointLights.size() > DrawLists::kMaxPointLights) {
        std::nth_element(out.pointLights.begin(),
                         out.pointLights.begin() + DrawLists::kMaxPointLights,
                         out.pointLights.end(), nearer);
        out.pointLights.resize(DrawLists::kMaxPointLights);
    }
    for (const PointLightRecord& l : out.pointLights) {
        const float strength = std::min(1.0f, std::max({l.color.x, l.color.y, l.color.z}) * 0.5f);
        const Vec3 c = l.color / std::max({l.color.x, l.color.y, l.color.z, 1e-3f});
        if (frustum.Sees(l.position, 2))
            out.additive.push_back(
                {l.position, 1.2f + 0.1f * l.range, {c.x, c.y, c.z, 0.55f * strength}});
    }
}

}  // namespace horde
