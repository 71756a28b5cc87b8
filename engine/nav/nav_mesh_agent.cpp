/*
 * Walks an object over a navigation mesh by holding one slot in that mesh's Detour crowd. Bind
 * takes the slot and Unbind gives it back; index_ means something just while mesh_ is set.
 * SetDestination merely records a goal. Navigation::Step then calls BeforeCrowd, which installs
 * the path and the current settings, updates the crowd, and calls AfterCrowd, which copies the
 * result into the transform. lastWritten_ links the steps: a transform that differs from it was
 * moved by someone else.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/internal/nav_mesh_impl.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr int kMaxPath = 256;  // what a crowd corridor holds

// The states in which the crowd is still searching for a path itself, as when it replans one it
// was following.
bool Waiting(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// A copy keeps the settings, not the crowd slot or the path.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed_(o.speed_),
      acceleration_(o.acceleration_),
      angularSpeed_(o.angularSpeed_),
      stoppingDistance_(o.stoppingDistance_),
      radius_(o.radius_),
      height_(o.height_),
      avoidance_(o.avoidance_),
      updateRotation_(o.updateRotation_) {}

NavMeshAgent::~NavMeshAgent() { PhysicsWorld::DetachBody(*this); }

void NavMeshAgent::OnAttached() { PhysicsWorld::AttachBody(*this); }

void NavMeshAgent::OnEnable() {
  // Registered even if Bind then fails, so that BeforeCrowd tries again each step until a mesh
  // turns up.
  Navigation::Of(scene()).Register(*this);
  Bind();
}

void NavMeshAgent::OnDisable() {
  Unbind();
  if (auto* nav = scene().FindModule<Navigation>()) nav->Unregister(*this);
}

// Does nothing when already bound; a failure leaves the agent unbound. The parameters here just
// get the agent into the crowd: BeforeCrowd replaces them, update flags included, before the next
// update.
bool NavMeshAgent::Bind() {
  if (mesh_) return true;
  Vector3 at = transform().Position();
  std::shared_ptr<NavMesh> mesh = Navigation::Of(scene()).MeshAt(at);
  if (!mesh) return false;
  dtCrowdAgentParams p{};
  p.radius = radius_;
  p.height = height_;
  p.maxSpeed = speed_;
  p.maxAcceleration = acceleration_;
  p.collisionQueryRange = radius_ * 12;
  p.pathOptimizationRange = radius_ * 30;
  int index = mesh->impl().crowd->addAgent(&at.x, &p);
  if (index < 0) {
    Log::Warning(Format("The navigation mesh's crowd is full; '{0}' stays where it is.", Name()));
    return false;
  }
  mesh_ = std::move(mesh);
  index_ = index;
  // The transform's own position, not the crowd's snapped one, or the next BeforeCrowd would take
  // the difference for a move from outside.
  lastWritten_ = at;
  remainingStamp_ = ~0ull;
  return true;
}

// Also drops the agent's share in the mesh. destination_ keeps its value, but with both flags
// cleared nothing follows it.
void NavMeshAgent::Unbind() {
  if (mesh_ && index_ >= 0) mesh_->impl().crowd->removeAgent(index_);
  mesh_.reset();
  index_ = -1;
  pending_ = false;
  hasPath_ = false;
}

// No search happens here. A refusal leaves the earlier destination and path as they were, and an
// accepted one lets the agent follow its old path until the next step installs the new one.
bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!IsActiveAndEnabled()) {
    Log::Warning(Format("'{0}' cannot take a destination: its agent is switched off.", Name()));
    return false;
  }
  if (!Bind()) {
    Log::Warning(Format("'{0}' cannot take a destination: it is not on a navigation mesh.", Name()));
    return false;
  }
  Vector3 nearest;
  dtPolyRef ref = mesh_->impl().Nearest(target, nearest);
  if (!ref) return false;
  destination_ = nearest;
  destinationRef_ = ref;
  pending_ = true;
  return true;
}

bool NavMeshAgent::PathPending() const {
  if (pending_) return true;
  if (!mesh_) return false;
  return Waiting(*mesh_->impl().crowd->getAgent(index_));
}

// Both conditions count, since the crowd can drop or replan a target by itself without touching
// hasPath_.
bool NavMeshAgent::HasPath() const {
  return mesh_ && hasPath_ && mesh_->impl().crowd->getAgent(index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::IsOnNavMesh() const {
  return mesh_ && mesh_->impl().crowd->getAgent(index_)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavMeshAgent::ResetPath() {
  pending_ = false;
  hasPath_ = false;
  if (mesh_) mesh_->impl().crowd->resetMoveTarget(index_);
}

// Unbinds first so that Bind looks for a mesh at the new place. On false the object still stands
// at `position`, without a crowd slot.
bool NavMeshAgent::Warp(Vector3 position) {
  Unbind();
  transform().SetPosition(position);
  if (!IsActiveAndEnabled() || !Bind()) return false;
  const dtCrowdAgent* ag = mesh_->impl().crowd->getAgent(index_);
  transform().SetPosition(V(ag->npos));
  lastWritten_ = transform().Position();
  return true;
}

Vector3 NavMeshAgent::Velocity() const { return mesh_ ? V(mesh_->impl().crowd->getAgent(index_)->vel) : Vector3{}; }

void NavMeshAgent::SetVelocity(Vector3 velocity) {
  if (!mesh_) return;
  dtCrowdAgent* ag = mesh_->impl().crowd->getEditableAgent(index_);
  ag->vel[0] = velocity.x;
  ag->vel[1] = velocity.y;
  ag->vel[2] = velocity.z;
}

float NavMeshAgent::RemainingDistance() const {
  if (!HasPath()) return 0;
  // The sum is worked out once per crowd step and reused until the count changes.
  uint64_t stamp = scene().FindModule<Navigation>()->StepCount();
  if (remainingStamp_ == stamp) return remaining_;
  NavMesh::Impl& m = mesh_->impl();
  dtCrowdAgent* ag = m.crowd->getEditableAgent(index_);
  float corners[kMaxPath * 3];
  unsigned char flags[kMaxPath];
  dtPolyRef polys[kMaxPath];
  // Asks the corridor for its corners, as the crowd keeps just the next few. From (0,0,0) with
  // corners (3,0,0) and (3,0,4) the sum is 3 + 4 = 7.
  int n = ag->corridor.findCorners(corners, flags, polys, kMaxPath, m.query, &m.filter);
  Vector3 at = V(ag->corridor.getPos());
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    Vector3 c = V(corners + 3 * i);
    sum += (c - at).magnitude();
    at = c;
  }
  remaining_ = sum;
  remainingStamp_ = stamp;
  return sum;
}

float NavMeshAgent::CornerDistance() const {
  const dtCrowdAgent* ag = mesh_->impl().crowd->getAgent(index_);
  Vector3 at = V(ag->npos);
  float sum = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vector3 c = V(ag->cornerVerts + 3 * i);
    sum += (c - at).magnitude();
    at = c;
  }
  return sum;
}

// Writes the finished path straight into the crowd's agent, in the state the crowd would leave
// after its own search. Needs a bound agent, and must run before the crowd's update.
void NavMeshAgent::InstallPath() {
  // The crowd's own search runs a few iterations a frame; ours is whole, so the path
  // exists once this crowd step is done.
  NavMesh::Impl& m = mesh_->impl();
  dtCrowdAgent* ag = m.crowd->getEditableAgent(index_);
  hasPath_ = false;
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  dtPolyRef path[kMaxPath];
  int n = 0;
  dtPolyRef goal = static_cast<dtPolyRef>(destinationRef_);
  dtStatus status = m.query->findPath(ag->corridor.getFirstPoly(), goal, ag->npos, &destination_.x, &m.filter, path,
                                      &n, kMaxPath);
  if (dtStatusFailed(status) || n == 0) {
    m.crowd->resetMoveTarget(index_);
    return;
  }
  Vector3 end = destination_;
  bool reached = path[n - 1] == goal;
  // The search ended on another polygon, so the corridor has to end at that polygon's point
  // nearest to the destination.
  if (!reached) m.query->closestPointOnPoly(path[n - 1], &destination_.x, &end.x, nullptr);
  // Cut short by the corridor's size, the crowd extends the path as it nears the
  // end; unreachable, the reachable end becomes the destination.
  bool cut = dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
  if (!reached && !cut) {
    destination_ = end;
    // With the target on the corridor's last polygon, the crowd sees no reason to replan on
    // arrival. A cut path keeps the real goal, and that mismatch is what makes the crowd search
    // on.
    goal = path[n - 1];
  }
  ag->corridor.setCorridor(&end.x, path, n);
  // Makes the crowd collect the nearby walls anew.
  ag->boundary.reset();
  ag->partial = !reached;
  ag->targetRef = goal;
  dtVcopy(ag->targetPos, &destination_.x);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  hasPath_ = true;
}

void NavMeshAgent::BeforeCrowd() {
  if (!mesh_ && !Bind()) return;
  NavMesh::Impl& m = mesh_->impl();
  // Moved from outside: start again from there.
  Vector3 at = transform().Position();
  // A squared distance: shifts up to 1e-5 units pass as rounding.
  if ((at - lastWritten_).sqrMagnitude() > 1e-10f) {
    // Read before Unbind clears both flags. Setting pending_ again below gets a path from the new
    // place within this same step.
    bool hadDestination = pending_ || hasPath_;
    Vector3 destination = destination_;
    unsigned long long ref = destinationRef_;
    Unbind();
    if (!Bind()) return;
    if (hadDestination) destination_ = destination, destinationRef_ = ref, pending_ = true;
  }
  if (pending_) {
    pending_ = false;
    InstallPath();
  }
  remainingStamp_ = ~0ull;

  const dtCrowdAgent* ag = m.crowd->getAgent(index_);
  bool following = hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  bool endInCorners = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
  // Unless the known corners include the path's end, the distance counts as infinite, so neither
  // braking nor the end-of-path rule below sets in.
  float toEnd = following && endInCorners ? CornerDistance() : INFINITY;
  bool avoid = avoidance_ != ObstacleAvoidanceType::None && toEnd > radius_ * 2;
  dtCrowdAgentParams p{};
  p.radius = radius_;
  p.height = height_;
  p.maxAcceleration = acceleration_;
  // A top speed of zero makes the crowd brake within the acceleration limit. With a stopping
  // distance of 1, the agent brakes at 0.8 left and keeps its speed at 1.2.
  p.maxSpeed = following && stoppingDistance_ > 0 && toEnd <= stoppingDistance_ ? 0 : speed_;
  // The tiny range leaves the crowd practically no neighbours, so it does not push agents apart at
  // the shared end either. At radius 0.5 this begins 1 unit before the end.
  p.collisionQueryRange = avoid ? radius_ * 12 : 1e-3f;
  p.pathOptimizationRange = radius_ * 30;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  // Low to High become the crowd's presets 0 to 3. None would give -1, which the unsigned field
  // cannot hold, hence the floor at 0; its avoidance flag is off anyway.
  p.obstacleAvoidanceType =
      static_cast<unsigned char>(std::max(0, static_cast<int>(avoidance_) - static_cast<int>(ObstacleAvoidanceType::Low)));
  m.crowd->updateAgentParameters(index_, &p);
}

void NavMeshAgent::AfterCrowd(float dt) {
  if (!mesh_) return;
  const dtCrowdAgent* ag = mesh_->impl().crowd->getAgent(index_);
  transform().SetPosition(V(ag->npos));
  // Read back from the transform, so that any rounding there is not mistaken for a move.
  lastWritten_ = transform().Position();
  // Height is left out to keep the object upright on slopes, and below 0.01 units per second the
  // heading stays, as so slow a velocity gives no steady direction. At 120 degrees per second, a
  // step of 0.02 s turns at most 2.4 degrees.
  Vector3 v{ag->vel[0], 0, ag->vel[2]};
  if (updateRotation_ && v.sqrMagnitude() > 1e-4f) {
    Quaternion target = Quaternion::LookRotation(v);
    transform().SetRotation(Quaternion::RotateTowards(transform().Rotation(), target, angularSpeed_ * dt));
  }
}

}  // namespace engine
