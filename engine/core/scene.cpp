/*
 * Carries game objects and their components from creation through per-frame callbacks to deferred
 * destruction. New components go through Awake and OnEnable, wait in pendingStart_, and enter
 * three sorted callback lists once their Start has run. While a scene is being built or has not
 * started, those callbacks are held back in toAwaken_, so a whole tree exists before its first
 * callback. Destruction requests only fill queues; Step empties them late in the frame, so raw
 * pointers held by running loops stay valid until then. The lists are ordered by keys cached in
 * their entries, and these must match the copies in each component for removal to find them.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_static.h"

namespace engine {

// The cosmetic generator gets the same seed with some bits flipped, so one seed fixes both streams
// while draws from one leave the other's sequence alone.
Scene::Scene(SceneConfig config)
    : random_(config.seed), cosmeticRandom_(config.seed ^ 0xC05E71Cull), screen_(config.screen), routines_(*this) {}

Scene::~Scene() { TearDown(); }

// ---------------------------------------------------------------- objects

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  // The slot is the object's own index in objects_. FreeDestroyed uses it to take the object out
  // without a search and rewrites it when the list closes up.
  o.slot_ = objects_.size() - 1;
  Register(o, parent);
  return o;
}

void Scene::Register(GameObject& o, Transform* parent) {
  Transform& t = o.transform_;
  t.parent_ = parent;
  t.SiblingList().push_back(&t);
  // An object is active only if its own switch and its whole chain of parents are on; the parent's
  // cached value already covers everything above it.
  o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // Last in scene order when it is the last root or the last child of an object that is
  // itself at the end (how scenes and copies are built): it takes the next rank.
  bool atEnd = !orderDirty_ && nextRank_ < UINT32_MAX;
  // Every ancestor has to be the last of its siblings. With roots A and B, a new child of B can
  // take the next rank, but a new child of A belongs before B and cannot.
  for (Transform* p = parent; atEnd && p; p = p->parent_) atEnd = p->SiblingList().back() == p;
  if (atEnd) {
    o.sceneRank_ = nextRank_++;
  } else {
    o.rankStale_ = true;  // a new object has nothing in the per-frame lists yet
  }
  // The constructing mark makes OnComponentAttached, ActivateTree and Awaken agree on who calls
  // back: until it is cleared, only Awaken may run the creation callbacks.
  if (Building()) {
    o.constructing_ = true;
    toAwaken_.push_back(&o);
  }
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
  // An inner scope, or one in a scene that has not started, leaves toAwaken_ filled for the
  // outermost scope or for Start.
  if (--scene_.buildDepth_ > 0 || !scene_.started_) return;
  // Awaken what was built, roots first, in the order it was created.
  std::vector<GameObject*> built = std::move(scene_.toAwaken_);
  // The list is emptied before any callback runs, because an Awake may open a scope of its own,
  // which fills this list and arrives here again.
  scene_.toAwaken_.clear();
  for (GameObject* o : built) {
    // Objects already reached through an earlier root have lost the mark, so a tree of three built
    // objects is awakened once, not three times.
    if (!o->constructing_ || o->destroyed_) continue;
    GameObject* top = o;
    // Climb to the highest ancestor still under construction, so that a parent wakes before its
    // children even if the child comes first in the list.
    for (Transform* p = top->transform_.parent_; p && p->gameObject().constructing_; p = p->parent_)
      top = &p->gameObject();
    scene_.Awaken(*top);
  }
}

GameObject& Scene::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  // The scope lasts until the function returns, so Awake sees the components added by the template
  // and the final placement set below.
  BuildScope scope(*this);
  GameObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) Guarded("the template '" + prefab.name + "'", [&] { prefab.build(root); });
  root.transform_.SetPositionAndRotation(position, rotation);
  return root;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent) {
  BuildScope scope(*this);
  GameObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) Guarded("the template '" + prefab.name + "'", [&] { prefab.build(root); });
  root.transform_.SetLocalPositionAndRotation(prefab.position, prefab.rotation);
  return root;
}

namespace {
// Copies the settings of this one object only; the caller walks the children and copies the
// components.
void CopyTree(Scene& scene, GameObject& original, GameObject& copy) {
  copy.SetTag(original.Tag());
  copy.SetLayer(original.Layer());
  copy.SetActive(original.ActiveSelf());
  const Transform& from = original.transform();
  copy.transform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
  copy.transform().SetLocalScale(from.LocalScale());
  (void)scene;
}
}  // namespace

GameObject& Scene::Instantiate(GameObject& original, Transform* parent) {
  BuildScope scope(*this);
  // Take the original tree as it is now (the copy may land inside it), depth-first
  // with an explicit stack: hierarchies come from data files.
  struct Node {
    GameObject* from;
    int parent;  // index into `nodes`, -1 for the root
  };
  // A parent precedes its children here, so its copy exists when a child needs it. For a root R
  // with children A and B the list is R (-1), A (0), B (0).
  std::vector<Node> nodes;
  std::vector<Node> stack{{&original, -1}};
  while (!stack.empty()) {
    Node n = stack.back();
    stack.pop_back();
    int index = static_cast<int>(nodes.size());
    nodes.push_back(n);
    const auto& ch = n.from->transform_.children_;
    // Pushed in reverse, so the first child is popped first and the copies keep the order of the
    // siblings.
    for (size_t i = ch.size(); i-- > 0;) stack.push_back({&ch[i]->gameObject(), index});
  }
  std::vector<GameObject*> copies;
  copies.reserve(nodes.size());
  for (const Node& n : nodes) {
    Transform* p = n.parent < 0 ? parent : &copies[static_cast<size_t>(n.parent)]->transform_;
    GameObject& copy = CreateObject(n.from->Name(), p);
    copies.push_back(&copy);
    CopyTree(*this, *n.from, copy);
    for (const auto& c : n.from->components_) {
      // A component waiting to be destroyed is left out, as the copy would otherwise outlive the
      // request made on the original.
      if (c->destroyRequested_) continue;
      std::unique_ptr<Component> clone = c->type_ ? c->type_->Clone(*c) : nullptr;
      if (!clone) {
        Log::Error(Format("Cannot copy a component of '{0}': it cannot be copied.", n.from->Name()));
        continue;
      }
      copy.Attach(std::move(clone), *c->type_);
    }
  }
  return *copies.front();
}

GameObject& Scene::Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  // This outer scope keeps the one inside the nested call from awakening the copy before its
  // position and rotation are set.
  BuildScope scope(*this);
  GameObject& copy = Instantiate(original, parent);
  copy.transform_.SetPositionAndRotation(position, rotation);
  return copy;
}

void Scene::Destroy(GameObject& object) {
  // A second request changes nothing, so an object stands in the queue at most once.
  if (object.destroyRequested_ || object.destroyed_) return;
  object.destroyRequested_ = true;
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyRequested_ || component.destroyed_) return;
  component.destroyRequested_ = true;
  destroyComponentQueue_.push_back(&component);
}

void Scene::Destroy(GameObject& object, double seconds) {
  if (seconds <= 0) return Destroy(object);
  // The deadline is in scaled game time: at time 10 with 2.5 seconds it is 12.5, and the object
  // goes in the first frame whose time reaches that. The Ref lets Step drop the entry if the
  // object is gone earlier.
  timedDestroys_.push_back({Ref<GameObject>(object), time_.time + seconds});
}

GameObject* Scene::Find(std::string_view name) const {
  // The search follows creation order, not scene order, and passes over the null holes left by
  // freed objects.
  for (const auto& o : objects_)
    if (o && !o->destroyed_ && !o->IsPendingDestroy() && o->Name() == name) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Scene::OnComponentAttached(Component& c) {
  GameObject& o = c.gameObject();
  // Both cases are only postponed: Awaken handles an object under construction, and ActivateTree
  // an inactive one when it is switched on.
  if (o.constructing_ || !o.activeInHierarchy_) return;
  CallAwake(c);
  // Everything is tested again because Awake may have disabled the component, switched its object
  // off, or already caused OnEnable to run.
  if (c.enabled_ && !c.enabledState_ && o.activeInHierarchy_ && !c.destroyed_) CallEnable(c);
}

void Scene::CallAwake(Component& c) {
  // Set before the callback, so an activation triggered from inside Awake does not call Awake a
  // second time.
  c.awoken_ = true;
  // Before the first frame the value is -1, which lets RunStarts start the component in frame 0.
  // One created during frame 0 gets 0 and waits for frame 1.
  c.createdFrame_ = firstFrameDone_ || inFrame_ ? time_.frameCount : -1;
  c.pendingStart_ = true;
  pendingStart_.push_back(&c);
  c.Publish();
  Guarded("Awake", &c, [&] { c.Awake(); });
}

void Scene::CallEnable(Component& c) {
  // enabled_ is what was asked for, enabledState_ is whether OnEnable has been delivered. It
  // changes before the callback, so nested calls see the new state and do not repeat it.
  c.enabledState_ = true;
  Guarded("OnEnable", &c, [&] { c.OnEnable(); });
}

void Scene::CallDisable(Component& c) {
  c.enabledState_ = false;
  Guarded("OnDisable", &c, [&] { c.OnDisable(); });
}

void Scene::Awaken(GameObject& root) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    if (o->constructing_) {
      // Cleared before the callbacks, so a component that an Awake adds to this object is handled
      // at once by OnComponentAttached; the awoken_ test below then skips it.
      o->constructing_ = false;
      if (o->activeInHierarchy_) {
        // Looping by index with the size read each time, since an Awake may add components and
        // move the array.
        for (size_t i = 0; i < o->components_.size(); ++i) {
          Component& c = *o->components_[i];
          if (c.destroyed_) continue;
          if (!c.awoken_) CallAwake(c);
          if (c.enabled_ && !c.enabledState_ && o->activeInHierarchy_ && !c.destroyed_) CallEnable(c);
        }
      }
    }
    // Children are read after the callbacks, so ones attached by an Awake are visited too. Objects
    // no longer under construction are walked through without callbacks.
    const auto& ch = o->transform_.children_;
    for (size_t i = ch.size(); i-- > 0;) stack.push_back(&ch[i]->gameObject());
  }
}

void Scene::ActivateTree(GameObject& o, bool active) {
  if (o.activeInHierarchy_ == active || o.destroyed_) return;
  o.activeInHierarchy_ = active;
  // Under construction only the state is recorded; Awaken reads it later and makes the calls.
  if (!o.constructing_) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      if (active) {
        if (!o.activeInHierarchy_) break;  // a callback switched it off again
        if (!c.awoken_) CallAwake(c);
        if (c.enabled_ && !c.enabledState_ && o.activeInHierarchy_ && !c.destroyed_) CallEnable(c);
      } else {
        if (c.enabledState_) CallDisable(c);
        // Runs for disabled components as well, because their routines may still be running when
        // the object goes inactive.
        routines_.StopAll(c);
      }
    }
  }
  // Callbacks may have changed the state or the children again.
  std::vector<Transform*> children = o.transform_.children_;
  for (Transform* child : children) {
    // A callback may have moved this child elsewhere since the list was copied; its state then
    // depends on its new parent.
    if (child->parent_ != &o.transform_) continue;
    GameObject& co = child->gameObject();
    // Uses the object's present state rather than the argument, in case a callback reversed it. A
    // child whose own switch is off stays inactive under an active parent.
    ActivateTree(co, o.activeInHierarchy_ && co.activeSelf_);
  }
}

void Scene::Start() {
  if (started_) return;
  // Set before the callbacks: from here on Building() is true only inside a scope, so objects
  // created by an Awake outside one get their callbacks right away.
  started_ = true;
  std::vector<GameObject*> built = std::move(toAwaken_);
  toAwaken_.clear();
  for (GameObject* o : built) {
    if (!o->constructing_ || o->destroyed_) continue;
    GameObject* top = o;
    for (Transform* p = top->transform_.parent_; p && p->gameObject().constructing_; p = p->parent_)
      top = &p->gameObject();
    Awaken(*top);
  }
  // When Step starts the scene, inFrame_ is still false here, so no component is held back to a
  // later frame.
  RunStarts();
}

namespace {
// Compares order, then rank, then sequence: (0, 5, 9) comes before (0, 5, 12), and both come
// before (1, 2, 3).
bool Before(int orderA, uint32_t rankA, uint64_t seqA, int orderB, uint32_t rankB, uint64_t seqB) {
  if (orderA != orderB) return orderA < orderB;
  if (rankA != rankB) return rankA < rankB;
  return seqA < seqB;
}
}  // namespace

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  std::vector<Component*> keep;
  for (Component* c : pendingStart_) {
    if (c->destroyed_ || !c->pendingStart_) continue;
    // Created during this frame: it starts at the next frame's per-frame phase.
    if (inFrame_ && c->createdFrame_ >= time_.frameCount) {
      keep.push_back(c);
    } else {
      batch.push_back(c);
    }
  }
  // Replaced before any Start runs, so components created by a Start are appended to the new list
  // and stay out of this batch.
  pendingStart_ = std::move(keep);
  if (batch.empty()) return;
  for (Component* c : batch) {
    // The execution order is read here and cached. Sorting, merging and removal all use the cached
    // value.
    c->order_ = c->ExecutionOrder();
    // A stale rank would sort the component by its object's former place, so it forces a fresh
    // ranking of the whole scene first.
    if (c->gameObject_->rankStale_) orderDirty_ = true;
  }
  RefreshOrder();
  std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
    return Before(a->order_, a->gameObject_->sceneRank_, a->sequence_, b->order_, b->gameObject_->sceneRank_,
                  b->sequence_);
  });
  std::vector<Component*> started;
  for (Component* c : batch) {
    if (c->destroyed_) continue;
    if (!c->enabledState_) {
      pendingStart_.push_back(c);  // starts once it is enabled
      continue;
    }
    c->pendingStart_ = false;
    c->started_ = true;
    started.push_back(c);
    Guarded("Start", c, [&] { c->Start(); });
  }
  InsertStarted(started);
}

void Scene::InsertStarted(std::vector<Component*>& started) {
  if (started.empty()) return;
  for (Component* c : started)
    if (c->gameObject_->rankStale_) orderDirty_ = true;
  RefreshOrder();  // a Start may have moved things
  std::vector<Entry> fresh;
  fresh.reserve(started.size());
  for (Component* c : started) {
    if (c->destroyed_) continue;
    // Marked only after RefreshOrder, which lays out every listed component; marked earlier, these
    // would be placed there and then inserted a second time below.
    c->listed_ = true;
    c->rank_ = c->gameObject_->sceneRank_;
    fresh.push_back({c->order_, c->rank_, c->sequence_, c});
  }
  auto before = [](const Entry& a, const Entry& b) {
    return Before(a.order, a.rank, a.sequence, b.order, b.rank, b.sequence);
  };
  std::sort(fresh.begin(), fresh.end(), before);
  // A newcomer joins all three lists. RunList takes it out of a list after its first call there if
  // the matching flag says it has no such callback.
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) {
    auto middle = static_cast<std::ptrdiff_t>(list->size());
    list->insert(list->end(), fresh.begin(), fresh.end());
    // Both halves are already sorted, so a merge is enough and avoids sorting the full list for a
    // few newcomers.
    std::inplace_merge(list->begin(), list->begin() + middle, list->end(), before);
  }
}

void Scene::NoteHierarchyChanged(Transform& moved) {
  if (orderDirty_) return;
  // Walk what moved: a component of the per-frame lists among it needs the lists laid
  // out again; otherwise only these objects' ranks go stale.
  rankStack_.assign(1, &moved);
  std::vector<GameObject*> stale;
  while (!rankStack_.empty()) {
    Transform* t = rankStack_.back();
    rankStack_.pop_back();
    for (const auto& owned : t->owner_->components_) {
      const Component& c = *owned;
      if (c.destroyed_) continue;
      // Components waiting for Start count too, as RunStarts is about to sort them by rank. A
      // listed one with all three flags set has no callback whose order could matter.
      if (c.pendingStart_ || (c.listed_ && !(c.noUpdate_ && c.noLateUpdate_ && c.noFixedUpdate_))) {
        orderDirty_ = true;
        rankStack_.clear();
        return;
      }
    }
    stale.push_back(t->owner_);
    for (Transform* child : t->children_) rankStack_.push_back(child);
  }
  // Marked only once the whole moved tree proved free of such components; otherwise the full
  // ranking refreshes these ranks anyway.
  for (GameObject* o : stale) o->rankStale_ = true;
}

void Scene::TellHierarchyChanged(Transform& moved, Transform* oldParent) {
  for (const auto& slot : modules_) slot.module->OnHierarchyChanged(moved, oldParent);
}

void Scene::RefreshOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  // One walk ranks every object and lays the lists out again in scene order, each
  // component where its flags say it belongs; then a stable pass groups them by order.
  std::vector<Entry>* lists[] = {&updates_, &lateUpdates_, &fixedUpdates_};
  for (auto& scratch : orderScratch_) scratch.clear();
  uint32_t rank = 0;
  // Reversed so that the first root lies on top of the stack and receives rank 0.
  rankStack_.assign(roots_.rbegin(), roots_.rend());
  while (!rankStack_.empty()) {
    // Objects and components lie scattered on the heap: fetch, a few places down the
    // stack, the transform, then its object's component list, then the list's items,
    // then the first component, each step reading only what the one before fetched.
    const size_t n = rankStack_.size();
    if (n > 24) __builtin_prefetch(rankStack_[n - 25]);
    if (n > 16) __builtin_prefetch(&rankStack_[n - 17]->owner_->components_);
    if (n > 8) __builtin_prefetch(rankStack_[n - 9]->owner_->components_.data());
    if (n > 4) {
      const auto& comps = rankStack_[n - 5]->owner_->components_;
      if (!comps.empty()) __builtin_prefetch(comps.front().get());
    }
    Transform* t = rankStack_.back();
    rankStack_.pop_back();
    GameObject& o = *t->owner_;
    o.sceneRank_ = rank;
    o.rankStale_ = false;
    for (const auto& owned : o.components_) {
      Component* c = owned.get();
      if (!c->listed_ || c->destroyed_) continue;
      // The component's copy of the rank must equal the one in its entries, since ForgetComponent
      // searches by it.
      c->rank_ = rank;
      const Entry e{c->order_, rank, c->sequence_, c};
      if (!c->noUpdate_) orderScratch_[0].push_back(e);
      if (!c->noLateUpdate_) orderScratch_[1].push_back(e);
      if (!c->noFixedUpdate_) orderScratch_[2].push_back(e);
    }
    ++rank;
    for (size_t i = t->children_.size(); i-- > 0;) rankStack_.push_back(t->children_[i]);
  }
  // Ranks run from 0 without gaps, so the count is the next free rank for an object added at the
  // end of the scene.
  nextRank_ = rank;
  for (int l = 0; l < 3; ++l) {
    std::vector<Entry>& built = orderScratch_[l];
    std::vector<Entry>& list = *lists[l];
    list.clear();
    // Few distinct order values exist: one pass per value keeps scene order within each.
    std::vector<int> orders;
    for (const Entry& e : built)
      if (orders.empty() || orders.back() != e.order)
        if (std::find(orders.begin(), orders.end(), e.order) == orders.end()) orders.push_back(e.order);
    std::sort(orders.begin(), orders.end());
    if (orders.size() <= 1) {
      // With a single order value the walk has already produced the final sequence. Swapping also
      // hands the old buffer back as scratch space, so its memory is reused.
      std::swap(list, built);
      continue;
    }
    // With orders 0, -5, 0 in scene order, the first pass takes the -5 entry and the second both
    // zeros, still in scene order.
    for (int order : orders)
      for (const Entry& e : built)
        if (e.order == order) list.push_back(e);
  }
}

void Scene::RunList(std::vector<Entry>& list, Callback which) {
  // Components lie scattered on the heap: fetching the one a few places ahead while this
  // one runs hides most of the wait for memory (a sixth of a frame with 10,000 of them).
  // Its flags and a derived class's first fields take two cache lines. Prefetching an
  // emptied entry (null) is harmless.
  constexpr size_t kAhead = 16;
  if (orderDirty_) RefreshOrder();
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + kAhead < list.size()) {
      const char* ahead = reinterpret_cast<const char*>(list[i + kAhead].component);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    Component* c = list[i].component;
    // Disabled components keep their entries and are merely skipped, so switching one on again
    // needs no list change.
    if (!c || !c->enabledState_) continue;
    switch (which) {
      case Callback::Update:
        Guarded("Update", c, [c] { c->Update(); });
        // The flag is looked at after the call, and the entry is emptied rather than erased,
        // because erasing would shift the entries this loop has yet to visit.
        if (c->noUpdate_) list[i].component = nullptr, listsDirty_ = true;
        break;
      case Callback::LateUpdate:
        Guarded("LateUpdate", c, [c] { c->LateUpdate(); });
        if (c->noLateUpdate_) list[i].component = nullptr, listsDirty_ = true;
        break;
      case Callback::FixedUpdate:
        Guarded("FixedUpdate", c, [c] { c->FixedUpdate(); });
        if (c->noFixedUpdate_) list[i].component = nullptr, listsDirty_ = true;
        break;
    }
  }
}

void Scene::AddStep(Phase phase, std::function<void()> step) {
  steps_[static_cast<int>(phase)].push_back(std::move(step));
}

void Scene::RunPhase(Phase phase) {
  auto& steps = steps_[static_cast<int>(phase)];
  // The size is read on each turn, so a step added to this phase by a running step still runs in
  // the same pass.
  for (size_t i = 0; i < steps.size(); ++i) Guarded("an engine step", [&] { steps[i](); });
}

void Scene::Step(double deltaTime, double unscaledDeltaTime) {
  if (!started_) Start();
  // The count stays 0 throughout the first frame and grows at the beginning of each later one.
  if (firstFrameDone_) ++time_.frameCount;
  inFrame_ = true;

  // Clamped first and scaled after: 0.5 s with a maximum of 0.1 and a scale of 2 gives 0.2. The
  // unscaled clock takes its argument unchanged.
  double dt = std::min(std::max(deltaTime, 0.0), time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = dt;
  time_.unscaledDeltaTime = unscaledDeltaTime;
  time_.time += dt;
  time_.unscaledTime += unscaledDeltaTime;

  RunPhase(Phase::Input);

  // The remainder carries over. With 0.02 s steps, a frame of 0.05 s runs two and leaves 0.01;
  // another such frame brings it to 0.06 and runs three.
  fixedAccumulator_ += dt;
  // A small tolerance keeps 0.02 s steps from drifting out of their frame.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    // Code in FixedUpdate and the Physics phase reads the fixed step from deltaTime; the frame's
    // own value is put back after each step.
    time_.deltaTime = time_.fixedDeltaTime;
    RunList(fixedUpdates_, Callback::FixedUpdate);
    RunPhase(Phase::Physics);
    time_.deltaTime = dt;
    time_.inFixedTimeStep = false;
  }

  // Placed before Update, so a component that starts now is already in the lists and gets its
  // first Update in this same frame.
  RunStarts();
  RunList(updates_, Callback::Update);
  routines_.Advance();
  RunPhase(Phase::Tweens);
  RunPhase(Phase::Navigation);
  RunList(lateUpdates_, Callback::LateUpdate);
  RunPhase(Phase::Render);

  if (!timedDestroys_.empty()) {
    // Destroy only queues the object and calls nothing back, so timedDestroys_ cannot grow while
    // it is being walked. Running before the flush, an expired object goes in this frame.
    std::vector<TimedDestroy> keep;
    for (auto& d : timedDestroys_) {
      if (GameObject* o = d.object.Get()) {
        if (time_.time >= d.at) {
          Destroy(*o);
        } else {
          keep.push_back(d);
        }
      }
    }
    timedDestroys_ = std::move(keep);
  }
  FlushDestroyed();
  RunPhase(Phase::EndOfFrame);
  // Emptied entries are erased here, after the frame's list loops have finished.
  CompactLists();
  firstFrameDone_ = true;
}

void Scene::Quit() {
  if (quitting_) return;
  quitting_ = true;
  // The order is fixed before any callback runs, so a handler that moves or creates objects cannot
  // disturb the walk.
  std::vector<GameObject*> order;
  std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    order.push_back(&t->gameObject());
    for (size_t i = t->children_.size(); i-- > 0;) stack.push_back(t->children_[i]);
  }
  for (GameObject* o : order) {
    if (o->destroyed_ || !o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabledState_) Guarded("OnApplicationQuit", &c, [&] { c.OnApplicationQuit(); });
    }
  }
}

// ---------------------------------------------------------------- destruction

void Scene::FlushDestroyed() {
  bool any = false;
  // OnDisable and OnDestroy may request further destruction, so this repeats until both queues
  // stay empty.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    any = true;
    std::vector<Component*> comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (Component* c : comps)
      if (!c->destroyed_ && !c->gameObject().destroyed_) DestroyComponentNow(*c);
    std::vector<GameObject*> objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : objs)
      if (!o->destroyed_) DestroyNow(*o);
  }
  // Objects are freed only after the loop, so a queued component whose object was destroyed in an
  // earlier pass can still be examined.
  if (any) FreeDestroyed();
}

void Scene::FreeDestroyed() {
  if (freed_.empty()) return;
  std::vector<GameObject*> gone = std::move(freed_);
  freed_.clear();
  // Slots follow creation order, so sorting by slot gives the order in which the objects were
  // made.
  std::sort(gone.begin(), gone.end(), [](const GameObject* a, const GameObject* b) { return a->slot_ < b->slot_; });
  // Out of the list first, then freed: a destructor may look at the scene.
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.reserve(gone.size());
  for (GameObject* o : gone) owned.push_back(std::move(objects_[o->slot_]));
  holes_ += gone.size();
  // Closing up needs more than 64 holes and more than half the list empty: 200 slots with 100
  // holes stay as they are, and one more hole triggers it.
  if (holes_ > 64 && holes_ * 2 > objects_.size()) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    holes_ = 0;
  }
  owned.clear();
}

void Scene::DestroyNow(GameObject& root, bool unlink) {
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    tree.push_back(o);
    const auto& ch = o->transform_.children_;
    for (size_t i = ch.size(); i-- > 0;) stack.push_back(&ch[i]->gameObject());
  }
  // Each stage covers the whole tree before the next begins: all OnDisable calls, then routines,
  // then OnDestroy, then modules. An OnDestroy can therefore still reach the other objects of the
  // tree.
  for (GameObject* o : tree) {
    o->destroyRequested_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabledState_) CallDisable(c);
    }
  }
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) routines_.StopAll(*o->components_[i]);
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component that was never awakened, such as one on an object that was never active, gets
      // no OnDestroy.
      if (c.awoken_ && !c.destroyed_) Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    }
  for (GameObject* o : tree)
    for (const auto& slot : modules_) slot.module->OnObjectDestroyed(*o);

  // Take the tree out of the hierarchy, then mark it gone.
  Transform& rt = root.transform_;
  if (unlink || rt.parent_) {
    auto& siblings = rt.SiblingList();
    if (auto it = std::find(siblings.begin(), siblings.end(), &rt); it != siblings.end()) siblings.erase(it);
  }
  rt.parent_ = nullptr;
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      routines_.StopAll(*c);  // started during OnDestroy
      ForgetComponent(*c);
      c->destroyed_ = true;
      c->MarkDead();
    }
    Transform& t = o->transform_;
    for (int ch = 0; ch < kTransformWatchChannels; ++ch)
      if (t.queued_ & (1u << ch)) changedTransforms_[ch][static_cast<size_t>(t.queuedAt_[ch])] = nullptr;
    // The queue entries were set to null instead of erased, because other transforms remember
    // their own index in the same list.
    t.queued_ = 0;
    o->destroyed_ = true;
    o->MarkDead();
    freed_.push_back(o);
  }
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.enabledState_) CallDisable(c);
  routines_.StopAll(c);
  if (c.awoken_) Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
  routines_.StopAll(c);
  ForgetComponent(c);
  c.destroyed_ = true;
  c.MarkDead();
  auto& list = c.gameObject().components_;
  // Unlike an object, the component is freed right here, so this comes last and the reference must
  // not be used afterwards.
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Scene::ForgetComponent(Component& c) {
  // Still waiting for its first frame (one switched off before it, say): the waiting
  // list must not keep a component that is about to be freed.
  if (c.pendingStart_) std::erase(pendingStart_, &c);
  c.pendingStart_ = false;
  // A component that has not started is in none of the per-frame lists.
  if (!c.started_) return;
  // The key uses the cached order and rank, not the object's present rank. The entries hold the
  // same values even while a new layout is due.
  Entry key{c.order_, c.rank_, c.sequence_, &c};
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) {
    auto it = std::lower_bound(list->begin(), list->end(), key, [](const Entry& a, const Entry& b) {
      return Before(a.order, a.rank, a.sequence, b.order, b.rank, b.sequence);
    });
    // The component may be missing from a list it has no callback for, and the search then stops
    // at another entry; the sequence tells them apart.
    if (it != list->end() && it->sequence == c.sequence_) {
      // The entry keeps its keys, so the list stays sorted for later searches and merges until it
      // is compacted.
      it->component = nullptr;
      listsDirty_ = true;
    }
  }
}

void Scene::CompactLists() {
  if (!listsDirty_) return;
  auto gone = [](const Entry& e) { return e.component == nullptr; };
  std::erase_if(updates_, gone);
  std::erase_if(lateUpdates_, gone);
  std::erase_if(fixedUpdates_, gone);
  listsDirty_ = false;
}

void Scene::NoteTransformChanged(Transform& t, uint8_t channels) {
  for (int ch = 0; ch < kTransformWatchChannels; ++ch) {
    const auto bit = static_cast<uint8_t>(1u << ch);
    // Skips channels that were not asked for and those already holding this transform, so many
    // moves between two calls make one entry.
    if (!(channels & bit) || (t.queued_ & bit)) continue;
    t.queued_ |= bit;
    // The index lets DestroyNow clear this entry without searching the list.
    t.queuedAt_[ch] = static_cast<int>(changedTransforms_[ch].size());
    changedTransforms_[ch].push_back(&t);
  }
}

std::vector<Transform*> Scene::TakeChangedTransforms(TransformWatch channel) {
  const int ch = static_cast<int>(channel);
  const auto bit = static_cast<uint8_t>(1u << ch);
  std::vector<Transform*> out = std::move(changedTransforms_[ch]);
  changedTransforms_[ch].clear();
  std::erase(out, nullptr);
  for (Transform* t : out) {
    // Clearing the bit lets the next change queue the transform again; bits of other channels stay
    // set.
    t->queued_ = static_cast<uint8_t>(t->queued_ & ~bit);
    t->NoteDrained();
  }
  return out;
}

void Scene::TearDown() {
  tearingDown_ = true;
  routines_.StopEverything();
  // Give every object its disable and destruction callbacks, like at the end of a frame,
  // until nothing new appears.
  for (int round = 0; round < 8 && ObjectCount() > 0; ++round) {
    // A copy, because callbacks may add or remove roots. Rounds are limited to eight, so an
    // OnDestroy that keeps creating objects cannot hold up the teardown forever.
    std::vector<Transform*> roots = roots_;
    for (Transform* r : roots)
      if (!r->gameObject().destroyed_) DestroyNow(r->gameObject(), false);
    // Destroyed roots leave the list before FreeDestroyed, since this test reads objects that are
    // about to be freed.
    std::erase_if(roots_, [](const Transform* t) { return t->gameObject().destroyed_; });
    FreeDestroyed();
  }
  routines_.StopEverything();
  // Whatever survived the rounds is freed without callbacks, while the modules still exist.
  objects_.clear();
  holes_ = 0;
  freed_.clear();
  roots_.clear();
  while (!modules_.empty()) modules_.pop_back();  // last added goes first
  ResetSceneStatics();
}

}  // namespace engine
