/*
 * Holds the table of colour themes and makes the art's shared materials, each created on a named
 * shader and given its starting property values. A theme's colours take two routes: the sky and
 * water makers read them while building a material, and MaterialColors lists them as material,
 * property and colour, ready to be written into materials that already exist. Both routes have to
 * pair the same property with the same colour, or applying the starting theme again would change
 * the look.
 */
#include "art/materials.h"

#include "art/palette.h"

namespace haulhold {

using engine::Color;
using engine::Material;

// The table is built on the first call and kept until the program ends, so the reference, and
// pointers to its themes, can be held.
const std::vector<ArtTheme>& ArtThemes() {
  // Rows are filled by position in the field order of ArtTheme, so swapping two colours still
  // compiles and shows only on screen.
  static const std::vector<ArtTheme> themes = {
      {"day",
       {0.40f, 0.76f, 1.00f, 1}, {0.86f, 0.96f, 1.00f, 1},  // sky: upper, lower
       {0.33f, 0.86f, 0.96f, 1}, {0.09f, 0.50f, 0.86f, 1},  // water: upper, lower
       {0.78f, 0.93f, 1.00f, 1}, {0.58f, 0.60f, 0.66f, 1},  // fog, ambient
       tones::kGrass.ToColor(), tones::kSand.ToColor(), Color::white()},
      {"sunset",
       {1.00f, 0.56f, 0.56f, 1}, {1.00f, 0.87f, 0.62f, 1},
       {1.00f, 0.62f, 0.56f, 1}, {0.56f, 0.30f, 0.62f, 1},
       {1.00f, 0.80f, 0.68f, 1}, {0.66f, 0.56f, 0.56f, 1},
       {0.56f, 0.80f, 0.33f, 1}, {0.98f, 0.82f, 0.64f, 1}, {1.00f, 0.92f, 0.86f, 1}},
      {"mint",
       {0.42f, 0.94f, 0.80f, 1}, {0.90f, 1.00f, 0.93f, 1},
       {0.30f, 0.90f, 0.76f, 1}, {0.05f, 0.55f, 0.62f, 1},
       {0.82f, 0.98f, 0.91f, 1}, {0.55f, 0.63f, 0.62f, 1},
       {0.40f, 0.82f, 0.45f, 1}, {0.93f, 0.90f, 0.70f, 1}, {0.94f, 1.00f, 0.97f, 1}},
      {"lavender",
       {0.62f, 0.55f, 1.00f, 1}, {0.93f, 0.86f, 1.00f, 1},
       {0.56f, 0.62f, 1.00f, 1}, {0.30f, 0.20f, 0.72f, 1},
       {0.86f, 0.81f, 1.00f, 1}, {0.60f, 0.58f, 0.70f, 1},
       {0.50f, 0.80f, 0.44f, 1}, {0.95f, 0.84f, 0.78f, 1}, {0.96f, 0.93f, 1.00f, 1}},
      {"dusk",
       {0.22f, 0.26f, 0.58f, 1}, {0.60f, 0.48f, 0.78f, 1},
       {0.26f, 0.46f, 0.82f, 1}, {0.10f, 0.14f, 0.42f, 1},
       {0.50f, 0.44f, 0.70f, 1}, {0.42f, 0.44f, 0.60f, 1},
       {0.34f, 0.64f, 0.40f, 1}, {0.80f, 0.74f, 0.66f, 1}, {0.80f, 0.82f, 0.96f, 1}},
  };
  return themes;
}

// Names and properties are string literals, so the pointers outlive the theme, while the colours
// are copies. The compiler cannot catch a misspelt name here.
std::vector<ThemeColor> ArtTheme::MaterialColors() const {
  return {{"sky", "_Color0", bgLowerColor},    {"sky", "_Color2", bgUpperColor},
          {"water", "_Color1", waterUpperColor}, {"water", "_Color2", waterLowerColor},
          {"ground", "_Color", grassColor},     {"sand", "_Color", sandColor},
          {"environment", "_Color", environmentTint}};
}

std::shared_ptr<Material> MakeLitMaterial(std::string name, Color tint) {
  auto m = std::make_shared<Material>("lit");
  m->SetName(std::move(name));
  m->SetColor("_Color", tint);
  return m;
}

std::shared_ptr<Material> MakeSkyMaterial(const ArtTheme& theme) {
  auto m = std::make_shared<Material>("sky");
  m->SetName("sky");
  m->SetColor("_Color0", theme.bgLowerColor);
  m->SetColor("_Color2", theme.bgUpperColor);
  return m;
}

// _Color1 is the upper colour and _Color2 the lower, whereas the sky has its upper colour in
// _Color2; lines copied from one to the other would turn the gradient upside down.
std::shared_ptr<Material> MakeWaterMaterial(const ArtTheme& theme) {
  auto m = std::make_shared<Material>("water");
  m->SetName("water");
  m->SetColor("_Color1", theme.waterUpperColor);
  m->SetColor("_Color2", theme.waterLowerColor);
  return m;
}

std::shared_ptr<Material> MakeRingMaterial(std::shared_ptr<engine::Texture2D> ring) {
  auto m = std::make_shared<Material>("ring");
  m->SetName("ring");
  m->SetTexture("_MainTex", std::move(ring));
  m->SetColor("_Color", Color::white());
  m->SetFloat("_Arc1", 0);
  m->SetFloat("_Angle", 0);
  return m;
}

std::shared_ptr<Material> MakeTerritoryMaterial() {
  auto m = std::make_shared<Material>("territory");
  m->SetName("territory");
  // Cutoffs of a zero-sized area: nothing of the disc is drawn.
  m->SetFloat("_BackgroundCutoff", 1);
  m->SetFloat("_ForegroundCutoff", 1.05f);
  m->SetColor("_ForegroundColor", Color(1, 1, 1, 0.5f));
  m->SetColor("_BackgroundColor", Color(1, 1, 1, 0.9f));
  return m;
}

std::shared_ptr<Material> MakeTexturedMaterial(std::string name, std::string shader,
                                               std::shared_ptr<engine::Texture2D> texture) {
  auto m = std::make_shared<Material>(std::move(shader));
  m->SetName(std::move(name));
  m->SetTexture("_MainTex", std::move(texture));
  m->SetColor("_Color", Color::white());
  return m;
}

}  // namespace haulhold
