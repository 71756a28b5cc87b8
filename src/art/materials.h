#pragma once
// The shared materials of the art, one per role. Colour themes write their colours into
// these very objects, so every renderer showing them changes at once. The grass and the
// sand are painted white and take their colour from "_Color"; the other lit ones keep
// "_Color" white so their vertex colours show as painted, and a theme may tint a whole
// role (decoration, say) in one write.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

namespace haulhold {

// One colour a theme writes: the library's shared material of that name, its colour
// property, the colour.
struct ThemeColor {
  const char* material;
  const char* property;
  engine::Color color;
};

// A colour theme. The first five are the colours of the game's own theme records, under
// their names; the rest is what the art adds: the light in the shadows, the grass, the
// sand and a tint over the painted trees, rocks and bushes (white shows them as painted).
struct ArtTheme {
  const char* name;
  engine::Color bgUpperColor;
  engine::Color bgLowerColor;
  engine::Color waterUpperColor;
  engine::Color waterLowerColor;
  engine::Color fogColor;
  engine::Color ambientLight;
  engine::Color grassColor;
  engine::Color sandColor;
  engine::Color environmentTint;

  // Every material colour the theme writes, in the order it writes them: the sky's two
  // ("sky" "_Color0" below, "_Color2" above), the water's two ("water" "_Color1" far,
  // "_Color2" near), then "ground", "sand" and "environment" "_Color". The fog colour
  // and the ambient light go to the scene's render settings instead.
  std::vector<ThemeColor> MaterialColors() const;
};

// A few bright themes, in the order levels take them; the first is the look the scene
// starts with.
const std::vector<ArtTheme>& ArtThemes();

// "lit": flat-shaded vertex colours times "_Color", with fog.
std::shared_ptr<engine::Material> MakeLitMaterial(std::string name, engine::Color tint = engine::Color::white());
// "sky": "_Color0" below, "_Color2" above.
std::shared_ptr<engine::Material> MakeSkyMaterial(const ArtTheme& theme);
// "water": "_Color1" upper, "_Color2" lower.
std::shared_ptr<engine::Material> MakeWaterMaterial(const ArtTheme& theme);
// "ring": the outline ring of resource items, "_Arc1" degrees left out, turned by
// "_Angle", in "_Color"; the whole ring as made.
std::shared_ptr<engine::Material> MakeRingMaterial(std::shared_ptr<engine::Texture2D> ring);
// "territory": the disc of a tower's area, showing nothing until an area sizes it.
std::shared_ptr<engine::Material> MakeTerritoryMaterial();
// "sprite" and "particle": a texture tinted by the renderer's colour.
std::shared_ptr<engine::Material> MakeTexturedMaterial(std::string name, std::string shader,
                                                       std::shared_ptr<engine::Texture2D> texture);

}  // namespace haulhold
