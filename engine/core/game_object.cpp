#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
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

void GameObject::Attach(std::unique_ptr<Component> c, Cloner cloner) {
  Component& ref = *c;
  ref.gameObject_ = this;
  ref.cloner_ = cloner;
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
