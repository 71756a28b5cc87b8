/*
 * Derives the vertical field of view from the screen's shape, at creation and again each late
 * step, so a changed aspect is picked up.
 */
#include "camera/camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace haulhold {

float CameraFit::FieldOfViewFor(float aspect) const {
  if (!(aspect > 0)) return fieldOfView;
  float halfAcross = std::clamp(minHorizontalFieldOfView, 1.0f, 170.0f) * 0.5f * engine::Mathf::Deg2Rad;
  // For 40 degrees across at aspect 0.5, this gives about 72 vertical degrees, which replaces 50;
  // at 16:9 it gives about 23, so 50 stays.
  float vertical = 2 * std::atan(std::tan(halfAcross) / aspect) * engine::Mathf::Rad2Deg;
  return std::clamp(std::max(fieldOfView, vertical), 1.0f, 170.0f);
}

void CameraFit::Awake() {
  camera_ = GetComponent<engine::Camera>();
  Apply();
}

void CameraFit::LateUpdate() { Apply(); }

void CameraFit::Apply() {
  engine::Camera* camera = camera_.Get();
  if (camera) camera->SetFieldOfView(FieldOfViewFor(camera->Aspect()));
}

}  // namespace haulhold
