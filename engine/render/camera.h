#pragma once
// A perspective camera over the whole screen. View and projection follow the game's
// left-handed, y-up frame: the view looks along the camera's +z, and the projection
// maps view depth to GL clip space (w = depth), so a GL backend uses them as they are
// (with clockwise front faces).
//
// Conversions: screen points are pixels from the bottom left with y up, viewport points
// run 0..1 the same way, and the z of a screen or viewport point is the distance in
// front of the camera, measured along its forward axis.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  // Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  // What the backend clears to where no sky is drawn.
  const Color& BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  // The scene's screen, at least one pixel each way.
  int PixelWidth() const;
  int PixelHeight() const;
  // Width over height.
  float Aspect() const;

  // World to the camera's own space (the camera's rotation and position undone).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane, away from the camera through the point (its z is ignored).
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  Color background_ = Color::black();
  bool listed_ = false;  // in the RenderWorld's list
};

}  // namespace engine
