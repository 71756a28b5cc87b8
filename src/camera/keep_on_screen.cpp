#include "camera/keep_on_screen.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace haulhold {

namespace {
// Pixels to move so that [low, high] lies inside [margin, size - margin]; none when it
// cannot fit.
float IntoView(float low, float high, float size, float margin) {
  if (high - low + 2 * margin > size) return 0;
  if (low < margin) return margin - low;
  if (high > size - margin) return (size - margin) - high;
  return 0;
}
}  // namespace

void KeepOnScreen::Start() { home_ = transform().Position(); }

void KeepOnScreen::LateUpdate() {
  engine::Camera* camera = CameraController::GameCamera();
  engine::RectTransform* rect = panel.Get();
  if (!camera || !rect) return;
  const engine::Transform& eye = camera->transform();
  engine::Vector3 right = eye.Right();
  engine::Vector3 up = eye.Up();

  // Where the panel's corners fall on the screen with the panel at its resting place.
  engine::Vector3 offset = right * shift_.x + up * shift_.y;
  float left = INFINITY, rightEdge = -INFINITY, bottom = INFINITY, top = -INFINITY, depth = 0;
  for (const engine::Vector3& corner : rect->WorldCorners()) {
    engine::Vector3 screen = camera->WorldToScreenPoint(corner - offset);
    left = std::min(left, screen.x);
    rightEdge = std::max(rightEdge, screen.x);
    bottom = std::min(bottom, screen.y);
    top = std::max(top, screen.y);
    depth = std::max(depth, screen.z);
  }
  if (!(depth > camera->NearClipPlane())) return;

  float width = static_cast<float>(camera->PixelWidth());
  float height = static_cast<float>(camera->PixelHeight());
  // World units per pixel at the panel's depth.
  float tanHalf = std::tan(camera->FieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
  float unitsPerPixel = 2 * depth * tanHalf / height;
  engine::Vector2 wanted{
      std::clamp(IntoView(left, rightEdge, width, margin) * unitsPerPixel, -maxShift, maxShift),
      std::clamp(IntoView(bottom, top, height, margin) * unitsPerPixel, -maxShift, maxShift)};
  if (std::abs(wanted.x - shift_.x) < 1e-4f && std::abs(wanted.y - shift_.y) < 1e-4f) return;
  shift_ = wanted;
  transform().SetPosition(home_ + right * shift_.x + up * shift_.y);
}

}  // namespace haulhold
