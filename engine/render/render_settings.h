#pragma once
// The scene's look beyond its objects: fog, the sky and the ambient light. Colour
// themes write the fog colour here; a backend reads it every frame.
#include <memory>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public SceneModule {
 public:
  explicit RenderSettings(Scene& scene) : SceneModule(scene) {}

  bool fog = false;
  Color fogColor = Color::grey();
  FogMode fogMode = FogMode::Linear;
  float fogStartDistance = 0;   // linear fog
  float fogEndDistance = 300;   // linear fog
  float fogDensity = 0.01f;     // exponential fog
  std::shared_ptr<Material> skybox;  // none: the camera's background colour
  Color ambientLight = {0.2f, 0.2f, 0.2f, 1};

  // A point the camera keeps in sight through whatever stands before it (a player's
  // character behind a building): lit surfaces nearer the camera than the point by more
  // than `margin`, above the world height `floor` and within `radius` world units of it
  // across the view are thinned away in a fine dither, thinnest at the middle. Off while
  // `radius` is 0. The ground (below the floor) and the point's own surroundings (within
  // the margin) are never thinned.
  struct SeeThrough {
    Vector3 point;
    float radius = 0;
    float margin = 1;
    float floor = 0;
  };
  SeeThrough seeThrough;
};

}  // namespace engine
