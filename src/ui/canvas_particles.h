#pragma once
// Draws a particle system's particles as pictures on the screen canvas, over the
// windows, for effects that belong to the interface (coins flying to a counter). The
// system simulates in the canvas's own world space, where units are screen pixels: its
// particles' positions are pixels and their sizes pixels across. Give the system a
// see-through material so the world's camera draws nothing of it. The pictures follow
// the particles after every frame's steps, so they show the last frame's places.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace haulhold {

class CanvasParticles : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particles;
  std::shared_ptr<const engine::Sprite> sprite;

  // Pictures shown now.
  int Shown() const { return shown_; }

  void LateUpdate() override;

 private:
  std::vector<engine::Ref<engine::Image>> pool_;
  int shown_ = 0;
};

}  // namespace haulhold
