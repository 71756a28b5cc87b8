#pragma once
// The scene's look beyond its objects: fog, the sky and the ambient light. Colour
// themes write the fog colour here; a backend reads it every frame.
#include <memory>

#include "engine/core/scene.h"
#include "engine/math/color.h"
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
};

}  // namespace engine
