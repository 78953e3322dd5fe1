/*
 * Walks a game object over a Detour navigation mesh towards a destination. SetDestination only
 * checks and stores the target; the next Update with time to spend plans the corridor and steers
 * along it. Each Update first makes sure the agent stands on the current mesh, then looks for a
 * transform moved from outside, then plans if a path is pending, and finally moves. The Walk holds
 * the state shared by these steps, and its corridor position, not the transform, is what steering
 * starts from. Transform heights include baseOffset_, while mesh positions do not.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include <DetourPathCorridor.h>
#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/navigation.h"

namespace sh {

namespace {

// Sizes both the corridor's buffer and the array Plan fills and copies into it, so the two must
// change together.
constexpr int kMaxPath = 256;
// Limits how many corners one measurement looks at; UpdateRemaining estimates whatever lies beyond
// them.
constexpr int kMaxCorners = 32;
// Within this of where it should stop, the agent has arrived.
constexpr float kArrival = 0.02f;
// Braking never slows it below this before it arrives, so it does not creep forever.
constexpr float kCreepSpeed = 0.25f;
// A transform further than this from where the agent put it was moved by code.
constexpr float kMovedByCode = 1e-3f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }
// Steering works in the ground plane, and the height comes from the mesh when the corridor moves.
glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.f;
  return v;
}

}  // namespace

// The agent's side of the mesh: where it stands, the corridor of polygons its path runs through.
struct NavAgent::Walk {
  Walk() { corridor.init(kMaxPath); }
  // Shared ownership keeps the mesh alive while the corridor holds polygon references into it.
  std::shared_ptr<detail::NavMesh> mesh;
  // Navigation's generation when the mesh was taken; a difference means those references are
  // stale.
  std::uint64_t generation = 0;
  dtPathCorridor corridor;
  // True once the corridor starts at a valid point of this mesh, which Plan and Steer rely on.
  bool placed = false;
  glm::vec3 written{0.f};  // the transform position it last set
  // A destination is waiting for Plan. An older path may still be in hasPath until then.
  bool pending = false;
  bool hasPath = false;
  // The path ends short of the destination, at the last polygon the search reached.
  bool partial = false;
  // Stays set until a new destination, plan, warp or reset, so the agent does not start creeping
  // again.
  bool arrived = false;
  float remaining = 0.f;
  glm::vec3 nextCorner{0.f};
  bool warnedOff = false;
};

SH_DESCRIBE(NavAgent) {
  d.Field("speed", &NavAgent::speed_)
      .Field("angularSpeed", &NavAgent::angularSpeed_)
      .Field("acceleration", &NavAgent::acceleration_)
      .Field("stoppingDistance", &NavAgent::stoppingDistance_)
      .Field("autoBraking", &NavAgent::autoBraking_)
      .Field("updateRotation", &NavAgent::updateRotation_)
      .Field("baseOffset", &NavAgent::baseOffset_);
}

NavAgent::NavAgent() = default;
// Defined here because Walk is a complete type only in this file.
NavAgent::~NavAgent() = default;

// Creates the Walk on first use, even from const methods. Queries that should not create one test
// walk_ themselves.
NavAgent::Walk& NavAgent::State() const {
  if (!walk_) walk_ = std::make_unique<Walk>();
  return *walk_;
}

bool NavAgent::AcceptSetting(const char* what, float value) const {
  if (std::isfinite(value) && value >= 0.f) return true;
  GetRuntime().Log().Warning("NavAgent '{0}': {1} {2} must be a finite number from 0 up; it stays as it was.", Name(),
                             what, value);
  return false;
}

void NavAgent::SetSpeed(float speed) {
  if (AcceptSetting("speed", speed)) speed_ = speed;
}
void NavAgent::SetAcceleration(float acceleration) {
  if (AcceptSetting("acceleration", acceleration)) acceleration_ = acceleration;
}
void NavAgent::SetAngularSpeed(float degreesPerSecond) {
  if (AcceptSetting("angular speed", degreesPerSecond)) angularSpeed_ = degreesPerSecond;
}
void NavAgent::SetStoppingDistance(float distance) {
  if (AcceptSetting("stopping distance", distance)) stoppingDistance_ = distance;
}

// Acts as a push: Steer then changes this velocity towards the desired one at acceleration_, so
// without a path the agent coasts to a stop. An arrived agent that is not stopped drops it at
// once.
void NavAgent::SetVelocity(const glm::vec3& velocity) {
  if (!Finite(velocity)) {
    GetRuntime().Log().Warning("NavAgent '{0}': velocity {1} is not finite; it stays as it was.", Name(), velocity);
    return;
  }
  velocity_ = Flat(velocity);
}

// Returns whether there is a mesh, refreshing the Walk when the generation changed. While no mesh
// is held it asks again on each call, so one that appears later is picked up.
bool NavAgent::UseCurrentMesh() {
  Navigation& navigation = Navigation::Of(GetRuntime());
  Walk& w = State();
  if (w.mesh && w.generation == navigation.Generation()) return true;
  // A new mesh (or none): the old polygons mean nothing; a path is planned again on the new one.
  const bool hadPath = w.hasPath || w.pending;
  w.mesh = navigation.Mesh();
  w.generation = navigation.Generation();
  w.placed = false;
  w.hasPath = false;
  // With no mesh there is nothing to plan on, so the path is dropped rather than left pending.
  w.pending = hadPath && w.mesh;
  return w.mesh != nullptr;
}

void NavAgent::PutTransform(const glm::vec3& onMesh) {
  GetTransform().SetPosition(onMesh + glm::vec3(0.f, baseOffset_, 0.f));
  // Read back instead of reusing the computed value, so rounding inside the transform does not
  // look like a move by code in Update.
  State().written = GetTransform().Position();
}

// Takes a mesh-level position, without baseOffset_, and snaps to the nearest mesh point. Failure
// changes nothing. Success cuts the corridor to a single polygon, so a caller with a path must
// have it planned again.
bool NavAgent::Place(const glm::vec3& position, bool logIfOff) {
  Walk& w = State();
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.f);
  if (!w.mesh || !Finite(position) || !w.mesh->Nearest(position, w.mesh->SearchExtents(), ref, nearest)) {
    if (logIfOff) GetRuntime().Log().Warning("NavAgent '{0}': {1} is not on the navigation mesh.", Name(), position);
    return false;
  }
  w.corridor.reset(ref, &nearest.x);
  w.placed = true;
  PutTransform(nearest);
  return true;
}

bool NavAgent::EnsurePlaced() {
  if (!UseCurrentMesh()) return false;
  Walk& w = State();
  if (w.placed) return true;
  // The offset is removed for the search and added back by PutTransform: at height 1.5 with an
  // offset of 0.5, the mesh is searched around 1.0.
  const bool placed = Place(GetTransform().Position() - glm::vec3(0.f, baseOffset_, 0.f), !w.warnedOff);
  w.warnedOff = !placed;  // said once, until it is on again
  return placed;
}

// True means the target is near the mesh, not that it can be reached; that is known only after
// Plan. A refused target leaves the current path in place.
bool NavAgent::SetDestination(const glm::vec3& target) {
  if (!Finite(target)) {
    GetRuntime().Log().Warning("NavAgent '{0}': destination {1} is not finite; it keeps its path.", Name(), target);
    return false;
  }
  if (!EnsurePlaced()) {
    GetRuntime().Log().Warning("NavAgent '{0}': it is not on a navigation mesh; SetDestination({1}) does nothing.",
                               Name(), target);
    return false;
  }
  Walk& w = State();
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.f);
  if (!w.mesh->Nearest(target, w.mesh->SearchExtents(), ref, nearest)) {
    GetRuntime().Log().Warning("NavAgent '{0}': destination {1} is not on the navigation mesh.", Name(), target);
    return false;
  }
  // The target is stored as given, not snapped, so Plan can find its nearest point again even on a
  // newer mesh.
  destination_ = target;
  w.pending = true;
  w.arrived = false;
  return true;
}

// Does its checks before changing the path or position, so a refused warp leaves both alone on an
// unchanged mesh. Unlike moving the transform from code, a warp drops the path and the velocity.
bool NavAgent::Warp(const glm::vec3& position) {
  if (!Finite(position)) {
    GetRuntime().Log().Warning("NavAgent '{0}': Warp to {1} is not finite; it stays where it was.", Name(), position);
    return false;
  }
  // The agent need not be on the mesh yet, so this asks only for a mesh and not for EnsurePlaced.
  if (!UseCurrentMesh()) {
    GetRuntime().Log().Warning("NavAgent '{0}': there is no navigation mesh to warp onto.", Name());
    return false;
  }
  Walk& w = State();
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.f);
  if (!w.mesh->Nearest(position, w.mesh->SearchExtents(), ref, nearest)) {
    GetRuntime().Log().Warning("NavAgent '{0}': Warp to {1} is off the navigation mesh; it stays where it was.", Name(),
                               position);
    return false;
  }
  w.corridor.reset(ref, &nearest.x);
  w.placed = true;
  w.warnedOff = false;
  w.pending = w.hasPath = w.partial = w.arrived = false;
  w.remaining = 0.f;
  velocity_ = glm::vec3(0.f);
  PutTransform(nearest);
  return true;
}

void NavAgent::ResetPath() {
  if (!walk_) return;
  Walk& w = *walk_;
  w.pending = w.hasPath = w.partial = w.arrived = false;
  w.remaining = 0.f;
  // Shrinks the corridor to the polygon underfoot, keeping the position. Velocity is left alone,
  // so the agent brakes to a stop.
  if (w.placed) w.corridor.reset(w.corridor.getFirstPoly(), w.corridor.getPos());
}

float NavAgent::RemainingDistance() const {
  if (!walk_) return 0.f;
  // Infinite while planning is due, so a distance check right after SetDestination does not take
  // the agent for arrived.
  if (walk_->pending) return kInfinity;
  return walk_->hasPath ? walk_->remaining : 0.f;
}

bool NavAgent::PathPending() const { return walk_ && walk_->pending; }
bool NavAgent::HasPath() const { return walk_ && walk_->hasPath; }
bool NavAgent::PathPartial() const { return walk_ && walk_->hasPath && walk_->partial; }

bool NavAgent::IsOnNavMesh() const {
  // Compares generations without refreshing, so after a mesh change this is false until the agent
  // is placed again.
  return walk_ && walk_->placed && walk_->mesh && walk_->generation == Navigation::Of(GetRuntime()).Generation();
}

// Needs a placed agent. Each early return leaves it with no path, and Steer then slows it down.
void NavAgent::Plan() {
  Walk& w = State();
  // Cleared first, so a failed search is not repeated every frame.
  w.pending = false;
  w.hasPath = false;
  dtNavMeshQuery& query = w.mesh->Query();
  dtPolyRef endRef = 0;
  glm::vec3 end(0.f);
  if (!w.mesh->Nearest(destination_, w.mesh->SearchExtents(), endRef, end)) return;
  dtPolyRef path[kMaxPath];
  int count = 0;
  if (dtStatusFailed(query.findPath(w.corridor.getFirstPoly(), endRef, w.corridor.getPos(), &end.x, &w.mesh->Filter(),
                                    path, &count, kMaxPath)) ||
      count == 0)
    return;
  // When the goal cannot be reached, findPath still succeeds with a route to the polygon it found
  // closest. The end point is then pulled onto that last polygon, since the corridor's target has
  // to lie in it.
  w.partial = path[count - 1] != endRef;
  if (w.partial) query.closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
  w.corridor.setCorridor(&end.x, path, count);
  w.hasPath = true;
  w.arrived = false;
  UpdateRemaining();
}

// Adds up the legs from the agent through the corners: from (0,0,0) by (3,0,0) to an end at
// (3,0,4) is 3 + 4 = 7.
void NavAgent::UpdateRemaining() {
  Walk& w = State();
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  const int count =
      w.corridor.findCorners(corners, flags, polys, kMaxCorners, &w.mesh->Query(), &w.mesh->Filter());
  glm::vec3 from = Vec(w.corridor.getPos());
  float total = 0.f;
  for (int i = 0; i < count; ++i) {
    total += glm::length(Vec(&corners[3 * i]) - from);
    from = Vec(&corners[3 * i]);
  }
  // Beyond the corners in view the path goes on; its straight remainder is a lower bound.
  if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) total += glm::length(Vec(w.corridor.getTarget()) - from);
  w.remaining = total;
  // With no corner left to report, the agent heads straight for the target.
  w.nextCorner = count > 0 ? Vec(corners) : Vec(w.corridor.getTarget());
}

// Picks a desired velocity, accelerates towards it, moves along the mesh and then measures again.
// Needs dt above zero and a placed agent.
void NavAgent::Steer(float dt) {
  Walk& w = State();
  const glm::vec3 from = Vec(w.corridor.getPos());
  glm::vec3 desired(0.f);
  if (w.hasPath) {
    UpdateRemaining();
    if (w.remaining <= stoppingDistance_ + kArrival) w.arrived = true;
    const glm::vec3 toward = Flat(w.nextCorner - from);
    const float length = glm::length(toward);
    if (!isStopped_ && !w.arrived && length > 1e-5f) {
      float speed = speed_;
      if (autoBraking_) {
        // The speed from which acceleration_ can still stop it in the distance left, v =
        // sqrt(2ad): with acceleration 8 and 1 unit to go it is 4.
        const float braking = std::sqrt(2.f * acceleration_ * std::max(w.remaining - stoppingDistance_, 0.f));
        // The floor is capped by speed_, so an agent set slower than the creep speed is not sped
        // up.
        speed = std::min(speed, std::max(braking, std::min(speed_, kCreepSpeed)));
      }
      desired = toward / length * speed;
    }
  }
  // Arrival stops it dead, while a stopped agent or one without a path slows at acceleration_.
  velocity_ = w.arrived && !isStopped_ ? glm::vec3(0.f) : math::MoveTowards(velocity_, desired, acceleration_ * dt);
  glm::vec3 step = velocity_ * dt;
  const float length = glm::length(step);
  if (length < 1e-6f) return;
  // With 0.05 left and a step of 0.08, the step shrinks to 0.05.
  if (w.hasPath && length > w.remaining) step *= w.remaining / length;  // never past the end
  const glm::vec3 target = from + step;
  // Keeps the move on the mesh surface and slides along its edges, so the result can differ from
  // the target.
  w.corridor.movePosition(&target.x, &w.mesh->Query(), &w.mesh->Filter());
  const glm::vec3 moved = Vec(w.corridor.getPos());
  // Taken from the distance really covered, so speed lost against an edge is not carried into the
  // next frame.
  velocity_ = Flat(moved - from) / dt;
  PutTransform(moved);
  // Below this speed the direction is too unsteady to turn towards.
  if (updateRotation_ && glm::length(velocity_) > 0.05f) {
    Transform& t = GetTransform();
    t.SetRotation(math::RotateTowards(t.Rotation(), math::LookRotation(velocity_), angularSpeed_ * dt));
  }
  if (w.hasPath) {
    // Measured again after the move, so RemainingDistance and the arrival are current for code
    // that runs after this Update.
    UpdateRemaining();
    if (w.remaining <= stoppingDistance_ + kArrival) w.arrived = true;
  }
}

void NavAgent::Update() {
  const float dt = GetRuntime().Time().DeltaTime();
  // Written as a negation so that NaN is turned away too; Steer divides by dt.
  if (!(dt > 0.f) || !EnsurePlaced()) return;
  Walk& w = State();
  // Read after EnsurePlaced, which may itself have moved the transform and updated written.
  const glm::vec3 now = GetTransform().Position();
  if (!Finite(now)) {
    GetRuntime().Log().Warning("NavAgent '{0}': its position is not finite; it goes back to where it was.", Name());
    GetTransform().SetPosition(w.written);
  } else if (glm::length(now - w.written) > kMovedByCode) {
    // Code moved it: it walks on from there.
    const bool hadPath = w.hasPath || w.pending;
    if (!Place(now - glm::vec3(0.f, baseOffset_, 0.f), true)) {
      // Unplaced, so EnsurePlaced tries again in later frames; the warning was just given and is
      // not repeated.
      w.placed = false;
      w.warnedOff = true;
      return;
    }
    // Place cut the corridor, so the same destination is planned again from the new spot.
    w.pending = hadPath;
  }
  if (w.pending) Plan();
  Steer(dt);
}

}  // namespace sh
