/*
 * Keeps the picked flag, the collider and the outline in step: picking turns the collider off and
 * hides the outline, dropping reverses both. A change to the fraction list goes through
 * SetOutlineColor, which rebuilds the ring from the whole list.
 */
#include "game/carrying/pickable.h"

#include "engine/physics/collider.h"
#include "game/buildings/fractions_controller.h"
#include "game/carrying/multi_highlight.h"

namespace haulhold {

void Pickable::Pick() {
  isPicked_ = true;
  if (collider) collider->SetEnabled(false);
  HideOutline();
}

void Pickable::Drop() {
  isPicked_ = false;
  if (collider) collider->SetEnabled(true);
  ShowOutline();
}

void Pickable::ShowOutline() {
  if (multiHighlight) multiHighlight->Show();
}

void Pickable::HideOutline() {
  if (multiHighlight) multiHighlight->Hide();
}

void Pickable::SetOutlineColor() {
  if (!multiHighlight) return;
  if (multiHighlight->IsHidden()) multiHighlight->Show();
  std::vector<engine::Color> colors;
  const FractionsController* controller = FractionsController::Instance();
  // With no controller each fraction still gets a sector, in white.
  for (FractionType f : fractions) colors.push_back(controller ? controller->GetColor(f) : engine::Color::white());
  multiHighlight->SetColors(colors);
}

void Pickable::SetFraction(FractionType fraction) {
  fractions = {fraction};
  SetOutlineColor();
}

void Pickable::AddFraction(FractionType fraction) {
  // The ring is rebuilt only if Add returns true.
  if (fraction_list::Add(fractions, fraction)) SetOutlineColor();
}

void Pickable::RemoveFraction(FractionType fraction) {
  fraction_list::RemoveFirst(fractions, fraction);
  if (!fractions.empty()) {
    SetOutlineColor();
  } else {
    HideOutline();
  }
}

}  // namespace haulhold
