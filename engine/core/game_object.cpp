/*
 * Keeps an object's effective active state in step with its own flag and its parent: activation
 * and reparenting both recompute it and hand it to Scene::ActivateTree. Attach takes ownership of
 * a component and wires it in before telling the scene.
 */
#include "engine/core/game_object.h"

#include <atomic>

#include "engine/core/scene.h"

namespace engine {

int detail::NextComponentQuery() {
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A destroyed object stores the new flag but no longer reaches the scene.
  if (destroyed_) return;
  Transform* parent = transform_.Parent();
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  scene_->ActivateTree(*this, parentActive && active);
}

bool GameObject::IsPendingDestroy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (t->gameObject().destroyRequested_) return true;
  return false;
}

void GameObject::Attach(std::unique_ptr<Component> c, const detail::ComponentType& type) {
  Component& ref = *c;
  // Owner, type and sequence are set before OnAttached and the scene see the component; `ref`
  // outlives the move below, since only the pointer changes hands.
  ref.gameObject_ = this;
  ref.type_ = &type;
  ref.sequence_ = scene_->nextSequence_++;
  components_.push_back(std::move(c));
  ref.OnAttached();
  scene_->OnComponentAttached(ref);
}

void GameObject::OnParentChanged() {
  if (destroyed_) return;
  Transform* parent = transform_.Parent();
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  scene_->ActivateTree(*this, parentActive && activeSelf_);
}

}  // namespace engine
