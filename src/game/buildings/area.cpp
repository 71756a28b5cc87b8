/*
 * Keeps the drawn disc and the measured one the same size, since SetSize writes both the
 * collider's radius and the material's cutoffs.
 */
#include "game/buildings/area.h"

#include "engine/core/game_object.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace haulhold {

// At world scale 10 and normalized size 0.8 the collider's radius is 0.4 and the result 4. Only x
// is read, so the scale should be uniform.
float Area::Radius() const { return transform().LossyScale().x * sphereCollider->Radius(); }

void Area::SetColor(engine::Color color) {
  engine::Material& m = renderer->GetMaterial();
  m.SetColor("_ForegroundColor", color.WithAlpha(0.5f));
  m.SetColor("_BackgroundColor", color.WithAlpha(0.9f));
}

void Area::SetSize(float normalizedSize) {
  currentNormalizedSize_ = normalizedSize;
  sphereCollider->SetRadius(0.5f * normalizedSize);
  engine::Material& m = renderer->GetMaterial();
  m.SetFloat("_BackgroundCutoff", 1 - normalizedSize);
  // The foreground is cut off one stroke sooner, which leaves the border: size 0.8 with stroke
  // 0.05 gives 0.2 and 0.25.
  m.SetFloat("_ForegroundCutoff", 1 - normalizedSize + strokeWidth);
}

bool Area::Contains(engine::Vector3 point) const {
  const float r = Radius();
  // Compares squares to avoid a root; a point exactly on the edge counts as inside.
  return (transform().Position() - point).sqrMagnitude() <= r * r;
}

void Area::Show() { gameObject().SetActive(true); }

void Area::Hide() { gameObject().SetActive(false); }

}  // namespace haulhold
