/*
 * Gives a scene its navmesh and moves its agents over it. Build takes the collected ground boxes,
 * gets Detour data from the cache, the baked set or a fresh build, and lays a new crowd over the
 * loaded mesh. Update then copies agents' transforms and fields into the crowd, steps it, and
 * writes positions and headings back. An agent's crowdId_ links it to the present crowd and is -1
 * while it is off the mesh; its written_ position tells the world's own moves from those made
 * elsewhere. The agent and area lists hold plain pointers, owned elsewhere.
 */
#include "NavMeshWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "NavMesh.h"
#include "NavMeshAgent.h"
#include "NavMeshArea.h"
#include "Turn.h"
#include "platform/core/Prefetch.h"
#include "platform/physics/Collider.h"

namespace horde {
namespace {

constexpr float kMaxStep = 0.05f;         // longer frames run in steps of at most this
constexpr float kMovedByOthers = 1e-4f;   // transform moves beyond this are someone else's
constexpr float kTurnBelowSpeed = 0.05f;  // slower than this an agent keeps its facing

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// The heading (radians about the vertical, 0 along +z) of q without its tilt.
float YawOf(Quat q) {
    Vec3 f = Flat(q * kForward);
    // Facing straight up or down: the top (or the back) tells where it was heading.
    if (glm::length2(f) < 1e-8f)
        f = Flat(q * kUp) * ((q * kForward).y > 0 ? -1.0f : 1.0f);
    // With x first, +z gives 0 and +x gives a quarter turn. In the fallback, an object pitched up
    // from +z has its top pointing to -z, so the factor -1 brings the heading back to 0.
    return std::atan2(f.x, f.z);
}

CrowdAgentParams ParamsOf(const NavMeshAgent& a) {
    CrowdAgentParams p;
    // With 0 as the first argument, std::max returns 0 for a field that is not a number as well as
    // for a negative one.
    p.radius = std::max(0.0f, a.radius);
    p.height = std::max(0.0f, a.height);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.stoppingDistance = std::max(0.0f, a.stoppingDistance);
    return p;
}

}  // namespace

NavMeshWorld::NavMeshWorld() : baked_(RunBakedNavMeshes()) {}

NavMeshWorld::~NavMeshWorld() {
    // Components can outlive the world, so their links to it are cleared here.
    for (NavMeshAgent* a : agents_) {
        a->world_ = nullptr;
        a->crowdId_ = -1;
        a->index_ = -1;
    }
    for (NavMeshArea* a : areas_) {
        a->world_ = nullptr;
        a->index_ = -1;
    }
}

void NavMeshWorld::SetCrowdSettings(const CrowdSettings& s) {
    crowdSettings_ = s;
    // Before the first successful build there is no crowd; the stored settings then reach it when
    // Build makes one.
    if (crowd_)
        crowd_->SetSettings(s);
}

// ---------------------------------------------------------------- the navmesh

std::vector<WalkableBox> NavMeshWorld::CollectWalkable() const {
    std::vector<WalkableBox> boxes;
    for (NavMeshArea* area : areas_)
        boxes.push_back({area->transform().localToWorldMatrix(), area->center, area->size});
    // Ground objects give their solid box colliders; one without any box collider is a unit
    // box scaled by its transform (a primitive cube of ground).
    std::vector<BoxCollider*> colliders;
    for (Object* land : scene_->FindGameObjectsWithTag("Land")) {
        colliders.clear();
        land->GetComponents(colliders);
        const Mat4 toWorld = land->transform().localToWorldMatrix();
        // The test is on all box colliders, before the filter below: an object whose only box is a
        // trigger or disabled adds no ground, not a unit box.
        if (colliders.empty())
            boxes.push_back({toWorld, Vec3(0), Vec3(1)});
        for (BoxCollider* c : colliders)
            if (c->enabled() && !c->isTrigger)
                boxes.push_back({toWorld, c->center, c->size});
    }
    return boxes;
}

bool NavMeshWorld::Rebuild() {
    return Build(CollectWalkable());
}

bool NavMeshWorld::Build(std::vector<WalkableBox> boxes) {
    ++builds_;
    const auto begin = std::chrono::steady_clock::now();
    // The crowd was made over *mesh_, so it goes before the mesh. Its ids mean nothing to the next
    // crowd, hence the reset of each agent's crowdId_ below.
    crowd_.reset();
    mesh_.reset();
    current_ = {};
    for (NavMeshAgent* a : agents_)
        a->crowdId_ = -1;
    // Ground met before in this scene, else baked into the content, else a build.
    const uint64_t key = GroundKey(boxes, buildSettings);
    // The pointer is into the cache and holds until the next Add, so the branch that uses it
    // copies the data and adds nothing.
    const std::vector<unsigned char>* kept = cache_.Find(boxes, buildSettings);
    if (kept) {
        mesh_ = LoadNavMesh(*kept, &buildError_);
        if (mesh_)
            current_ = {key, *kept};
        ++cachedBuilds_;
    } else if (const std::vector<unsigned char>* baked =
                   baked_ && !boxes.empty() ? baked_->Find(key) : nullptr) {
        mesh_ = LoadNavMesh(*baked, &buildError_);
        if (mesh_) {
            ++bakedBuilds_;
            current_ = {key, *baked};
            // Kept from now on, so the same ground is next served by the cache and counted there,
            // not as a baked build.
            cache_.Add(boxes, buildSettings, *baked);
        } else {
            Log::Writef(
                "navigation: the baked navmesh of this ground is refused ({}); it is "
                "built instead",
                buildError_);
        }
    }
    // Reached with baked data absent or refused. Data in the cache has loaded once before it was
    // added, so a cache hit never leads to a build here.
    if (!kept && !mesh_) {
        if (boxes.empty()) {
            buildError_ = "no walkable area (no NavMeshArea and no object tagged \"Land\")";
        } else {
            std::vector<unsigned char> data = BuildNavMeshData(boxes, buildSettings, &buildError_);
            if (!data.empty())
                mesh_ = LoadNavMesh(data, &buildError_);
            if (mesh_) {
                // The copy for current_ has to come before the data is moved into the cache.
                current_ = {key, data};
                cache_.Add(boxes, buildSettings, std::move(data));
            }
        }
    }
    // Covers lookup, build and loading, but not the making of the crowd or the placing of agents
    // below.
    buildMs_ =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (!mesh_) {
        // Remembered so that EnsureNavMesh can tell whether the ground has changed since.
        failedOn_ = std::move(boxes);
        failed_ = true;
        ReportFailure();
        return false;
    }
    failed_ = false;
    failedOn_.clear();
    buildError_.clear();
    failureLogged_ = false;
    crowd_ = std::make_unique<Crowd>(*mesh_, crowdSettings_);
    for (NavMeshAgent* a : agents_) {
        a->placeTried_ = false;
        // The agent's own record of its destination outlives the old crowd, so it is asked for
        // again. An agent that finds no place stays at -1, and SyncIn tries it again once it has
        // moved.
        if (Place(*a, a->transform().position()) && a->hasAsked_)
            crowd_->SetTarget(a->crowdId_, a->asked_);
    }
    return true;
}

// Staying silent leaves failureLogged_ false, so a scene that gains its first agent later still
// gets its line through EnsureNavMesh.
void NavMeshWorld::ReportFailure() {
    // Scenes without ground and without agents (menus) are normal; say it once otherwise.
    if (failureLogged_ || (failedOn_.empty() && agents_.empty()))
        return;
    Log::Writef("navigation: {}", buildError_);
    failureLogged_ = true;
}

namespace {
// Bit for bit, so that ground which is not a number still counts as the same ground.
bool SameGround(const std::vector<WalkableBox>& a, const std::vector<WalkableBox>& b) {
    // A box is 22 floats, 88 bytes; padding would hold arbitrary bytes and make equal boxes
    // differ. Order counts too: the same boxes listed differently are other ground.
    static_assert(sizeof(WalkableBox) == sizeof(float) * (16 + 3 + 3), "no padding to compare");
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(WalkableBox)) == 0);
}
}  // namespace

const NavMesh* NavMeshWorld::EnsureNavMesh() {
    if (mesh_)
        return mesh_.get();
    // A failed build is tried again only on other ground: the same would fail the same way,
    // and a ground too large to build may cost seconds each time.
    std::vector<WalkableBox> boxes = CollectWalkable();
    // Only the ground is compared. After a failure, a change of buildSettings alone takes a
    // Rebuild, which skips this test.
    if (!failed_ || !SameGround(boxes, failedOn_))
        Build(std::move(boxes));
    else
        ReportFailure();
    return mesh_.get();
}

void NavMeshWorld::OnSceneLoaded() {
    failureLogged_ = false;
    Rebuild();
}

bool NavMeshWorld::SamplePosition(Vec3 position, float maxDistance, Vec3* out) {
    const NavMesh* mesh = EnsureNavMesh();
    return mesh && mesh->SamplePosition(position, maxDistance, out);
}

// ---------------------------------------------------------------- agents

void NavMeshWorld::Register(NavMeshAgent& a) {
    a.world_ = this;
    a.index_ = static_cast<int>(agents_.size());
    agents_.push_back(&a);
    a.crowdId_ = -1;
    a.placeTried_ = false;
    a.hasAsked_ = false;
    a.hasWrittenRotation_ = false;
    // Without a crowd the agent waits at -1 until a build places it.
    if (crowd_)
        Place(a, a.transform().position());
}

void NavMeshWorld::Unregister(NavMeshAgent& a) {
    if (a.crowdId_ >= 0 && crowd_)
        crowd_->Remove(a.crowdId_);
    // The last agent fills the gap, so removal costs the same at any position: of five, removing
    // index 1 moves agent 4 there. The agent may itself be the last, so its index_ is set to -1
    // only after the swap.
    NavMeshAgent* last = agents_.back();
    agents_[a.index_] = last;
    last->index_ = a.index_;
    agents_.pop_back();
    a.crowdId_ = -1;
    a.index_ = -1;
    a.world_ = nullptr;
    a.hasAsked_ = false;
}

void NavMeshWorld::Register(NavMeshArea& a) {
    a.world_ = this;
    a.index_ = static_cast<int>(areas_.size());
    areas_.push_back(&a);
}

void NavMeshWorld::Unregister(NavMeshArea& a) {
    NavMeshArea* last = areas_.back();
    areas_[a.index_] = last;
    last->index_ = a.index_;
    // The navmesh keeps this area's ground until the next build.
    areas_.pop_back();
    a.world_ = nullptr;
    a.index_ = -1;
}

bool NavMeshWorld::Place(NavMeshAgent& a, Vec3 at) {
    // Recorded even when the crowd refuses the place, since SyncIn measures from here whether the
    // agent has moved enough for another try.
    a.written_ = at;
    a.crowdId_ = crowd_ ? crowd_->Add(at, ParamsOf(a)) : -1;
    a.placeTried_ = a.crowdId_ < 0;
    if (a.crowdId_ < 0)
        return false;
    crowd_->SetStopped(a.crowdId_, a.isStopped);
    if (a.updatePosition) {
        const Vec3 p = crowd_->position(a.crowdId_);
        a.transform().SetPosition(p);
        a.written_ = p;
    }
    return true;
}

bool NavMeshWorld::SetDestination(NavMeshAgent& a, Vec3 target) {
    if (!EnsureNavMesh())
        return false;
    if (a.crowdId_ < 0 && !Place(a, a.transform().position()))
        return false;
    if (!crowd_->SetTarget(a.crowdId_, target))
        return false;
    // Stored only once the crowd accepts the target, so a refused one does not replace the
    // destination that rebuilds and teleports restore.
    a.asked_ = target;
    a.hasAsked_ = true;
    return true;
}

bool NavMeshWorld::Warp(NavMeshAgent& a, Vec3 position) {
    if (!EnsureNavMesh())
        return false;
    if (a.crowdId_ < 0) {
        if (!Place(a, position))
            return false;
    } else if (!crowd_->Teleport(a.crowdId_, position)) {
        return false;
    }
    // A warp drops the destination, but only when it succeeds; the failing returns above leave it
    // alone.
    a.hasAsked_ = false;
    if (a.updatePosition) {
        const Vec3 p = crowd_->position(a.crowdId_);
        a.transform().SetPosition(p);
        a.written_ = p;
    }
    return true;
}

void NavMeshWorld::ResetPath(NavMeshAgent& a) {
    a.hasAsked_ = false;
    // An id of 0 or more implies a crowd: ids come from Place, and Build resets them together with
    // the crowd.
    if (a.crowdId_ >= 0)
        crowd_->ResetTarget(a.crowdId_);
}

void NavMeshWorld::SetStopped(NavMeshAgent& a, bool stopped) {
    // The field must change too, because SyncIn passes it to the crowd on each update and would
    // undo a change made in the crowd alone.
    a.isStopped = stopped;
    if (a.crowdId_ >= 0)
        crowd_->SetStopped(a.crowdId_, stopped);
}

void NavMeshWorld::SyncIn(NavMeshAgent& a) {
    if (a.crowdId_ < 0) {
        // Off the navmesh: try again only where the agent was not tried yet.
        const Vec3 p = a.transform().position();
        if (a.placeTried_ && glm::distance2(p, a.written_) <= kMovedByOthers * kMovedByOthers)
            return;
        if (!Place(a, p))
            return;
        if (a.hasAsked_)
            crowd_->SetTarget(a.crowdId_, a.asked_);
    } else if (a.updatePosition) {
        const Vec3 p = a.transform().position();
        if (glm::distance2(p, a.written_) > kMovedByOthers * kMovedByOthers) {
            // Set before the teleport, so a refused one is not repeated each frame. SyncOut then
            // moves the object to wherever the crowd has the agent.
            a.written_ = p;
            if (crowd_->Teleport(a.crowdId_, p) && a.hasAsked_)
                crowd_->SetTarget(a.crowdId_, a.asked_);
        }
    }
    crowd_->SetParams(a.crowdId_, ParamsOf(a));
    crowd_->SetStopped(a.crowdId_, a.isStopped);
}

void NavMeshWorld::SyncOut(NavMeshAgent& a, float dt) {
    if (a.crowdId_ < 0)
        return;
    Transform& t = a.transform();
    if (a.updatePosition) {
        const Vec3 p = crowd_->position(a.crowdId_);
        // An agent that stands still costs no transform write.
        if (p != a.written_) {
            t.SetPosition(p);
            a.written_ = p;
        }
    }
    if (a.updateRotation) {
        // Turned about the vertical only, so the object stands upright; the heading is kept
        // as an angle, read back from the transform only when someone else turned it.
        const Quat current = t.rotation();
        const bool ours = a.hasWrittenRotation_ && current == a.writtenRotation_;
        if (!ours)
            a.yaw_ = YawOf(current);
        float yaw = a.yaw_;
        const Vec3 v = crowd_->velocity(a.crowdId_);
        // Near zero speed has no useful direction: atan2(0, 0) is 0 and would turn a standing
        // agent towards +z.
        if (v.x * v.x + v.z * v.z > kTurnBelowSpeed * kTurnBelowSpeed) {
            const float delta = RemainderOfTurn(std::atan2(v.x, v.z) - yaw);
            // At 120 degrees a second and a 0.05 s frame this is 6 degrees. A negative speed
            // counts as 0, as std::clamp needs its lower bound not above the upper.
            const float most = glm::radians(std::max(0.0f, a.angularSpeed)) * dt;
            yaw = RemainderOfTurn(yaw + std::clamp(delta, -most, most));
        }
        // A rotation set by someone else is rewritten even at an equal yaw, which removes its
        // tilt.
        if (ours && yaw == a.yaw_)
            return;
        a.yaw_ = yaw;
        t.SetRotation(glm::angleAxis(yaw, kUp));
        // Read back, not kept as passed in, because the exact comparison above is with what
        // rotation() returns.
        a.writtenRotation_ = t.rotation();
        a.hasWrittenRotation_ = true;
    }
}

void NavMeshWorld::Update(float dt) {
    // Written as a negation so that a dt that is not a number is turned away too.
    if (!(dt > 0) || agents_.empty() || !EnsureNavMesh())
        return;
    // The agents and their transforms are scattered over the heap: ask for them ahead.
    auto prefetch = [this](size_t i) {
        // The agent is fetched eight ahead and its transform four ahead, when the agent needed to
        // reach it should have arrived.
        if (i + 8 < agents_.size())
            Prefetch(agents_[i + 8], 3);
        if (i + 4 < agents_.size())
            Prefetch(&agents_[i + 4]->transform());
    };
    for (size_t i = 0; i < agents_.size(); ++i) {
        prefetch(i);
        SyncIn(*agents_[i]);
    }
    // A frame of 0.12 s gives 3 steps of 0.04 s. The small subtraction keeps rounding from
    // splitting a 0.05 s frame in two, and the maximum keeps one step for tiny frames.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-4f)));
    for (int i = 0; i < steps; ++i)
        crowd_->Update(dt / steps);
    for (size_t i = 0; i < agents_.size(); ++i) {
        prefetch(i);
        SyncOut(*agents_[i], dt);
    }
}

}  // namespace horde
