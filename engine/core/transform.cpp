/*
 * Stores placement as local values and derives the world matrix and rotation lazily. Setters write
 * local values and mark the subtree dirty; world getters clean the ancestors first, then this
 * transform. World setters convert through the parent into local values. Marking also queues
 * watched transforms in the scene's change lists, so a write to placement has to end in MarkDirty.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  MarkDirty();
}

void Transform::UpdateWorld() const {
  // A clean transform has only clean ancestors, so there is no need to look upward here.
  if (!dirty_) return;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  // SetParent sets dirty_ by hand before marking; a stale mark here would then make MarkDirty
  // return before it queued anything.
  subtreeMarked_ = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return {world_.m[3][0], world_.m[3][1], world_.m[3][2]};
}

void Transform::SetPosition(Vector3 p) {
  // Undoes the parent's whole matrix, scale included: under an unrotated parent at x 10 with scale
  // 2, world x 14 becomes local x 2.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent times local, so the parent's inverse has to stand on the left.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (Quaternion::Inverse(parent_->Rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.normalized();
  }
  MarkDirty();
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  // Reads local values only, so it works on a dirty transform too: scales 2, 3 and 0.5 up the
  // chain give 3.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  return LocalToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - Position();
  // A target at this very position gives no direction, so the rotation stays as it is.
  if (d.sqrMagnitude() < Vector3::kEpsilonSq) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::MarkDirty() {
  // If this transform is dirty, so is everything below it (cleaning one cleans its
  // ancestors first), but watched ones below may have left their change lists since:
  // walk the subtree unless nothing below has.
  if (dirty_ && subtreeMarked_) return;
  dirty_ = true;
  // Reports only channels that are watched and not yet queued: watched 0b11 with queued 0b01
  // leaves 0b10, the Rendering channel.
  if (uint8_t fresh = watched_ & ~queued_) owner_->scene().NoteTransformChanged(*this, fresh);
  for (Transform* c : children_) c->MarkDirty();
  subtreeMarked_ = true;
}

// Leaves dirty_ alone: without the mark, the next MarkDirty on an ancestor walks down again and
// can queue the drained transform anew.
void Transform::NoteDrained() {
  // To the top: an object made below a marked one starts unmarked itself.
  for (Transform* t = this; t; t = t->parent_) t->subtreeMarked_ = false;
}

// The list follows the current parent_, so SetParent calls this once before changing parent_ and
// once after to get the old and the new list.
std::vector<Transform*>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : owner_->scene().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make every walk up the parents endless.
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::Error(Format("Cannot make '{0}' a child of itself or of its own child.", owner_->Name()));
    return;
  }
  // Taken before the relink, because afterwards they would be computed through the new parent.
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();

  auto& oldList = SiblingList();
  // Relies on a transform being in its sibling list at all times; erasing end() would be
  // undefined.
  oldList.erase(std::find(oldList.begin(), oldList.end(), this));
  Transform* oldParent = parent_;
  parent_ = parent;
  SiblingList().push_back(this);
  owner_->scene().NoteHierarchyChanged(*this);

  if (worldPositionStays) {
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 becomes local 3. A zero parent axis cannot be
    // divided out, so the world value is stored as the local one.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    dirty_ = true;
    SetPositionAndRotation(worldPos, worldRot);
  } else {
    MarkDirty();
  }
  // Called after links and placement are settled, so that code reacting to it reads the new state.
  owner_->OnParentChanged();
  owner_->scene().TellHierarchyChanged(*this, oldParent);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const auto& list = SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  const auto from = it - list.begin();
  list.erase(it);
  // Clamped after the removal, so the index counts places among the other siblings: moving A in A,
  // B, C to 5 clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  if (index != from) {
    owner_->scene().NoteHierarchyChanged(*this);
    owner_->scene().TellHierarchyChanged(*this, parent_);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

// Takes the first child that matches each part and never backtracks: "a/b" fails if the first "a"
// has no "b", even when a second "a" does. An empty path gives null; one trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself, which SetParent's cycle check can rely on.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetWatched(TransformWatch channel, bool watched) {
  const auto bit = static_cast<uint8_t>(1u << static_cast<int>(channel));
  if (!watched) {
    // Left in the list if queued: the channel's next take still reports it once.
    watched_ = static_cast<uint8_t>(watched_ & ~bit);
    return;
  }
  watched_ |= bit;
  // Queuing at once also keeps the ancestors' subtree marks true, since those promise that watched
  // transforms below are already listed.
  if (!(queued_ & bit)) owner_->scene().NoteTransformChanged(*this, bit);
}

}  // namespace engine
