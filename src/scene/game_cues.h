#pragma once
// What the game scene adds round the controllers, each a small component:
// - ArtThemeFollower: the colour themes write the sky, the water and the fog; this
//   follows the theme's index and gives the rest of the art's theme (grass, sand, the
//   decoration's tint, the ambient light) at the end of the frame it changed in.
// - CameraCut: when a new level is spawned (the player put at its spawn point), the
//   camera cuts to where it follows from rather than sweeping across the water.
// - ResultCues: when a result window opens, the completed window's stars come in (a
//   won level earns them all: nothing grades a win yet) and the vibration plays the
//   success or failure pattern.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace haulhold {

class CameraAgent;
class Level;
class StarsView;

class ArtThemeFollower : public engine::Component {
 public:
  // For each of the colours controller's themes, the art's theme it is.
  std::vector<int> artThemes;

  void LateUpdate() override;

 private:
  int applied_ = -1;
};

class CameraCut : public engine::Component {
 public:
  engine::Ref<CameraAgent> camera;

  void LateUpdate() override;

 private:
  engine::Ref<Level> cutFor_;
};

class ResultCues : public engine::Component {
 public:
  engine::Ref<StarsView> stars;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnWindowOpened(engine::Component* window);
};

}  // namespace haulhold
