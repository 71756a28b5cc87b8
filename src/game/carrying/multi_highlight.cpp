/*
 * Builds a ring from several sprites: the base sprite takes the first colour, and an instantiated
 * copy is made for each further one and turned to its own sector. Recolouring discards the earlier
 * copies and starts over, so it can be repeated with a different number of colours.
 */
#include "game/carrying/multi_highlight.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace haulhold {

bool MultiHighlight::IsHidden() const { return !gameObject().ActiveSelf(); }

void MultiHighlight::Show() { gameObject().SetActive(true); }

void MultiHighlight::Hide() { gameObject().SetActive(false); }

void MultiHighlight::SetColors(const std::vector<engine::Color>& colors) {
  const std::vector<engine::Transform*> children = transform().Children();
  // Child 0 is the base sprite and stays.
  for (size_t i = 1; i < children.size(); ++i) scene().Destroy(children[i]->gameObject());
  if (colors.empty() || !sprite) return;
  if (colors.size() == 1) return SetParameters(*sprite, colors[0], 0, 0);

  const float s = 360.0f / static_cast<float>(colors.size());
  // Three colours give s = 120: each sprite leaves out 240 degrees, at angles 0, 120 and 240.
  SetParameters(*sprite, colors[0], 360 - s, 0);
  for (size_t i = 1; i < colors.size(); ++i) {
    engine::GameObject& copy = scene().Instantiate(sprite->gameObject(), &transform());
    if (auto* renderer = copy.GetComponent<engine::SpriteRenderer>())
      SetParameters(*renderer, colors[i], 360 - s, s * static_cast<float>(i));
  }
}

void MultiHighlight::SetParameters(engine::SpriteRenderer& renderer, engine::Color color, float arc, float angle) {
  engine::Material& m = renderer.GetMaterial();
  m.SetFloat("_Arc1", arc);
  m.SetFloat("_Angle", angle);
  m.SetColor("_Color", color);
}

}  // namespace haulhold
