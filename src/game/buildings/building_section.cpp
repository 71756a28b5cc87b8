/*
 * Switches a section's objects on and off and selects its visible model, with a scale punch
 * tracked under the section's own transform.
 */
#include "game/buildings/building_section.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/buildings/building.h"

namespace haulhold {

void BuildingSection::ShowParts() {
  for (const auto& part : parts)
    if (part) part->SetActive(true);
}

void BuildingSection::HideParts() {
  for (const auto& part : parts)
    if (part) part->SetActive(false);
}

void BuildingSection::SetModel(int indexOfRenderer) {
  for (size_t i = 0; i < models.size(); ++i) {
    engine::Renderer* model = models[i];
    if (!model) continue;
    // With three models, index 1 shows and punches model 1 and hides 0 and 2; index 3 matches
    // none.
    if (static_cast<int>(i) == indexOfRenderer) {
      model->gameObject().SetActive(true);
      PopupModel(model->transform());
    } else {
      model->gameObject().SetActive(false);
    }
  }
}

void BuildingSection::PopupModel(engine::Transform& model) {
  auto& tweens = scene().Module<engine::Tweens>();
  // The punch's id is the section's transform, not the model's, so one still running on the
  // previous model is ended too.
  tweens.Kill(transform());
  tweens.PunchScale(model, {0.15f, 0.15f, 0.15f}, 0.2f, 7, 0.5f).SetId(transform());
}

void BuildingSection::OnDestroy() { scene().Module<engine::Tweens>().Kill(transform()); }

}  // namespace haulhold
