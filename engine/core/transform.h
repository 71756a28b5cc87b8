#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with the
// ordered list of its children. World values are cached and recomputed on demand.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class GameObject;
class Scene;

// The parts of the engine that follow transforms' moves. Each channel has its own list
// of changes in the scene (Scene::TakeChangedTransforms), so each drains only its own.
enum class TransformWatch { Physics, Rendering };
inline constexpr int kTransformWatchChannels = 2;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values (relative to the parent).
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 LocalEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // World values.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // The product of the local scales up the chain (exact without skew).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(Vector3 localEulerDeg) { SetLocalRotation(LocalRotation() * Quaternion::Euler(localEulerDeg)); }
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

  // Conversions between this object's local space and the world.
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocalMatrix().MultiplyVector(v); }
  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().inverse(); }

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Re-parents (null for the scene root). With `worldPositionStays` the world position,
  // rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The direct child with this name, or a path "a/b/c" below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // A transform watched on a channel is reported to that channel's change list in the
  // scene whenever its world placement changes (its own move or an ancestor's), and once
  // when the watch starts.
  void SetWatched(TransformWatch channel, bool watched);
  bool IsWatched(TransformWatch channel) const { return (watched_ >> static_cast<int>(channel)) & 1u; }

 private:
  friend class Scene;
  friend class GameObject;

  void MarkDirty();
  void UpdateWorld() const;
  // A watched transform at or below this one left its change list: the ones above can
  // no longer take their subtree as marked.
  void NoteDrained();
  std::vector<Transform*>& SiblingList() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();

  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
  mutable bool dirty_ = true;
  // Dirty, and so is everything below, every watched transform there in its change
  // lists: marking it dirty again has nothing to do. Cleared when it is cleaned or
  // something below leaves a change list.
  mutable bool subtreeMarked_ = false;
  uint8_t watched_ = 0;  // a bit per channel
  uint8_t queued_ = 0;   // a bit per channel: in that change list, at queuedAt_
  int queuedAt_[kTransformWatchChannels] = {};
};

}  // namespace engine
