#pragma once
// Every asset of the procedural art, made once per scene and shared: templates and
// tests take the same mesh, material, sprite or clip for the same role, so thousands
// of resource items are one mesh and one material kind.
//
// Names:
//   meshes     island, water, tree, pine, rock, bush, wood, stone, brick,
//              character_body, character_head, character_face, character_arm,
//              character_leg, building_{0..5} and building_{0..5}_team (level 0 has
//              its flag), building_lot, building_lot_team, building_ruins,
//              tower_{0..5}, tower_{0..5}_team, tower_ruins, territory_disc
//   materials  sky, water, ground, environment, items, buildings, fraction_{0..7},
//              ring, territory, sprite, shadow, smoke
//   sprites    ring, coin, gem, icon_wood, icon_stone, icon_brick, button,
//              button_round, pill, knob, panel, puff, shadow
//   clips      coins, level_complete, fireworks, music
// Textures go by their sprite's name.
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

  // Every name of a kind, sorted.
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
  const std::vector<std::shared_ptr<engine::Material>>& FractionMaterials() const { return fractionMaterials_; }
  std::vector<engine::Color> FractionColors() const;
  // The characters' animator controller, one for all.
  const std::shared_ptr<const engine::AnimatorController>& CharacterController() const { return characters_; }

  // Sets the scene's sky, fog and ambient light to the art's first theme.
  void ApplyRenderSettings() const;

 private:
  template <class T>
  using Shelf = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  template <class T>
  std::shared_ptr<T> Take(const Shelf<T>& shelf, std::string_view name, const char* kind) const;

  void AddMesh(std::shared_ptr<engine::Mesh> mesh);
  void AddMaterial(std::shared_ptr<engine::Material> material);
  void AddSprite(std::shared_ptr<const engine::Sprite> sprite);

  Shelf<engine::Mesh> meshes_;
  Shelf<engine::Material> materials_;
  Shelf<engine::Texture2D> textures_;
  Shelf<const engine::Sprite> sprites_;
  Shelf<const engine::AudioClip> clips_;
  std::vector<std::shared_ptr<engine::Material>> fractionMaterials_;
  std::shared_ptr<const engine::AnimatorController> characters_;
};

}  // namespace haulhold
