/*
 * Keeps a proxy for each registered collider, answers sphere queries, finds solids for the
 * character mover and sends trigger events. Changes mostly just queue proxies on dirty_ and
 * moved_; Sync turns the dirty ones into new shapes and grid entries, and queries call it first so
 * that they see current transforms. Step, run in the physics phase, syncs, drops dead pairs, tests
 * the moved proxies again and then sends exits, enters and stays. Proxy ids are reused, so seq
 * holds the order of registration and generation tells whether a pair predates a Reset.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

bool OnLayers(const Collider& c, uint32_t mask) {
  int layer = c.Layer();
  // A layer outside 0..31 matches no mask; shifting by it would be undefined.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSettings settings)
    : SceneModule(scene), settings_(settings), grid_(settings.cellSize), bodyGrid_(settings.cellSize) {
  scene.AddStep(Phase::Physics, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders normally go first (the scene frees objects before modules).
  for (Proxy& p : proxies_)
    if (p.collider) p.collider->world_ = nullptr;
}

// ---------------------------------------------------------------- proxies

int PhysicsWorld::AddProxy(Collider& collider) {
  int id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
    proxies_[id] = Proxy{};
  } else {
    id = static_cast<int>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[id];
  p.collider = &collider;
  p.transform = &collider.transform();
  p.seq = nextSeq_++;
  p.trigger = collider.IsTrigger();
  // Colliders on one object form a list through nextOnTransform, with its head in byTransform_. A
  // newcomer goes in front.
  auto [it, inserted] = byTransform_.try_emplace(p.transform, id);
  if (!inserted) {
    p.nextOnTransform = it->second;
    it->second = id;
  }
  p.transform->SetWatched(TransformWatch::Physics, true);
  // The shape isn't computed here; the next Sync reads it and enters the proxy into the grid.
  MarkShapeDirty(id);
  return id;
}

void PhysicsWorld::RemoveProxy(int id) {
  Proxy& p = proxies_[id];
  EndRest(id);
  // Movers resting by a solid that goes away must look for ground again; a trigger holds nobody
  // up.
  if (!p.trigger) Disturb(p.box, id);
  // A copy, because RemovePair erases from p.partners while the loop runs.
  std::vector<int> partners = p.partners;
  for (int q : partners) RemovePair(id, q);
  grid_.Remove(id);
  bodyGrid_.Remove(id);
  auto it = byTransform_.find(p.transform);
  // Unlink from the object's list: a head hands over to its successor or takes the entry with it,
  // and any other proxy is skipped by its predecessor.
  if (it != byTransform_.end()) {
    if (it->second == id) {
      if (p.nextOnTransform >= 0) {
        it->second = p.nextOnTransform;
      } else {
        byTransform_.erase(it);
      }
    } else {
      for (int i = it->second; i >= 0; i = proxies_[i].nextOnTransform)
        if (proxies_[i].nextOnTransform == id) {
          proxies_[i].nextOnTransform = p.nextOnTransform;
          break;
        }
    }
  }
  // The id may still wait in dirty_ or moved_. Both loops over them skip a slot without a
  // collider.
  p = Proxy{};
  free_.push_back(id);
}

void PhysicsWorld::MarkShapeDirty(int id) {
  Proxy& p = proxies_[id];
  if (p.dirty) return;
  p.dirty = true;
  dirty_.push_back(id);
}

void PhysicsWorld::MarkMoved(int id) {
  Proxy& p = proxies_[id];
  if (p.stale) MarkShapeDirty(id);  // live again: its shape catches up at the next sync
  if (!p.trigger) Disturb(p.box, id);
  if (p.moved) return;
  p.moved = true;
  moved_.push_back(id);
}

void PhysicsWorld::Reset(int id) {
  Proxy& p = proxies_[id];
  Disturb(p.box, id);  // a solid that became a trigger too
  EndRest(id);
  // Step compares this with the number stored in each pair and drops those that differ without an
  // exit event. MarkMoved below then has the collider tested again, so an overlap that still holds
  // enters anew.
  ++p.generation;
  p.trigger = p.collider->IsTrigger();
  MarkMoved(id);
}

void PhysicsWorld::Sync() {
  for (Transform* t : scene().TakeChangedTransforms(TransformWatch::Physics)) {
    auto it = byTransform_.find(t);
    if (it == byTransform_.end()) continue;
    for (int id = it->second; id >= 0; id = proxies_[id].nextOnTransform) MarkShapeDirty(id);
  }
  for (int id : dirty_) {
    Proxy& p = proxies_[id];
    // Skips freed slots, and the second entry of an id that was freed and reused while still
    // queued.
    if (!p.collider || !p.dirty) continue;
    p.dirty = false;
    if (!p.collider->IsLive()) {
      // No query, pair or step looks at it now; switching it on marks it moved.
      p.stale = true;
      continue;
    }
    // Must be cleared before MarkMoved below, which would otherwise push the proxy onto dirty_
    // while this loop is walking it.
    p.stale = false;
    const Aabb before = p.box;
    if (p.resting) EndRest(id);  // moved or reshaped by something else than its own standing
    p.shape = p.collider->Shape();
    p.box = p.shape.Bounds();
    // This wakes the movers resting around the old place. MarkMoved does the same for the new
    // place, as p.box has changed by then.
    if (!p.trigger) Disturb(before, id);
    grid_.Set(id, p.box);
    if (p.inBodyGrid) bodyGrid_.Set(id, p.box);
    MarkMoved(id);
  }
  dirty_.clear();
}

// The shape as of the last sync, so a transform changed since then doesn't show. The collider must
// be registered, because its proxy id is used as the index.
const WorldShape& PhysicsWorld::ShapeOf(const Collider& c) const { return proxies_[c.proxy_].shape; }

void PhysicsWorld::Rest(int id, const Aabb& box, const std::vector<const Collider*>& near) {
  Sync();  // the mover's own last step is part of what it rests on
  Proxy& p = proxies_[id];
  // An id may stand in resting_ only once, also when a resting mover renews its box and its
  // solids.
  if (!p.resting) resting_.push_back(id);
  p.resting = true;
  p.restBox = box;
  p.restNear = near;
}

bool PhysicsWorld::IsResting(int id) {
  // Changes since the last call reach Disturb through this sync and may end the rest.
  Sync();
  Proxy& p = proxies_[id];
  if (!p.resting) return false;
  // Sync passes over a proxy that is no longer live without calling Disturb, so the solids are
  // asked directly.
  for (const Collider* c : p.restNear)
    if (!c->IsLive()) {
      EndRest(id);
      return false;
    }
  return true;
}

void PhysicsWorld::EndRest(int id) {
  Proxy& p = proxies_[id];
  if (!p.resting) return;
  p.resting = false;
  p.restNear.clear();
  std::erase(resting_, id);
}

void PhysicsWorld::Disturb(const Aabb& box, int except) {
  for (size_t i = 0; i < resting_.size();) {
    Proxy& r = proxies_[resting_[i]];
    // The changed proxy itself is spared, so that its own update doesn't end its rest here.
    if (resting_[i] != except && r.restBox.Overlaps(box)) {
      r.resting = false;
      r.restNear.clear();
      // The last entry takes this place, and i stays put so that it is examined too.
      resting_[i] = resting_.back();
      resting_.pop_back();
    } else {
      ++i;
    }
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AttachBody(Component& component) { Of(component.scene()).AddBody(component.gameObject()); }

void PhysicsWorld::DetachBody(Component& component) {
  Scene& scene = component.scene();
  if (scene.IsTearingDown()) return;
  // Gone with its object, the object's entry went already (OnObjectDestroyed).
  if (auto* world = scene.FindModule<PhysicsWorld>()) world->RemoveBody(component.gameObject());
}

void PhysicsWorld::AddBody(GameObject& object) {
  // A count, since several components may mark the same object; it stays a body until the last of
  // them is removed.
  ++bodies_[&object];
  // Colliders on child objects belong to this body as well, so the whole subtree is tested again.
  MarkSubtreeMoved(object.transform());
}

void PhysicsWorld::RemoveBody(GameObject& object) {
  auto it = bodies_.find(&object);
  if (it == bodies_.end()) return;
  if (--it->second <= 0) bodies_.erase(it);
  MarkSubtreeMoved(object.transform());
}

GameObject* PhysicsWorld::BodyOf(Transform* t) const {
  if (bodies_.empty()) return nullptr;
  // The nearest marked object going upwards wins. A marked child of a marked parent is therefore a
  // body of its own, and the two can trigger each other.
  for (; t; t = t->Parent())
    if (bodies_.count(&t->gameObject())) return &t->gameObject();
  return nullptr;
}

void PhysicsWorld::MarkSubtreeMoved(Transform& root) {
  std::vector<Transform*> stack{&root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto it = byTransform_.find(t); it != byTransform_.end())
      for (int id = it->second; id >= 0; id = proxies_[id].nextOnTransform) MarkMoved(id);
    for (Transform* c : t->Children()) stack.push_back(c);
  }
}

void PhysicsWorld::RefreshBody(int id) {
  Proxy& p = proxies_[id];
  p.body = BodyOf(p.transform);
  bool want = p.body != nullptr;
  // Sync keeps the box of a present entry up to date, so the grid needs a change only when the
  // proxy gains or loses its body.
  if (want == p.inBodyGrid) return;
  p.inBodyGrid = want;
  if (want) {
    bodyGrid_.Set(id, p.box);
  } else {
    bodyGrid_.Remove(id);
  }
}

// ---------------------------------------------------------------- triggers

bool PhysicsWorld::Qualifies(const Proxy& a, const Proxy& b) const {
  // One side must belong to a body, both must not belong to the same one, and one must be a
  // trigger. A body's solid meeting a bodiless trigger qualifies; meeting a bodiless solid floor
  // does not, and neither does a trigger on the same body.
  return (a.body || b.body) && a.body != b.body && (a.trigger || b.trigger);
}

void PhysicsWorld::Overlaps(int id, std::vector<int>& out) {
  out.clear();
  scratch_.clear();
  const Proxy& p = proxies_[id];
  // A body meets everything; anything else only meets bodies.
  SpatialGrid& g = p.body ? grid_ : bodyGrid_;
  g.Query(p.box, [&](int o) {
    if (o != id) scratch_.push_back(o);
  });
  for (int o : scratch_) {
    const Proxy& q = proxies_[o];
    if (!q.collider || !p.box.Overlaps(q.box) || !Qualifies(p, q)) continue;
    // Test in a fixed order so that both sides of a pair see the same answer.
    bool hit = id < o ? geometry::Overlap(p.shape, q.shape) : geometry::Overlap(q.shape, p.shape);
    if (hit && q.collider->IsLive()) out.push_back(o);
  }
  // Step looks partners up in this list by binary search.
  std::sort(out.begin(), out.end());
}

void PhysicsWorld::AddPair(int a, int b) {
  // Generations are stored by id order, because Step takes the lower id from the upper half of the
  // key and the higher id from the lower half.
  int lo = std::min(a, b), hi = std::max(a, b);
  pairs_[PairKey(a, b)] = Pair{proxies_[lo].generation, proxies_[hi].generation, stepCount_};
  proxies_[a].partners.push_back(b);
  proxies_[b].partners.push_back(a);
}

void PhysicsWorld::RemovePair(int a, int b) {
  pairs_.erase(PairKey(a, b));
  std::erase(proxies_[a].partners, b);
  std::erase(proxies_[b].partners, a);
}

void PhysicsWorld::Queue(std::vector<PendingEvent>& list, int a, int b) {
  const Proxy* A = &proxies_[a];
  const Proxy* B = &proxies_[b];
  // Ordered by registration rather than by id, so the sides of an event don't depend on which of
  // them was tested or on reused ids.
  if (A->seq > B->seq) std::swap(A, B);
  list.push_back({A->seq, B->seq, A->collider, B->collider});
}

namespace {

void Send(Collider& self, Collider& other, int kind) {
  const auto& components = self.gameObject().Components();
  // Components added by a callback hear from the next step on; none can go before
  // the end of the frame, so indices stay good.
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    if (!self.IsLive() || !other.IsLive()) return;  // a callback ended the overlap
    Component* c = components[i].get();
    if (c->IsPendingDestroy()) continue;
    switch (kind) {
      case 0: Guarded("OnTriggerExit", c, [&] { c->OnTriggerExit(other); }); break;
      case 1: Guarded("OnTriggerEnter", c, [&] { c->OnTriggerEnter(other); }); break;
      default: Guarded("OnTriggerStay", c, [&] { c->OnTriggerStay(other); }); break;
    }
  }
}

}  // namespace

void PhysicsWorld::Dispatch(std::vector<PendingEvent>& list, Event kind) {
  // Makes the order of events independent of the order in which pairs were found: (2, 5), (1, 9),
  // (1, 3) go out as (1, 3), (1, 9), (2, 5).
  std::sort(list.begin(), list.end(), [](const PendingEvent& x, const PendingEvent& y) {
    return x.seqLo != y.seqLo ? x.seqLo < y.seqLo : x.seqHi < y.seqHi;
  });
  for (const PendingEvent& e : list) {
    // A callback for an earlier event may have switched off or destroyed either side.
    if (!e.first->IsLive() || !e.second->IsLive()) continue;
    Send(*e.first, *e.second, static_cast<int>(kind));
    Send(*e.second, *e.first, static_cast<int>(kind));
  }
}

void PhysicsWorld::Step() {
  ++stepCount_;
  Sync();

  // Pairs whose collider was disabled, destroyed or deactivated end silently.
  std::vector<uint64_t>& dead = deadScratch_;
  dead.clear();
  // Keys are gathered first because RemovePair erases from pairs_. The colliders can be used
  // without a null check, since RemoveProxy takes a proxy's pairs along.
  for (const auto& [key, pair] : pairs_) {
    const Proxy& lo = proxies_[key >> 32];
    const Proxy& hi = proxies_[key & 0xFFFFFFFFu];
    if (lo.generation != pair.genLo || hi.generation != pair.genHi || !lo.collider->IsLive() ||
        !hi.collider->IsLive())
      dead.push_back(key);
  }
  for (uint64_t key : dead) RemovePair(static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFFu));

  std::vector<int>& moved = movedScratch_;
  // Leaves moved_ empty to collect what callbacks move during this step, which is then tested in
  // the next one.
  moved.swap(moved_);
  moved_.clear();
  // All bodies are refreshed before the first test, as Overlaps reads the body of both sides and
  // searches bodyGrid_. Doing both in one loop would test against outdated bodies.
  for (int id : moved) {
    proxies_[id].moved = false;
    if (proxies_[id].collider) RefreshBody(id);
  }

  std::vector<PendingEvent>& exits = events_[0];
  std::vector<PendingEvent>& enters = events_[1];
  std::vector<PendingEvent>& stays = events_[2];
  for (auto& list : events_) list.clear();
  std::vector<int>& now = nowScratch_;
  for (int id : moved) {
    Proxy& p = proxies_[id];
    if (!p.collider) continue;
    now.clear();
    if (p.collider->IsLive()) Overlaps(id, now);
    std::vector<int>& before = beforeScratch_;
    // Copied because RemovePair changes p.partners during the loop.
    before = p.partners;
    for (int q : before)
      if (!std::binary_search(now.begin(), now.end(), q)) {
        Queue(exits, id, q);
        RemovePair(id, q);
      }
    // Two moved proxies that overlap find each other twice; the second time the pair is already in
    // pairs_, so it enters only once.
    for (int q : now)
      if (!pairs_.count(PairKey(id, q))) {
        AddPair(id, q);
        Queue(enters, id, q);
      }
  }
  // A pair that entered in this step gets its first stay in the next one.
  for (const auto& [key, pair] : pairs_)
    if (pair.enteredStep != stepCount_)
      Queue(stays, static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFFu));

  // Callbacks run only after all pairs are settled, because they may move, add or remove colliders
  // and so change the lists walked above.
  Dispatch(exits, Event::Exit);
  Dispatch(enters, Event::Enter);
  Dispatch(stays, Event::Stay);
}

// ---------------------------------------------------------------- queries

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float distance,
                                                    uint32_t layerMask) {
  Sync();
  std::vector<RaycastHit> hits;
  radius = std::max(0.0f, radius);
  Vector3 dir = direction.normalized();
  distance = std::clamp(distance, 0.0f, 1e7f);
  // Without a direction, or with a distance that is not a number, the cast becomes an overlap test
  // at the origin. An infinite distance was already cut to 1e7 and a negative one raised to 0.
  if (dir.sqrMagnitude() == 0 || !std::isfinite(distance)) distance = 0;
  Vector3 end = origin + dir * distance;
  Aabb box = Aabb::Union(Aabb{origin, origin}, Aabb{end, end}).Expanded(radius);

  // Overlaps and the other queries share scratch_, so none of them may run while another is still
  // walking it.
  scratch_.clear();
  grid_.Query(box, [&](int id) { scratch_.push_back(id); });
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  for (int id : scratch_) {
    const Proxy& p = proxies_[id];
    if (!p.collider || !p.box.Overlaps(box)) continue;
    float t = geometry::SphereCast(origin, radius, dir, distance, p.shape);
    if (t >= 0 && OnLayers(*p.collider, layerMask) && p.collider->IsLive()) found.push_back({p.seq, {p.collider, t}});
  }
  // Nearest first. Shapes touched at the start all have distance 0 and follow in order of
  // registration.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  hits.reserve(found.size());
  for (const auto& f : found) hits.push_back(f.second);
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask) {
  Sync();
  WorldShape ball;
  ball.a = ball.b = center;
  ball.radius = std::max(0.0f, radius);
  Aabb box = ball.Bounds();
  scratch_.clear();
  grid_.Query(box, [&](int id) { scratch_.push_back(id); });
  std::vector<std::pair<uint64_t, Collider*>> found;
  for (int id : scratch_) {
    const Proxy& p = proxies_[id];
    if (!p.collider || !p.box.Overlaps(box) || !OnLayers(*p.collider, layerMask) || !p.collider->IsLive()) continue;
    if (geometry::Overlap(ball, p.shape)) found.push_back({p.seq, p.collider});
  }
  // Sorted by registration; seq differs between proxies, so the pointers never decide.
  std::sort(found.begin(), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

void PhysicsWorld::SolidsNear(const Aabb& box, const CharacterController& self, std::vector<const Collider*>& out) {
  ++moverQueries_;
  Sync();
  out.clear();
  scratch_.clear();
  grid_.Query(box, [&](int id) { scratch_.push_back(id); });
  std::sort(scratch_.begin(), scratch_.end());  // a stable order for the resolution
  const Transform& own = self.transform();
  for (int id : scratch_) {
    const Proxy& p = proxies_[id];
    // The mover's own capsule and colliders below its object are left out, or it would be blocked
    // by itself. Triggers never block.
    if (!p.collider || p.collider == &self || p.collider->IsTrigger() || !p.box.Overlaps(box) ||
        !p.collider->IsLive() || p.transform->IsChildOf(own))
      continue;
    out.push_back(p.collider);
  }
}

}  // namespace engine
