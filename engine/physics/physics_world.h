#pragma once
// The physics of a scene: every collider, trigger overlaps and queries.
//
// Triggers. A pair of overlapping colliders reports enter, stay and exit when at
// least one of them is a trigger and at least one belongs to an object that moves
// by itself: one that carries (itself or through an ancestor) a character mover,
// navigation agent or kinematic body — its "body". It counts from the moment it is
// put on until it is destroyed, switched on or off: switching an agent off and on
// leaves its object's overlaps as they are (the mover's own capsule is a collider,
// and ends its overlaps silently while switched off like any). Colliders of one body
// never pair with each other. Each physics step (after the fixed callbacks) reports
// exits, then enters, then stays for the pairs that were already overlapping, each
// group in creation order of the colliders; the earlier collider's object hears
// first. Every component of the object hears them, enabled or not. A collider that
// is disabled, destroyed, deactivated (itself or an ancestor) or switched to or from
// trigger leaves its pairs without an exit; when it is live again it enters afresh
// at the next step.
//
// Cost. Colliders watch their transforms; a step re-tests only the colliders that
// moved or changed since the last one, against their neighbours in a grid, and walks
// the pairs it already has. Resting colliders cost nothing, and so do switched-off ones
// moving (a carried item's): their shapes catch up when they are switched on again. A character mover standing
// still keeps what its last move found while no solid collider near it changes, and
// asks the world nothing.
//
// The physics module's public headers are the ones in engine/physics/;
// engine/physics/internal/ is the module's own.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/geometry.h"
#include "engine/physics/spatial_grid.h"

namespace engine {

class Collider;
class CharacterController;

struct RaycastHit {
  Collider* collider = nullptr;
  // Along the sweep to the first touch; 0 for colliders met at the start.
  float distance = 0;
};

struct PhysicsSettings {
  float cellSize = 2.0f;  // grid cell of the broad phase, world units
  Vector3 gravity{0, -9.81f, 0};
};

class PhysicsWorld : public SceneModule {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  explicit PhysicsWorld(Scene& scene, PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  // The scene's world, made on first use (add it first to choose its settings).
  static PhysicsWorld& Of(Scene& scene) { return scene.Module<PhysicsWorld>(); }

  // Every live collider on `layerMask` that a ball of `radius` moved from `origin`
  // along `direction` over `distance` touches, triggers included, those touching at
  // the start included; by distance, then creation order.
  std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float distance,
                                        uint32_t layerMask = kAllLayers);
  // Every live collider on `layerMask` touching the ball, in creation order.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = kAllLayers);

  // The physics step; the scene runs it in its physics phase.
  void Step();

  Vector3 Gravity() const { return settings_.gravity; }
  void SetGravity(Vector3 gravity) { settings_.gravity = gravity; }

  // Objects that move by themselves: movers, agents and kinematic bodies call
  // AttachBody as they are put on their object and DetachBody as they are freed.
  static void AttachBody(Component& component);
  static void DetachBody(Component& component);
  void AddBody(GameObject& object);
  void RemoveBody(GameObject& object);

  // Trigger pairs overlapping after the last step.
  size_t PairCount() const { return pairs_.size(); }
  // How often character movers have asked for the solids round a move.
  uint64_t MoverQueries() const { return moverQueries_; }

  void OnObjectDestroyed(GameObject& object) override { bodies_.erase(&object); }

 private:
  // The colliders' and the mover's side, reached through internal/physics_proxies.h.
  friend class PhysicsProxies;
  int AddProxy(Collider& collider);
  void RemoveProxy(int id);
  void MarkShapeDirty(int id);
  void MarkMoved(int id);
  // Ends the collider's pairs without exits and tests it afresh at the next step.
  void Reset(int id);
  // Brings every changed collider up to date (queries and the step call it).
  void Sync();
  // Solid live colliders whose bounds meet `box`, except `self`'s own body.
  void SolidsNear(const Aabb& box, const CharacterController& self, std::vector<const Collider*>& out);
  // A mover's standing result: kept for proxy `id` until a solid collider whose bounds
  // meet `box` changes, comes or goes, or one of `near` (the solids it met) stops being live.
  void Rest(int id, const Aabb& box, const std::vector<const Collider*>& near);
  bool IsResting(int id);
  void EndRest(int id);
  // Ends the rest of every mover whose box meets `box`, but `except`'s.
  void Disturb(const Aabb& box, int except);
  const WorldShape& ShapeOf(const Collider& c) const;

 private:
  struct Proxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    int nextOnTransform = -1;
    WorldShape shape;
    Aabb box;
    uint64_t seq = 0;
    uint32_t generation = 0;
    GameObject* body = nullptr;
    bool trigger = false;  // the collider's flag, kept here for the pair tests
    bool dirty = false;
    bool stale = false;  // moved while not live: the shape is brought up to date when it is
    bool moved = false;
    bool inBodyGrid = false;
    bool resting = false;
    Aabb restBox;
    std::vector<int> partners;
    std::vector<const Collider*> restNear;
  };
  struct Pair {
    uint32_t genLo, genHi;  // generations of the lower and higher proxy id
    uint64_t enteredStep;
  };
  enum class Event { Exit, Enter, Stay };
  struct PendingEvent {
    uint64_t seqLo, seqHi;
    Collider* first;
    Collider* second;
  };

  static uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
  }
  GameObject* BodyOf(Transform* t) const;
  void MarkSubtreeMoved(Transform& root);
  void RefreshBody(int id);
  bool Qualifies(const Proxy& a, const Proxy& b) const;
  void Overlaps(int id, std::vector<int>& out);
  void AddPair(int a, int b);
  void RemovePair(int a, int b);
  void Queue(std::vector<PendingEvent>& list, int a, int b);
  void Dispatch(std::vector<PendingEvent>& list, Event kind);

  PhysicsSettings settings_;
  std::vector<Proxy> proxies_;
  std::vector<int> free_;
  uint64_t nextSeq_ = 1;
  SpatialGrid grid_;      // every collider
  SpatialGrid bodyGrid_;  // colliders of bodies, for testing what others move into them
  std::unordered_map<const Transform*, int> byTransform_;
  std::unordered_map<const GameObject*, int> bodies_;
  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<int> dirty_, moved_;
  std::vector<int> resting_;  // movers standing still
  uint64_t stepCount_ = 0;
  uint64_t moverQueries_ = 0;
  // Reused from step to step.
  std::vector<int> scratch_, movedScratch_, nowScratch_, beforeScratch_;
  std::vector<uint64_t> deadScratch_;
  std::vector<PendingEvent> events_[3];
};

}  // namespace engine
