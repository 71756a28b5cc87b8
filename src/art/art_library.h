#pragma once
// Every asset of the procedural art, made once per scene and shared: templates and
// tests take the same mesh, material, sprite or clip for the same role, so thousands
// of resource items are one mesh and one material kind.
//
// Each asset is made the first time it is asked for, so a scene pays only for the art
// it shows; the recipes depend on nothing but themselves, so an asset comes out the
// same whatever was made before it. Sound clips exist from the start with their length
// and format, but their samples are synthesised only when a sound device needs them:
// when the scene has one, the clips are handed to it at once (the first sound is on
// time); without one (headless runs, tests) nothing is synthesised at all.
//
// Names:
//   meshes     island, island_beach, island_foam, water, tree, pine, rock, bush, wood,
//              stone, brick, character_body, character_head, character_face,
//              character_arm, character_leg, look_<key> (looks.h), building_{0..5} and building_{0..5}_team
//              (level 0 has its flag), building_lot, building_lot_team,
//              building_ruins, tower_{0..5}, tower_{0..5}_team, tower_ruins,
//              territory_disc
//   materials  sky, water, ground, sand, foam, environment, items, buildings,
//              fraction_{0..7}, ring, territory, sprite, shadow, looks, and the particles'
//              smoke, fireworks, confetti, coin_burst
//   sprites    ring, coin, gem, icon_wood, icon_stone, icon_brick, button,
//              button_round, pill, knob, panel, puff, shadow; the windows'
//              (interface_sprites.h): window_panel, ribbon, button_primary,
//              button_secondary, button_close, button_settings, toggle_on, toggle_off,
//              icon_sound_on, icon_sound_off, icon_vibration_on, icon_vibration_off,
//              star, star_empty, chest_closed, chest_open, hand_tap, check, bar_back,
//              bar_fill, coin_pile, spark, confetti; the looks' (looks.h):
//              look_<key> and look_<key>_silhouette; the shop's and the feedback's
//              (shop_sprites.h): question, slot_glow, slot_blur, shop_cell,
//              gauge_arrow, gauge_back, emoji_{0..4}
//   clips      coins, level_complete, fireworks, music, click, tick, chest_open,
//              firework_pop, game_over, and the music player's tracks music_meadow,
//              music_harbor, music_market
// Textures go by their sprite's name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "game/buildings/currency_type.h"

namespace haulhold {

class ArtLibrary : public engine::SceneModule {
 public:
  explicit ArtLibrary(engine::Scene& scene);
  // The scene's library, made on first use.
  static ArtLibrary& Of(engine::Scene& scene) { return scene.Module<ArtLibrary>(); }

  // By name. Get* writes one error line naming what is missing and gives none;
  // FindMesh asks quietly.
  std::shared_ptr<engine::Mesh> GetMesh(std::string_view name) const;
  std::shared_ptr<engine::Mesh> FindMesh(std::string_view name) const;
  std::shared_ptr<engine::Material> GetMaterial(std::string_view name) const;
  std::shared_ptr<engine::Texture2D> GetTexture(std::string_view name) const;
  std::shared_ptr<const engine::Sprite> GetSprite(std::string_view name) const;
  std::shared_ptr<const engine::AudioClip> GetClip(std::string_view name) const;

  // Every name of a kind, sorted. Making every asset of the kind to list it.
  std::vector<std::string> MeshNames() const;
  std::vector<std::string> MaterialNames() const;
  std::vector<std::string> SpriteNames() const;
  std::vector<std::string> ClipNames() const;

  // ---- by the game's own numbers
  std::shared_ptr<engine::Mesh> ResourceMesh(CurrencyType type) const;
  // Indexed by CurrencyType: the icons of the price tags and the HUD.
  std::shared_ptr<const engine::Sprite> CurrencySprite(CurrencyType type) const;
  // The lit material of a fraction's team-coloured parts ("_Color" its colour), by its
  // number; none (and one error line) for a number that is no fraction.
  std::shared_ptr<engine::Material> FractionMaterial(int fraction) const;
  const std::vector<std::shared_ptr<engine::Material>>& FractionMaterials() const;
  std::vector<engine::Color> FractionColors() const;
  // The characters' animator controller, one for all.
  const std::shared_ptr<const engine::AnimatorController>& CharacterController() const;

  // Sets the scene's sky and fog, and applies the first colour theme.
  void ApplyRenderSettings() const;
  // The colour themes of materials.h's ArtThemes(), by index: writes the theme's colours
  // into the shared materials (MaterialColors()) and its fog colour and ambient light
  // into the scene's render settings. An index that is no theme's logs one line and
  // changes nothing.
  int ThemeCount() const;
  void ApplyTheme(int index) const;

  // What making the art has cost so far: the recipes run and the time they took.
  struct Cost {
    int recipes = 0;
    double milliseconds = 0;
  };
  Cost Made() const { return made_; }

 private:
  // An asset under its name, and the recipe that makes it (with its siblings: a
  // building's model makes its neutral and its team mesh together).
  template <class T>
  struct Slot {
    std::shared_ptr<T> asset;
    size_t recipe = 0;
  };
  template <class T>
  using Shelf = std::map<std::string, Slot<T>, std::less<>>;
  struct Recipe {
    std::function<void()> make;  // puts what it makes on its shelves
    bool done = false;
  };

  // Plans `names` on `shelf`, all made by one run of `make`.
  template <class T>
  void Plan(Shelf<T>& shelf, std::vector<std::string> names, std::function<void()> make);
  // The asset, its recipe run first if it has not been; null for a name not planned or
  // one its recipe did not make.
  template <class T>
  std::shared_ptr<T> Find(Shelf<T>& shelf, std::string_view name) const;
  template <class T>
  std::shared_ptr<T> Take(Shelf<T>& shelf, std::string_view name, const char* kind) const;
  template <class T>
  std::vector<std::string> MakeAll(Shelf<T>& shelf) const;
  void Run(size_t recipe) const;

  void PutMesh(std::shared_ptr<engine::Mesh> mesh);
  void PutMaterial(std::shared_ptr<engine::Material> material);
  void PutSprite(std::shared_ptr<const engine::Sprite> sprite);

  // Made on demand by const getters: the art is one scene's, on its one thread.
  mutable std::vector<Recipe> recipes_;
  mutable Shelf<engine::Mesh> meshes_;
  mutable Shelf<engine::Material> materials_;
  mutable Shelf<const engine::Sprite> sprites_;
  mutable std::vector<std::shared_ptr<engine::Material>> fractionMaterials_;
  mutable std::shared_ptr<const engine::AnimatorController> characters_;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips_;
  mutable Cost made_;
  mutable int depth_ = 0;  // recipes running inside recipes count once
};

}  // namespace haulhold
