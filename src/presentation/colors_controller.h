#pragma once
// The colour themes, used in turn, one step per won level: a theme is applied by
// writing its colours into the shared sky and water materials and the fog, so
// everything drawn with them changes at once. The current theme's index is kept in
// the save ("currentThemeIndex"); a saved index that is no theme's (the list was
// shortened) starts again at the first theme.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "presentation/color_theme.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace haulhold {

class ColorsController : public engine::SceneSingleton<ColorsController> {
 public:
  ColorsController() = default;
  ColorsController(const ColorsController&) = default;

  std::vector<ColorTheme> themes;
  std::shared_ptr<engine::Material> skyBoxMaterial;
  std::shared_ptr<engine::Material> waterMaterial;
  // Held for theming; no theme writes them yet.
  std::shared_ptr<engine::Material> environmentMaterial, environmentMaterial2, splineClothMaterial,
      splineClothDarkMaterial, splineCrossroadClothMaterial, splineClothCrossroadDarkMaterial, splineCapsMaterial,
      splineTeethMaterial, sliderMaterial, sliderMaterialDark, sliderMaterialHandle, gemMaterial, roundHeadMaterial,
      characterMaterial, obstaclesMaterial;
  engine::Ref<engine::Transform> environmentsContainer;
  int currentThemeIndex = 0;

  // Only while the index names a theme.
  const ColorTheme* CurrentTheme() const;
  // The default save's handler: loads the index and applies its theme.
  void OnSave();
  void ApplyTheme(const ColorTheme& theme);
  // The next theme, after the last the first.
  void ApplyNextTheme();
  void SaveColorIndex();

  void Awake() override;
};

}  // namespace haulhold
