#pragma once
// A tower's territory: a disc drawn by the territory material and measured by a sphere
// collider. Its radius is the collider's radius times the object's world scale in x,
// so at normalized size 1 an object of world scale s reaches s / 2.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Renderer;
class SphereCollider;
}  // namespace engine

namespace haulhold {

class Area : public engine::Component {
 public:
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<engine::SphereCollider> sphereCollider;
  // Width of the border ring, in normalized units.
  float strokeWidth = 0.05f;

  float CurrentNormalizedSize() const { return currentNormalizedSize_; }
  float Radius() const;

  // The inside half see-through, the border nearly opaque, in this colour.
  void SetColor(engine::Color color);
  void SetSize(float normalizedSize);
  // Within the radius of the area's centre, all three axes counted.
  bool Contains(engine::Vector3 point) const;
  void Show();
  void Hide();

 private:
  float currentNormalizedSize_ = 0;
};

}  // namespace haulhold
