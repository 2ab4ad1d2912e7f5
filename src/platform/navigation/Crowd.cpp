#include "Crowd.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "platform/core/WorkerPool.h"

namespace horde {
namespace {

// Distances in metres.
constexpr float kCornerReached = 0.01f;  // a corner this close is behind the agent
constexpr float kArriveSlack = 0.01f;    // with no stopping distance, "there" is this close
constexpr float kStopInside = 0.05f;     // braking aims this far inside the stopping distance
constexpr int kMaxVisited = 16;          // polygons one move may cross
// Running into a neighbour ahead by less than this share of one's speed is not being blocked.
constexpr float kSlightlyBlocked = 0.05f;
// Left with less than this share of its speed by those in its way, an agent is blocked.
constexpr float kBlocked = 0.25f;
constexpr float kPatience = 0.5f;  // seconds
// Touching, for resting against a neighbour: centres within this many times both radii.
constexpr float kRestContact = 1.1f;

float Flat2(Vec3 v) {
    return v.x * v.x + v.z * v.z;
}
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

Crowd::Crowd(const NavMesh& mesh, const CrowdSettings& settings)
    : mesh_(mesh), settings_(settings), planner_(mesh, settings.maxCorridor) {}

// ---------------------------------------------------------------- agents

int Crowd::Add(Vec3 p, const CrowdAgentParams& params) {
    Vec3 onMesh;
    const PolyRef ref = mesh_.FindNearest(p, settings_.placementExtents, &onMesh);
    if (!ref)
        return -1;
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(agents_.size());
        agents_.emplace_back();
        for (auto* v : {&pos_, &prev_, &vel_, &dvel_})
            v->emplace_back(0);
        radius_.push_back(0);
        height_.push_back(0);
        pinned_.push_back(0);
        target_.emplace_back(0);
        hasTarget_.push_back(0);
        arrived_.push_back(0);
    }
    Agent& a = agents_[id];
    a = Agent{};
    a.params = params;
    a.path = {ref};
    a.activeIndex = static_cast<int>(active_.size());
    active_.push_back(id);
    pos_[id] = prev_[id] = onMesh;
    vel_[id] = dvel_[id] = target_[id] = Vec3(0);
    hasTarget_[id] = arrived_[id] = 0;
    SetParams(id, params);
    pinned_[id] = 0;
    return id;
}

void Crowd::Remove(int id) {
    Agent& a = agents_[id];
    if (a.activeIndex < 0)
        return;
    const int last = active_.back();
    active_[a.activeIndex] = last;
    agents_[last].activeIndex = a.activeIndex;
    active_.pop_back();
    a.activeIndex = -1;
    a.path.clear();
    a.path.shrink_to_fit();
    // Neighbour lists only live within one update, so nobody refers to this id any more.
    free_.push_back(id);
}

void Crowd::SetParams(int id, const CrowdAgentParams& params) {
    agents_[id].params = params;
    radius_[id] = params.radius;
    height_[id] = params.height;
}

void Crowd::SetStopped(int id, bool stopped) {
    Agent& a = agents_[id];
    a.stopped = stopped;
    pinned_[id] = stopped;
    if (stopped)
        vel_[id] = dvel_[id] = Vec3(0);
}

PolyRef Crowd::NearestForTarget(Vec3 target, Vec3* onMesh) {
    if (!(lastAskedRef_ && target == lastAsked_)) {
        lastAsked_ = target;
        lastAskedRef_ = mesh_.FindNearest(target, settings_.destinationExtents, &lastOnMesh_);
    }
    *onMesh = lastOnMesh_;
    return lastAskedRef_;
}

bool Crowd::SetTarget(int id, Vec3 target) {
    Vec3 onMesh;
    const PolyRef ref = NearestForTarget(target, &onMesh);
    if (!ref)
        return false;
    Agent& a = agents_[id];
    arrived_[id] = false;
    a.cornersDirty = true;
    // A target that moved within the polygon the corridor already ends in keeps the corridor:
    // that is every refresh of a chase after a slowly moving target.
    if (hasTarget_[id] && a.targetRef == ref && a.complete && a.path.back() == ref) {
        target_[id] = a.goal = onMesh;
        return true;
    }
    hasTarget_[id] = true;
    a.targetRef = ref;
    a.goal = onMesh;
    Plan(id);
    return true;
}

void Crowd::Plan(int id) {
    Agent& a = agents_[id];
    const PolyPath& planned = planner_.Plan(a.path.front(), pos_[id], a.targetRef, a.goal);
    a.path = planned.polys;
    a.complete = planned.complete;
    a.truncated = !planned.complete && static_cast<int>(planned.polys.size()) >= planner_.maxPath();
    target_[id] = a.goal;
    a.cornersDirty = true;
    if (!a.complete) {
        // Out of reach (or of one corridor's length): head for the point of the corridor's
        // last polygon nearest the goal.
        Vec3 nearest = a.goal;
        mesh_.query().closestPointOnPoly(a.path.back(), &a.goal.x, &nearest.x, nullptr);
        target_[id] = nearest;
    }
}

void Crowd::ResetTarget(int id) {
    Agent& a = agents_[id];
    hasTarget_[id] = false;
    arrived_[id] = false;
    a.complete = false;
    a.truncated = false;
    a.targetRef = 0;
    a.path.resize(1);
    a.ncorners = 0;
    dvel_[id] = Vec3(0);
}

bool Crowd::Teleport(int id, Vec3 p) {
    Vec3 onMesh;
    const PolyRef ref = mesh_.FindNearest(p, settings_.placementExtents, &onMesh);
    if (!ref)
        return false;
    ResetTarget(id);
    agents_[id].path = {ref};
    pos_[id] = prev_[id] = onMesh;
    vel_[id] = Vec3(0);
    return true;
}

float Crowd::RemainingDistance(int id) const {
    const Agent& a = agents_[id];
    if (!hasTarget_[id])
        return 0;
    constexpr int kMaxVerts = 64;
    float verts[kMaxVerts * 3];
    unsigned char flags[kMaxVerts];
    const int n = mesh_.StraightPath(pos_[id], target_[id], a.path.data(),
                                     static_cast<int>(a.path.size()), verts, flags, kMaxVerts);
    if (n == 0)
        return glm::distance(pos_[id], target_[id]);
    float length = 0;
    Vec3 from = pos_[id];
    for (int i = 0; i < n; ++i) {
        const Vec3 v(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        length += glm::distance(from, v);
        from = v;
    }
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END))
        length += glm::distance(from, target_[id]);
    // Beyond a corridor too long to plan at once, the rest counts as the straight way on.
    if (a.truncated)
        length += glm::distance(target_[id], a.goal);
    return length;
}

// ---------------------------------------------------------------- steering

void Crowd::FindCorners(int id) {
    Agent& a = agents_[id];
    const Vec3 pos = pos_[id];
    float verts[(kMaxCorners + 1) * 3];
    unsigned char flags[kMaxCorners + 1];
    const int n =
        mesh_.StraightPath(pos, target_[id], a.path.data(), static_cast<int>(a.path.size()), verts,
                           flags, kMaxCorners + 1);
    a.ncorners = 0;
    a.lastCornerIsEnd = false;
    for (int i = 0; i < n && a.ncorners < kMaxCorners; ++i) {
        const Vec3 v(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        // The start point, and any corner the agent stands on, is already behind it.
        const bool isEnd = flags[i] & DT_STRAIGHTPATH_END;
        if (!isEnd && a.ncorners == 0 && Flat2(v - pos) < kCornerReached * kCornerReached)
            continue;
        a.corners[a.ncorners++] = v;
        a.lastCornerIsEnd = isEnd;
    }
    a.tailLength = 0;
    for (int i = 1; i < a.ncorners; ++i)
        a.tailLength += glm::length(Flat(a.corners[i] - a.corners[i - 1]));
    a.cornersFrom = pos;
    a.cornersDirty = false;
}

bool Crowd::RestsAgainstArrived(int id, bool blocked) const {
    // The crowd at a goal grows from the agent on it: an agent rests when it touches that one,
    // or touches others resting nearer the goal that it cannot get past: two that close the
    // way to the goal between them, or any when it has been held up a while. One that can
    // still walk around a single agent's back does, so the crowd fills in around the goal
    // instead of queueing along the way in.
    const Agent& a = agents_[id];
    const float ra = a.params.radius;
    const Vec3 p = pos_[id];
    const Vec3 toGoal = Flat(target_[id] - p);
    const float goal2 = Flat2(toGoal);
    bool left = false, right = false;
    for (int n = 0; n < a.nneis; ++n) {
        const int j = a.neis[n];
        if (!hasTarget_[j])
            continue;
        const float bToGoal = Flat2(target_[j] - pos_[j]);
        const bool onGoal = bToGoal <= radius_[j] * radius_[j];
        if ((!arrived_[j] && !onGoal) || bToGoal >= goal2)
            continue;
        const Vec3 toJ = Flat(pos_[j] - p);
        const float touch = (ra + radius_[j]) * kRestContact;
        if (Flat2(toJ) > touch * touch || glm::dot(toJ, toGoal) <= 0)
            continue;
        const float same = ra + radius_[j];
        if (Flat2(target_[j] - target_[id]) > same * same)
            continue;
        if (onGoal || blocked)
            return true;
        const float side = toGoal.x * toJ.z - toGoal.z * toJ.x;
        (side > 0 ? left : right) = true;
        if (left && right)
            return true;
    }
    return false;
}

Crowd::SteerLeft Crowd::SteerStart(int id, float dt) {
    Agent& a = agents_[id];
    const Vec3 pos = pos_[id];
    const float r = a.params.radius;
    const float refresh = std::max(r, 0.1f);
    // Corners change only when the corridor does or the agent has moved on: refresh them then,
    // and when the next corner is about to be passed.
    if (a.cornersDirty || Flat2(pos - a.cornersFrom) > refresh * refresh ||
        (a.ncorners > 0 && !(a.lastCornerIsEnd && a.ncorners == 1) &&
         Flat2(a.corners[0] - pos) < r * r))
        FindCorners(id);
    if (a.ncorners == 0) {
        arrivedNext_[id] = true;
        dvel_[id] = Vec3(0);
        return SteerLeft::kNothing;
    }
    if (a.truncated && a.lastCornerIsEnd) {
        // Nearing the end of a corridor that was too long to plan in one go: plan the rest
        // from here, before braking for an end that is not the goal.
        const float ahead = std::max(4 * r, 0.5f * a.params.maxSpeed);
        if (std::sqrt(Flat2(a.corners[0] - pos)) + a.tailLength < ahead)
            return SteerLeft::kPlan;
    }
    return SteerOn(id, dt);
}

void Crowd::SteerAfterPlan(int id, float dt) {
    Plan(id);
    FindCorners(id);
    if (agents_[id].ncorners == 0) {
        dvel_[id] = Vec3(0);
        return;
    }
    if (SteerOn(id, dt) == SteerLeft::kRestCheck)
        RestCheck(id);
}

Crowd::SteerLeft Crowd::SteerOn(int id, float dt) {
    Agent& a = agents_[id];
    const Vec3 pos = pos_[id];
    const float r = a.params.radius;
    const Vec3 toFirst = Flat(a.corners[0] - pos);
    const float firstDist = std::sqrt(Flat2(toFirst));
    const float remaining = a.lastCornerIsEnd && !a.truncated ? firstDist + a.tailLength : kUnknown;
    const float stop = std::max(a.params.stoppingDistance, kArriveSlack);
    // Arrival rests the agent. Being shoved about at the goal does not wake it, only being
    // pushed out by more than its radius.
    const bool arrived =
        remaining <= stop || (arrived_[id] && remaining <= stop + std::max(r, 0.1f));
    arrivedNext_[id] = arrived;
    if (arrived || firstDist < 1e-5f) {
        dvel_[id] = Vec3(0);
        return SteerLeft::kNothing;
    }

    Vec3 dir = toFirst / firstDist;
    if (settings_.anticipateTurns && a.ncorners > 1) {
        // Nearing a turn, lean away from the way on after the corner (by up to half a step for
        // each step ahead): the agent swings wide and takes the turn in an arc.
        const float range = std::max(4 * r, 0.5f * a.params.maxSpeed);
        const float lean = 0.5f * std::clamp(1 - firstDist / range, 0.0f, 1.0f);
        Vec3 after = Flat(a.corners[1] - a.corners[0]);
        if (lean > 0 && Flat2(after) > 1e-6f) {
            const Vec3 d = dir - after / std::sqrt(Flat2(after)) * lean;
            if (Flat2(d) > 1e-8f)
                dir = d / std::sqrt(Flat2(d));
        }
    }

    float speed = a.params.maxSpeed;
    if (remaining != kUnknown) {
        // Brake to come to rest just inside the stopping distance: the fastest speed from
        // which braking at the agent's acceleration, one update at a time, still stops in
        // time (and never more than one update's worth of the way left).
        const float left =
            std::max(0.0f, remaining - std::max(0.0f, a.params.stoppingDistance - kStopInside));
        const float step = a.params.maxAcceleration * dt;
        const float braking =
            std::sqrt(step * step / 4 + 2 * a.params.maxAcceleration * left) - step / 2;
        speed = std::min({speed, braking, left / dt});
    }
    const Vec3 wanted = dir * speed;
    // Where each neighbour is, worked out once for all that follows.
    Near near[kMaxNeighbours];
    for (int n = 0; n < a.nneis; ++n) {
        const int j = a.neis[n];
        const Vec3 toJ = Flat(pos_[j] - pos);
        const float d2 = Flat2(toJ);
        near[n] = {j, toJ, d2, std::sqrt(d2)};
    }
    Vec3 v = AroundBlockers(id, wanted + Separation(id, near), near);
    // Being held up counts once it has lasted a moment, so the crowd can still make way
    // around it.
    a.blockedFor = Flat2(v) < kBlocked * kBlocked * Flat2(wanted) ? a.blockedFor + dt : 0;
    const float s2 = Flat2(v), max = a.params.maxSpeed;
    if (s2 > max * max)
        v *= max / std::sqrt(s2);
    dvel_[id] = v;
    // Whether it rests against others at its goal waits for what they decide before it.
    return a.nneis > 0 ? SteerLeft::kRestCheck : SteerLeft::kNothing;
}

void Crowd::RestCheck(int id) {
    // An agent that reaches the crowd resting at its goal rests with it.
    if (RestsAgainstArrived(id, agents_[id].blockedFor >= kPatience)) {
        arrivedNext_[id] = true;
        dvel_[id] = Vec3(0);
    }
}

void Crowd::FindNeighbours(int id, float maxRadius) {
    Agent& a = agents_[id];
    const Vec3 p = pos_[id];
    const float range = settings_.separationRange;
    const float ra = a.params.radius, ha = a.params.height;
    const float reach = (ra + maxRadius) * range;
    // Beyond the widest pair's range is beyond every pair's (rounding keeps the order).
    const float reach2 = reach * reach;
    const int k = std::clamp(settings_.maxNeighbours, 0, kMaxNeighbours);
    // The k nearest, sorted by distance (the first found first among equals).
    float dist[kMaxNeighbours];
    int neis[kMaxNeighbours];
    int count = 0;
    if (k > 0)
        grid_.ForEachNear(p, reach, [&](int j, float x, float y, float z, float rj, float hj) {
            const float dx = x - p.x, dz = z - p.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 > reach2 || j == id)
                return;
            const float pair = (ra + rj) * range;
            if (d2 > pair * pair)
                return;
            if (std::abs(y - p.y) > std::max(ha, hj))
                return;  // another floor
            int at = count < k ? count++ : k;
            if (at == k) {
                if (d2 >= dist[k - 1])
                    return;
                at = k - 1;
            }
            while (at > 0 && dist[at - 1] > d2) {
                dist[at] = dist[at - 1];
                neis[at] = neis[at - 1];
                --at;
            }
            dist[at] = d2;
            neis[at] = j;
        });
    a.nneis = count;
    std::copy(neis, neis + count, a.neis);
}

Vec3 Crowd::Separation(int id, const Near* near) const {
    const Agent& a = agents_[id];
    const float weight = settings_.separationWeight;
    if (weight <= 0 || a.nneis == 0)
        return Vec3(0);
    Vec3 push(0);
    int count = 0;
    for (int n = 0; n < a.nneis; ++n) {
        const Near& b = near[n];
        const Vec3 diff(-b.toJ.x, 0, -b.toJ.z);
        const float d2 = b.d2;
        const float range = (a.params.radius + radius_[b.j]) * settings_.separationRange;
        if (d2 < 1e-8f || d2 > range * range)
            continue;
        // Strong when touching, fading out at the edge of the range.
        push += diff * (weight * (1 - d2 / (range * range)) / b.d);
        ++count;
    }
    return count ? push / static_cast<float>(count) : Vec3(0);
}

Vec3 Crowd::AroundBlockers(int id, Vec3 v, const Near* near) const {
    const Agent& a = agents_[id];
    if (Flat2(v) < 1e-8f || a.nneis == 0)
        return v;
    struct Blocker {
        Vec3 normal;     // towards the neighbour
        float d, touch;  // distance between centres, and when they touch
        float away;      // how fast the neighbour moves away along the normal
    };
    Blocker blockers[kMaxNeighbours];
    int count = 0;
    for (int n = 0; n < a.nneis; ++n) {
        const Near& b = near[n];
        if (b.d2 < 1e-10f)
            continue;
        const Vec3 normal = b.toJ / b.d;
        blockers[count++] = {normal, b.d, a.params.radius + radius_[b.j],
                             std::max(0.0f, glm::dot(vel_[b.j], normal))};
    }

    // The part of the wanted velocity that runs into a neighbour ahead faster than it gets out
    // of the way is turned sideways, more the closer it is: agents flow around those standing
    // or resting in their way instead of pressing into them. (A horde running together has
    // next to nothing to turn.)
    const float speed = std::sqrt(Flat2(v));
    Vec3 turn(0);
    for (int n = 0; n < count; ++n) {
        const Blocker& b = blockers[n];
        const float ahead = glm::dot(v, b.normal);
        const float into = ahead - b.away;
        if (ahead <= 0 || into <= kSlightlyBlocked * speed)
            continue;
        Vec3 side = v - b.normal * ahead;
        if (Flat2(side) < 1e-6f * speed * speed)
            side = Vec3(-b.normal.z, 0, b.normal.x);  // head on: always the same way round
        side /= std::sqrt(Flat2(side));
        const float reach = b.touch * settings_.separationRange;
        const float closeness =
            std::clamp((reach - b.d) / std::max(reach - b.touch, 1e-4f), 0.0f, 1.0f);
        turn += (side - b.normal) * (into * closeness);
    }
    v += turn;

    // Then, against those it already touches, what still runs into them is dropped: in a jam
    // an agent waits instead of pressing on (two rounds, for being boxed in on several sides).
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < count; ++n) {
            const Blocker& b = blockers[n];
            if (b.d > b.touch * kRestContact)
                continue;
            const float into = glm::dot(v, b.normal) - b.away;
            if (into > 0)
                v -= b.normal * into;
        }
    return v;
}

void Crowd::ResolveCollisions() {
    // Overlapping pairs are pushed apart in place, one pair after another (each push sees the
    // ones before it), so a few rounds hold even a crowd pressing on from behind. A stopped
    // agent does not give way: the other takes the whole overlap.
    //
    // Most pairs are apart, and stay apart until one of the two is pushed: each agent counts
    // its pushes, and a pair found apart is not looked at again while neither count moved
    // (the counts only grow, so their sum stands still exactly when both do).
    const size_t slots = agents_.size() * kMaxNeighbours;
    if (pushes_.size() < agents_.size())
        pushes_.resize(agents_.size());
    if (apartAt_.size() < slots)
        apartAt_.resize(slots);
    for (int id : active_) {
        pushes_[id] = 0;
        std::fill_n(apartAt_.begin() + static_cast<ptrdiff_t>(id) * kMaxNeighbours,
                    agents_[id].nneis, kNotApart);
    }
    // A round without a push leaves everything as it was: the rounds after it would be the same.
    bool pushed = true;
    for (int round = 0; round < settings_.collisionIterations && pushed; ++round) {
        pushed = false;
        for (int id : active_) {
            const Agent& a = agents_[id];
            if (a.stopped)
                continue;
            uint32_t* apart = &apartAt_[static_cast<size_t>(id) * kMaxNeighbours];
            const int nneis = a.nneis;
            const int* neis = a.neis;
            for (int n = 0; n < nneis; ++n) {
                const int j = neis[n];
                const uint32_t seen = pushes_[id] + pushes_[j];
                if (apart[n] == seen)
                    continue;
                Vec3 diff = Flat(pos_[id] - pos_[j]);
                const float d2 = Flat2(diff);
                const float touch = a.params.radius + radius_[j];
                if (d2 >= touch * touch) {
                    apart[n] = seen;
                    continue;
                }
                float overlap;
                if (d2 < 1e-8f) {
                    // On top of each other: part sideways to the walking direction, the two in
                    // opposite senses.
                    Vec3 side(-dvel_[id].z, 0, dvel_[id].x);
                    if (Flat2(side) < 1e-8f)
                        side = Vec3(1, 0, 0);
                    diff = glm::normalize(side) * (id < j ? 1.0f : -1.0f);
                    overlap = touch;
                } else {
                    const float d = std::sqrt(d2);
                    diff /= d;
                    overlap = touch - d;
                }
                ++pushes_[id];
                pushed = true;
                if (pinned_[j]) {
                    pos_[id] += diff * overlap;
                } else {
                    pos_[id] += diff * (0.5f * overlap);
                    pos_[j] -= diff * (0.5f * overlap);
                    ++pushes_[j];
                }
                apart[n] = kNotApart;
            }
        }
    }
}

bool Crowd::MoveWithinPolygon(int id) {
    const Vec3 from = prev_[id];
    const Vec3 to = pos_[id];
    if (Flat2(to - from) < 1e-12f) {
        pos_[id] = from;
        return true;
    }
    // Most moves stay inside the agent's polygon, where the height look-up is all it takes
    // (it fails outside the polygon).
    float h;
    if (mesh_.PolyHeight(agents_[id].path[0], to, &h)) {
        pos_[id] = Vec3(to.x, h, to.z);
        return true;
    }
    return false;
}

void Crowd::MoveAcross(int id) {
    Agent& a = agents_[id];
    const Vec3 from = prev_[id];
    Vec3 to = pos_[id];
    PolyRef visited[kMaxVisited];
    int nvisited = 0;
    Vec3 result = from;
    const dtStatus status = mesh_.query().moveAlongSurface(
        a.path[0], &from.x, &to.x, &mesh_.filter(), &result.x, visited, &nvisited, kMaxVisited);
    if (dtStatusFailed(status) || nvisited == 0) {
        pos_[id] = from;
        return;
    }
    const int n = static_cast<int>(a.path.size());
    a.path.resize(n + nvisited);
    a.path.resize(dtMergeCorridorStartMoved(a.path.data(), n, n + nvisited, visited, nvisited));
    a.cornersDirty = true;
    result.y = mesh_.Height(a.path[0], result);
    pos_[id] = result;
}

// ---------------------------------------------------------------- update

void Crowd::Update(float dt) {
    if (!(dt > 0) || active_.empty())
        return;
    const int count = static_cast<int>(active_.size());
    if (left_.size() < agents_.size()) {
        left_.resize(agents_.size());
        arrivedNext_.resize(agents_.size());
    }
    // The sweeps below that go wide touch only each agent's own state and read what none of
    // them writes; what depends on the order of the agents (planning, which shares the
    // navmesh query, resting against those decided before, the collision rounds, moves that
    // leave the polygon) runs on this thread in that order. So the crowd moves the same on
    // any number of threads.
    WorkerPool& pool = WorkerPool::Shared();
    const int threads = settings_.threads;
    const int minItems = std::max(1, settings_.minAgentsToThread);
    auto wide = [&](auto&& perAgent) {
        pool.For(count, minItems, threads, [&](int begin, int end) {
            for (int i = begin; i < end; ++i)
                perAgent(active_[i]);
        });
    };

    float maxRadius = 0;
    for (int id : active_)
        maxRadius = std::max(maxRadius, agents_[id].params.radius);
    grid_.Build(active_, pos_, radius_, height_, 2 * maxRadius * settings_.separationRange,
                mesh_.boundsMin(), mesh_.boundsMax());

    // Neighbours and desired velocities, as far as each agent can go alone.
    wide([&](int id) {
        Agent& a = agents_[id];
        arrivedNext_[id] = arrived_[id];
        left_[id] = static_cast<uint8_t>(SteerLeft::kNothing);
        if (a.stopped) {
            a.nneis = 0;
            dvel_[id] = Vec3(0);
            return;
        }
        FindNeighbours(id, maxRadius);
        if (hasTarget_[id])
            left_[id] = static_cast<uint8_t>(SteerStart(id, dt));
        else
            dvel_[id] = Vec3(0);
    });
    // The rest in order: each agent sees those before it as decided and those after it as
    // they were.
    for (int id : active_) {
        switch (static_cast<SteerLeft>(left_[id])) {
            case SteerLeft::kNothing:
                break;
            case SteerLeft::kPlan:
                SteerAfterPlan(id, dt);
                break;
            case SteerLeft::kRestCheck:
                RestCheck(id);
                break;
        }
        arrived_[id] = arrivedNext_[id];
    }

    for (int id : active_) {
        prev_[id] = pos_[id];
        if (agents_[id].stopped) {
            vel_[id] = Vec3(0);
            continue;
        }
        const float maxDelta = agents_[id].params.maxAcceleration * dt;
        Vec3 dv = dvel_[id] - vel_[id];
        const float l2 = glm::length2(dv);
        if (l2 > maxDelta * maxDelta)
            dv *= maxDelta / std::sqrt(l2);
        Vec3 v = vel_[id] + dv;
        if (glm::length2(v) < 1e-8f)
            v = Vec3(0);
        vel_[id] = v;
        pos_[id] += v * dt;
    }

    ResolveCollisions();

    for (int id : active_)
        if (!agents_[id].stopped && !MoveWithinPolygon(id))
            MoveAcross(id);
}

}  // namespace horde
