#pragma once
// The shared materials of the art, one per role. Colour themes write the sky's and the
// water's colours into these very objects, so every renderer showing them changes at
// once; the lit ones keep "_Color" white so their vertex colours show as painted and a
// theme may tint a whole role (ground, decoration, buildings) in one write.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

namespace haulhold {

// The colours a theme gives the sky, the water and the fog, under the names the
// game's colour themes use.
struct ArtTheme {
  engine::Color bgUpperColor;
  engine::Color bgLowerColor;
  engine::Color waterUpperColor;
  engine::Color waterLowerColor;
  engine::Color fogColor;
};

// A few bright themes; the first is the look the scene starts with.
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
