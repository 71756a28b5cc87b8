/*
 * Converts points between world, viewport and screen for a perspective camera and supplies its
 * view and projection matrices. Screen conversions go through the viewport ones, which work from
 * the transform, field of view and aspect and not from the matrices, so a change to the projection
 * has to be made in both. The camera is in the RenderWorld's list only while enabled.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/render/render_world.h"

namespace engine {

// `listed_` is not copied: the copy joins the RenderWorld's list through its own OnEnable.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView_(other.fieldOfView_),
      near_(other.near_),
      far_(other.far_),
      background_(other.background_) {}

Camera::~Camera() {
  if (listed_)
    if (RenderWorld* w = scene().FindModule<RenderWorld>()) w->Remove(*this);
}

void Camera::OnEnable() { scene().Module<RenderWorld>().Add(*this); }
void Camera::OnDisable() { scene().Module<RenderWorld>().Remove(*this); }

// A minimised window may report an empty screen; conversions stay finite.
int Camera::PixelWidth() const { return std::max(1, scene().screen().width); }
int Camera::PixelHeight() const { return std::max(1, scene().screen().height); }

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
  Quaternion inverse = Quaternion::Inverse(transform().Rotation());
  Matrix4x4 r = Matrix4x4::Rotate(inverse);
  // Undoing the rotation turns the position as well, so the translation is the negated position in
  // camera axes; it goes into column 3, as `m` is indexed column first.
  Vector3 t = -(inverse * transform().Position());
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Camera::ProjectionMatrix() const { return Matrix4x4::Perspective(fieldOfView_, Aspect(), near_, far_); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = Quaternion::Inverse(transform().Rotation()) * (world - transform().Position());
  float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  // A point in the camera's own plane has no place on screen; keep it finite.
  float depth = view.z != 0.0f ? view.z : 1e-6f;
  // With a 90 degree field of view (tanHalf 1) and aspect 2, view point (2, 1, 2) gives 0.5 on
  // both axes, so viewport (0.75, 0.75).
  float ndcX = view.x / (depth * tanHalf * Aspect());
  float ndcY = view.y / (depth * tanHalf);
  // z is negative behind the camera, where x and y come out mirrored, so callers must check its
  // sign.
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  float depth = viewport.z;
  // The inverse of WorldToViewportPoint; at depth 0 every viewport point falls on the camera's
  // position.
  Vector3 view{(viewport.x * 2 - 1) * depth * tanHalf * Aspect(), (viewport.y * 2 - 1) * depth * tanHalf, depth};
  return transform().Position() + transform().Rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 eye = transform().Position();
  // At depth 1 the offset from the eye advances exactly 1 along the forward axis, so multiplying
  // it by near_ lands on the near plane. Away from the centre it is longer than 1.
  Vector3 direction = ViewportToWorldPoint({viewport.x, viewport.y, 1}) - eye;
  return Ray(eye + direction * near_, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
