#pragma once
// An agent that walks its object over a navigation mesh, driven by the mesh's crowd.
// It joins the newest mesh under it when enabled (or as soon as one exists), counts
// as moving by itself for triggers (switched on or off: its object's overlaps do not
// change as it is switched), and writes its position (and, turning at
// `AngularSpeed`, its heading) into the object's transform after each crowd step.
// Moving the object from outside puts the agent there afresh, without a path.
//
// A destination is taken to the nearest point of the mesh; the path to it is found
// in the next crowd step, so the path is pending from SetDestination until then.
// Towards a destination it cannot reach, the path ends as near as the search got,
// and that end becomes the destination.
//
// Avoidance: agents steer around each other at the chosen quality, except within
// two radii of the end of their path, where they stop minding others so that several
// agents sent to one point all get there (they overlap at it).
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {

class NavMesh;

enum class ObstacleAvoidanceType { None, Low, Medium, Good, High };

class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  // False (with a log line) when the agent is off or not on a mesh.
  bool SetDestination(Vector3 target);
  // Where the path goes: the mesh point nearest to the requested destination.
  Vector3 Destination() const { return destination_; }
  // From SetDestination until its path exists.
  bool PathPending() const;
  bool HasPath() const;
  // Along the path from where the agent stands to its end; 0 without a path.
  float RemainingDistance() const;
  void ResetPath();
  // Puts the agent at `position` (its nearest mesh point), dropping its path.
  bool Warp(Vector3 position);
  bool IsOnNavMesh() const;

  // The velocity of the last crowd step. Setting it writes the agent's velocity
  // directly (the crowd then accelerates from it) and keeps the path.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration) { acceleration_ = acceleration; }
  float AngularSpeed() const { return angularSpeed_; }  // degrees per second
  void SetAngularSpeed(float degrees) { angularSpeed_ = degrees; }
  // The agent brakes to a halt once its path has this much left.
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance) { stoppingDistance_ = distance; }
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  float Height() const { return height_; }
  void SetHeight(float height) { height_ = height; }
  ObstacleAvoidanceType Avoidance() const { return avoidance_; }
  void SetAvoidance(ObstacleAvoidanceType quality) { avoidance_ = quality; }
  bool UpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool update) { updateRotation_ = update; }

 protected:
  void OnAttached() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;

  bool Bind();
  void Unbind();
  void BeforeCrowd();
  void AfterCrowd(float dt);
  void InstallPath();
  // The path's remaining length as the crowd's corners give it: exact near the end,
  // a lower bound further away.
  float CornerDistance() const;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::Medium;
  bool updateRotation_ = true;

  std::shared_ptr<NavMesh> mesh_;
  int index_ = -1;
  Vector3 lastWritten_;
  Vector3 destination_;
  unsigned long long destinationRef_ = 0;
  bool pending_ = false;
  bool hasPath_ = false;
  mutable unsigned long long remainingStamp_ = ~0ull;
  mutable float remaining_ = 0;
};

}  // namespace engine
