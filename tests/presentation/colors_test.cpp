// Colour themes: applied to the shared sky and water materials and the fog, in turn.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "presentation/colors_controller.h"
#include "tests/support/scene_harness.h"

namespace {

// Steps through three themes and compares the shared materials and the scene's fog with the theme
// that should be current. Each of a theme's five colours puts the value in a different set of
// channels, so swapped fields show up, and the value itself tells the themes apart.
haulhold::ColorTheme Theme(float v) { return {{v, 0, 0, 1}, {0, v, 0, 1}, {0, 0, v, 1}, {v, v, 0, 1}, {0, v, v, 1}}; }

TEST(ColorsController, ThemesTakeTurnsOnTheSharedMaterialsAndTheFog) {
  hh_test::SceneHarness h;
  auto& colors = h.scene().CreateObject("Colors").AddComponent<haulhold::ColorsController>();
  colors.themes = {Theme(0.1f), Theme(0.2f), Theme(0.3f)};
  colors.skyBoxMaterial = std::make_shared<engine::Material>("sky");
  colors.waterMaterial = std::make_shared<engine::Material>("water");
  h.Step();
  // The first call lands on theme 1, not 0, and the third wraps from 2 back to 0.
  for (int expected : {1, 2, 0, 1}) {
    colors.ApplyNextTheme();
    EXPECT_EQ(colors.currentThemeIndex, expected);
    const haulhold::ColorTheme& t = colors.themes[static_cast<size_t>(expected)];
    EXPECT_EQ(colors.skyBoxMaterial->GetColor("_Color0"), t.bgLowerColor);
    EXPECT_EQ(colors.skyBoxMaterial->GetColor("_Color2"), t.bgUpperColor);
    EXPECT_EQ(colors.waterMaterial->GetColor("_Color1"), t.waterUpperColor);
    EXPECT_EQ(colors.waterMaterial->GetColor("_Color2"), t.waterLowerColor);
    EXPECT_EQ(h.scene().Module<engine::RenderSettings>().fogColor, t.fogColor);
  }
  // Without themes nothing moves.
  colors.themes.clear();
  colors.ApplyNextTheme();
  // The index stays at 1, where the last round left it, so an empty list must not reset it.
  EXPECT_EQ(colors.currentThemeIndex, 1);
}

}  // namespace
