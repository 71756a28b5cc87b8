#pragma once
// Poses the chest window's chest picture from the chest's animator, as the renderer
// poses a character from its own: "Closed" shows the shut chest still, "Shake" wobbles
// it in short bursts to draw the eye, "Open" shows it open with a small pop.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace haulhold {

class ChestLook : public engine::Component {
 public:
  // The states the chest plays.
  static std::shared_ptr<const engine::AnimatorController> Controller();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Image> picture;
  std::shared_ptr<const engine::Sprite> closed, open;

  void LateUpdate() override;
};

}  // namespace haulhold
