#pragma once
// A scene: its objects, its clocks and random generators, its routines and the
// engine modules (tweens, physics, navigation, interface, audio...) plugged into it.
//
// One frame (Step):
//   1. frameCount grows (0 in the first frame), clocks advance
//   2. Input phase            (the backend's input for the frame is in place)
//   3. fixed steps: FixedUpdate callbacks, then the Physics phase, per 0.02 s step
//   4. first-frame callbacks, then Update callbacks (by execution order, then scene order)
//   5. Routines whose wait is over resume, in start order
//   6. Tweens phase
//   7. Navigation phase
//   8. LateUpdate callbacks
//   9. Render phase
//  10. end of frame: deferred destruction
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"

namespace engine {

enum class Phase { Input, Physics, Tweens, Navigation, Render, EndOfFrame };

// The screen in pixels; positions have their origin at the bottom left.
struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 440;
};

struct SceneConfig {
  uint64_t seed = 0;
  Screen screen;
};

// An engine module attached to a scene (created on first use through Scene::Module<T>).
class SceneModule {
 public:
  explicit SceneModule(Scene& scene) : scene_(scene) {}
  virtual ~SceneModule() = default;
  SceneModule(const SceneModule&) = delete;
  SceneModule& operator=(const SceneModule&) = delete;
  Scene& scene() const { return scene_; }

  // Called at the end of the frame for each object just before it is freed.
  virtual void OnObjectDestroyed(GameObject&) {}
  // `moved` was re-parented (from `oldParent`, null at the root) or reordered among its
  // siblings (then `oldParent` is its parent); its new place and local values are set.
  virtual void OnHierarchyChanged(Transform& /*moved*/, Transform* /*oldParent*/) {}

 private:
  Scene& scene_;
};

class Scene {
 public:
  explicit Scene(SceneConfig config = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // ---- objects
  // A new object at the root, or under `parent` keeping local values at zero.
  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  // A fresh copy of a template, placed at (position, rotation) in the world.
  GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // The same at the template's own placement, taken in `parent`'s space (a line of a
  // panel lands in the panel), in the world's at the root.
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  // A copy of an existing object tree: components are copied, references they hold
  // still point where the originals' did.
  GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

  // Destroys at the end of this frame; from now on the object is pending destruction.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Destroys `object` after `seconds` of game time.
  void Destroy(GameObject& object, double seconds);

  const std::vector<Transform*>& RootObjects() const { return roots_; }
  // The first object with this name, active or not, that is not pending destruction.
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Number of live objects (including ones pending destruction).
  size_t ObjectCount() const { return objects_.size() - holes_; }

  // While a BuildScope lives, new objects are put together without their creation
  // callbacks; they run (for what is active) when the outermost scope ends.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // ---- running
  // Scene start: creation and enable callbacks object by object in scene order, then
  // every first-frame callback. Step starts the scene itself if nobody did.
  void Start();
  bool IsStarted() const { return started_; }
  // The application quits normally: every active component hears OnApplicationQuit,
  // once, in scene order. Drivers call it before the scene ends.
  void Quit();
  bool IsQuitting() const { return quitting_; }
  // The scene is being taken down (its destructor): everything is going at once.
  bool IsTearingDown() const { return tearingDown_; }
  // One frame with this game and real frame time.
  void Step(double deltaTime, double unscaledDeltaTime);
  void Step(double deltaTime) { Step(deltaTime, deltaTime); }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // The game's generator, and a separate one for cosmetic noise.
  Random& random() { return random_; }
  Random& cosmeticRandom() { return cosmeticRandom_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  RoutineScheduler& routines() { return routines_; }
  // The real clock of the application, set by the platform driver.
  void SetRealtimeSinceStartup(float seconds) { time_.realtimeSinceStartup = seconds; }

  // ---- modules
  template <class T>
  T& Module();
  template <class T>
  T* FindModule() const;
  template <class T, class... A>
  T& AddModule(A&&... args);
  // Adds a step to a phase; steps of a phase run in the order they were added.
  void AddStep(Phase phase, std::function<void()> step);

  // Transforms watched on `channel` whose world placement changed since the channel's
  // last call, each once.
  std::vector<Transform*> TakeChangedTransforms(TransformWatch channel);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  // Per-frame lists are sorted by (order, rank, sequence): execution order, then the
  // object's place in scene order, then the order components were added to it.
  struct Entry {
    int order;
    uint32_t rank;
    uint64_t sequence;
    Component* component;
  };
  enum class Callback { Update, LateUpdate, FixedUpdate };

  void Register(GameObject& object, Transform* parent);
  void OnComponentAttached(Component& c);
  void Awaken(GameObject& root);
  void ActivateTree(GameObject& object, bool active);
  void CallAwake(Component& c);
  void CallEnable(Component& c);
  void CallDisable(Component& c);
  void RunStarts();
  void RunList(std::vector<Entry>& list, Callback which);
  void RunPhase(Phase phase);
  void InsertStarted(std::vector<Component*>& started);
  // `moved` was re-parented or reordered among its siblings.
  void NoteHierarchyChanged(Transform& moved);
  void TellHierarchyChanged(Transform& moved, Transform* oldParent);
  void RefreshOrder();
  void FlushDestroyed();
  // With `unlink` off a root stays in the root list, marked gone, for the caller to
  // compact once (taking each of many roots out one by one is quadratic).
  void DestroyNow(GameObject& object, bool unlink = true);
  // Frees the objects destroyed since the last call, in the order they were made.
  void FreeDestroyed();
  void DestroyComponentNow(Component& c);
  void ForgetComponent(Component& c);
  void CompactLists();
  void NoteTransformChanged(Transform& t, uint8_t channels);
  void TearDown();
  bool Building() const { return buildDepth_ > 0 || !started_; }

  Time time_;
  Random random_;
  Random cosmeticRandom_;
  Screen screen_;
  RoutineScheduler routines_;

  // Owner of every object, in the order they were made. A freed object leaves a hole
  // (null) and its slot; the list closes up once holes are half of it.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t holes_ = 0;
  std::vector<GameObject*> freed_;  // destroyed, to free at the end of the flush
  std::vector<Transform*> roots_;                      // scene order
  std::vector<GameObject*> toAwaken_;                  // built while not awakening
  std::vector<Component*> pendingStart_;
  std::vector<Entry> updates_, lateUpdates_, fixedUpdates_;
  bool listsDirty_ = false;
  // Scene order: objects carry a rank, their place in a depth-first walk of the roots.
  // A new object at the end of the scene takes the next rank. A change to the hierarchy
  // that moves a component of the per-frame lists sets orderDirty_, and the next
  // per-frame list walks the scene once to rank it afresh and lay the lists out again.
  // Moving (or creating elsewhere) objects with nothing in the lists leaves the lists'
  // order right: only those objects' ranks go stale, and a component that starts on one
  // of them has the scene ranked afresh first. Frames that change nothing pay nothing;
  // an item flying from the ground into a backpack costs its own few objects.
  bool orderDirty_ = false;
  uint32_t nextRank_ = 0;
  std::vector<Transform*> rankStack_;
  std::vector<Entry> orderScratch_[3];
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  // Per watch channel; a destroyed transform's entry is cleared to null in place.
  std::vector<Transform*> changedTransforms_[kTransformWatchChannels];

  struct ModuleSlot {
    const void* type;
    std::unique_ptr<SceneModule> module;
  };
  std::vector<ModuleSlot> modules_;
  // A deque: a step may add another step to its own phase without moving the running one.
  std::deque<std::function<void()>> steps_[6];

  uint64_t nextSequence_ = 1;
  int buildDepth_ = 0;
  bool started_ = false;
  bool firstFrameDone_ = false;
  bool inFrame_ = false;  // the first frame has begun
  bool tearingDown_ = false;
  bool quitting_ = false;
  double fixedAccumulator_ = 0;
};

namespace detail {
template <class T>
struct TypeKey {
  static inline const char key = 0;
};
}  // namespace detail

template <class T>
T* Scene::FindModule() const {
  for (const auto& slot : modules_)
    if (slot.type == &detail::TypeKey<T>::key) return static_cast<T*>(slot.module.get());
  return nullptr;
}

template <class T>
T& Scene::Module() {
  if (T* m = FindModule<T>()) return *m;
  return AddModule<T>();
}

template <class T, class... A>
T& Scene::AddModule(A&&... args) {
  auto m = std::make_unique<T>(*this, std::forward<A>(args)...);
  T& ref = *m;
  modules_.push_back({&detail::TypeKey<T>::key, std::move(m)});
  return ref;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o || o->IsPendingDestroy() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || o->IsPendingDestroy() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    o->CollectComponents(out);
  }
  return out;
}

}  // namespace engine
