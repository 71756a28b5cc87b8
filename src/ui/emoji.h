#pragma once
// Pops up a random emoji picture: it grows to `scale` times its size, stays `duration`
// seconds, and shrinks away. P pops one (a developer shortcut).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace haulhold {

class Emoji : public engine::Component {
 public:
  Emoji() = default;
  Emoji(const Emoji& other)
      : engine::Component(other), sprites(other.sprites), speed(other.speed), duration(other.duration), scale(other.scale) {}

  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  // Seconds of the grow and of the shrink.
  float speed = 1;
  // Seconds at full size.
  float duration = 1;
  // Full size, times the size it was created with.
  float scale = 2;
  // Found when created.
  engine::Ref<engine::Image> image;
  engine::Vector3 initialScale = engine::Vector3::one();

  void PlayRandom();

  void Awake() override;
  void Update() override;
};

}  // namespace haulhold
