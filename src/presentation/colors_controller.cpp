/*
 * Loads the saved theme index once the default save arrives, and writes the chosen theme's colours
 * into the materials and the fog. Stepping to the next theme changes the picture and the index in
 * memory; storing the index is a separate call.
 */
#include "presentation/colors_controller.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "save/kovo.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

void ColorsController::Awake() { Kovo::OnDefaultSavePulled().Add(this, &ColorsController::OnSave); }

const ColorTheme* ColorsController::CurrentTheme() const {
  if (currentThemeIndex < 0 || currentThemeIndex >= static_cast<int>(themes.size())) return nullptr;
  return &themes[static_cast<size_t>(currentThemeIndex)];
}

void ColorsController::OnSave() {
  currentThemeIndex = Kovo::Load<int>("currentThemeIndex", 0);
  // With no themes the loaded index is kept and the materials stay as they are.
  if (themes.empty()) return;
  if (!CurrentTheme()) {
    engine::Log::Warning(engine::Format("ColorsController - the saved theme {0} is not one of the {1} themes; the first is used",
                                        currentThemeIndex, themes.size()));
    currentThemeIndex = 0;
  }
  ApplyTheme(*CurrentTheme());
}

void ColorsController::ApplyTheme(const ColorTheme& theme) {
  // Either material may be unset; the rest of the theme is still applied.
  if (skyBoxMaterial) {
    skyBoxMaterial->SetColor("_Color0", theme.bgLowerColor);
    skyBoxMaterial->SetColor("_Color2", theme.bgUpperColor);
  }
  if (waterMaterial) {
    waterMaterial->SetColor("_Color1", theme.waterUpperColor);
    waterMaterial->SetColor("_Color2", theme.waterLowerColor);
  }
  scene().Module<engine::RenderSettings>().fogColor = theme.fogColor;
}

void ColorsController::ApplyNextTheme() {
  if (themes.empty()) return;
  // With three themes the index runs 0, 1, 2, 0.
  currentThemeIndex = currentThemeIndex + 1 < static_cast<int>(themes.size()) ? currentThemeIndex + 1 : 0;
  // A negative index can still be negative after the step, and CurrentTheme would then return
  // null.
  if (currentThemeIndex < 0) currentThemeIndex = 0;
  ApplyTheme(*CurrentTheme());
}

// ApplyNextTheme does not save, so its step is lost on a restart unless this follows.
void ColorsController::SaveColorIndex() { Kovo::Save("currentThemeIndex", currentThemeIndex); }

}  // namespace haulhold
