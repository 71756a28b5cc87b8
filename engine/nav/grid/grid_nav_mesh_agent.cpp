/*
 * Ties a component to one slot in the crowd of the navigation mesh under it. SetDestination only
 * records a target; BeforeCrowd turns it into a path and copies the settings into the slot, and
 * AfterCrowd copies the moved position back to the transform, so the two must run on either side
 * of the crowd's step. The slot is reached through mesh_ and index_, which Bind sets and Unbind
 * clears together. lastWritten_ remembers the position last agreed with the crowd, which is how a
 * move made by other code is noticed.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/internal/nav_mesh_impl.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"

namespace engine {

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
  Navigation::Of(scene()).Register(*this);
  Bind();
}

// Gives the slot back before leaving the module. FindModule may return null, so an agent can also
// be disabled when the module is absent.
void NavMeshAgent::OnDisable() {
  Unbind();
  if (auto* nav = scene().FindModule<Navigation>()) nav->Unregister(*this);
}

// Does nothing when already bound, so callers may call it freely. Each failure leaves mesh_ null
// and the agent unbound, and BeforeCrowd tries again on its next call.
bool NavMeshAgent::Bind() {
  if (mesh_) return true;
  Vector3 at = transform().Position();
  std::shared_ptr<NavMesh> mesh = Navigation::Of(scene()).MeshAt(at);
  if (!mesh) return false;
  int index = mesh->impl().crowd->Add(at, radius_, height_);
  if (index < 0) {
    Log::Warning(Format("The navigation mesh's crowd is full; '{0}' stays where it is.", Name()));
    return false;
  }
  GridAgent& a = mesh->impl().crowd->Agent(index);
  a.maxSpeed = speed_;
  a.maxAcceleration = acceleration_;
  // Set only once a slot has been won, so a non-null mesh_ means that index_ is valid.
  mesh_ = std::move(mesh);
  index_ = index;
  lastWritten_ = at;
  remainingStamp_ = ~0ull;
  return true;
}

void NavMeshAgent::Unbind() {
  if (mesh_ && index_ >= 0) mesh_->impl().crowd->Remove(index_);
  mesh_.reset();
  index_ = -1;
  pending_ = false;
  hasPath_ = false;
}

// Snaps the target to the mesh and leaves the search to BeforeCrowd. When no cell is found, the
// earlier destination and path stay as they were.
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
  uint64_t ref = mesh_->impl().Nearest(target, nearest);
  if (!ref) return false;
  destination_ = nearest;
  destinationRef_ = ref;
  pending_ = true;
  return true;
}

bool NavMeshAgent::PathPending() const { return pending_; }

// The mesh_ test comes first because index_ is -1 while unbound.
bool NavMeshAgent::HasPath() const { return mesh_ && hasPath_ && mesh_->impl().crowd->Agent(index_).hasTarget; }

bool NavMeshAgent::IsOnNavMesh() const { return mesh_ != nullptr && index_ >= 0; }

void NavMeshAgent::ResetPath() {
  pending_ = false;
  hasPath_ = false;
  if (!mesh_) return;
  GridAgent& a = mesh_->impl().crowd->Agent(index_);
  a.hasTarget = false;
  a.corners.clear();
}

// Unbind drops any path and destination. The transform is moved before Bind, which reads it to
// choose the mesh, and it stays moved even when false is returned.
bool NavMeshAgent::Warp(Vector3 position) {
  Unbind();
  transform().SetPosition(position);
  if (!IsActiveAndEnabled() || !Bind()) return false;
  transform().SetPosition(mesh_->impl().crowd->Agent(index_).position);
  lastWritten_ = transform().Position();
  return true;
}

Vector3 NavMeshAgent::Velocity() const { return mesh_ ? mesh_->impl().crowd->Agent(index_).velocity : Vector3{}; }

void NavMeshAgent::SetVelocity(Vector3 velocity) {
  if (mesh_) mesh_->impl().crowd->Agent(index_).velocity = velocity;
}

// The sum is kept for one step of the module, so repeated calls within a step cost nothing. A
// stamp of ~0 marks the kept value as stale.
float NavMeshAgent::RemainingDistance() const {
  if (!HasPath()) return 0;
  uint64_t stamp = scene().FindModule<Navigation>()->StepCount();
  if (remainingStamp_ == stamp) return remaining_;
  remaining_ = CornerDistance();
  remainingStamp_ = stamp;
  return remaining_;
}

// Sums the legs from the agent through its corners. From (0, 0, 0) with corners (3, 0, 0) and (3,
// 0, 4) it gives 3 + 4 = 7. The agent must be bound.
float NavMeshAgent::CornerDistance() const {
  const GridAgent& a = mesh_->impl().crowd->Agent(index_);
  Vector3 at = a.position;
  float sum = 0;
  for (Vector3 c : a.corners) {
    sum += (c - at).magnitude();
    at = c;
  }
  return sum;
}

void NavMeshAgent::InstallPath() {
  // The whole search runs here, so the path exists once this crowd step is done.
  NavMesh::Impl& m = mesh_->impl();
  GridAgent& a = m.crowd->Agent(index_);
  hasPath_ = false;
  std::vector<int> cells;
  bool reached = false;
  const int from = m.CellAt(a.position.x, a.position.z);
  // destinationRef_ is a cell index plus one, which leaves 0 to mean no cell; reference 42 is cell
  // 41.
  if (!m.SearchCells(from, static_cast<int>(destinationRef_) - 1, cells, reached)) {
    a.hasTarget = false;
    a.corners.clear();
    return;
  }
  if (!reached) {
    // Unreachable: the reachable end becomes the destination.
    Vector3 end = m.Center(cells.back());
    // Keeps the end inside the last cell but as near the wanted point as it allows. With cells of
    // size 1 and a centre at x = 5, a destination at x = 9 becomes 5.5, while one at 5.2 is kept.
    const float half = m.cell / 2;
    end.x = std::clamp(destination_.x, end.x - half, end.x + half);
    end.z = std::clamp(destination_.z, end.z - half, end.z + half);
    destination_ = end;
    destinationRef_ = static_cast<uint64_t>(cells.back()) + 1;
  }
  a.corners = m.Corners(a.position, destination_, cells);
  a.hasTarget = true;
  hasPath_ = true;
}

void NavMeshAgent::BeforeCrowd() {
  if (!mesh_ && !Bind()) return;
  // Moved from outside: start again from there.
  Vector3 at = transform().Position();
  // The limit is on the squared distance, so a shift of more than 0.00001 units counts as a move.
  if ((at - lastWritten_).sqrMagnitude() > 1e-10f) {
    // Must be read before Unbind, which clears both flags.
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

  GridAgent& a = mesh_->impl().crowd->Agent(index_);
  const bool following = hasPath_ && a.hasTarget;
  // Without a path the distance is infinite, so the agent keeps its full speed limit and its
  // avoidance setting.
  const float toEnd = following ? CornerDistance() : INFINITY;
  a.radius = radius_;
  a.height = height_;
  a.maxAcceleration = acceleration_;
  // Stopping is done by a speed limit of 0; the path itself is kept, so HasPath does not change
  // here.
  a.maxSpeed = following && stoppingDistance_ > 0 && toEnd <= stoppingDistance_ ? 0 : speed_;
  // Near the end of its path an agent stops minding others, so several sent to one
  // point all get there.
  a.avoid = avoidance_ != ObstacleAvoidanceType::None && toEnd > radius_ * 2;
}

void NavMeshAgent::AfterCrowd(float dt) {
  if (!mesh_) return;
  const GridAgent& a = mesh_->impl().crowd->Agent(index_);
  transform().SetPosition(a.position);
  lastWritten_ = transform().Position();
  // Height is dropped so that the agent turns without tilting on slopes. Below a speed of 0.01
  // (1e-4 squared) the direction means little, and the rotation is left alone.
  Vector3 v{a.velocity.x, 0, a.velocity.z};
  if (updateRotation_ && v.sqrMagnitude() > 1e-4f) {
    Quaternion target = Quaternion::LookRotation(v);
    transform().SetRotation(Quaternion::RotateTowards(transform().Rotation(), target, angularSpeed_ * dt));
  }
}

}  // namespace engine
