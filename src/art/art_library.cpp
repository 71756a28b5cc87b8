/*
 * Plans a scene's procedural art by name and builds it on demand. The constructor records recipes
 * and points the names on three shelves, meshes, materials and sprites, at them; sound clips are
 * created there directly. A getter looks up a name and, if its slot is empty, runs the recipe
 * behind it, which files its results through the Put methods under the name each asset carries.
 * That name has to equal a planned one, or the getter finds nothing. Recipes may ask for other
 * assets while they run. Themes recolour the shared materials in place.
 */
#include "art/art_library.h"

#include <chrono>

#include "art/buildings.h"
#include "art/characters.h"
#include "art/interface_sprites.h"
#include "art/island.h"
#include "art/looks.h"
#include "art/shop_sprites.h"
#include "art/materials.h"
#include "art/palette.h"
#include "art/resources.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "art/tower.h"
#include "engine/audio/audio_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"

namespace haulhold {

using Type = CurrencyType;

// Recipes capture this and run after the constructor has returned, so the library must keep its
// address; loop values and table entries they need are copied into them.
ArtLibrary::ArtLibrary(engine::Scene& scene) : SceneModule(scene) {
  // Meshes.
  Plan(meshes_, {"island", "island_beach", "island_foam"}, [this] {
    // One build yields all three meshes, so asking for island_foam alone also fills island and
    // island_beach.
    IslandMeshes island = BuildIslandMeshes({});
    for (auto& mesh : {island.ground, island.beach, island.foam}) PutMesh(mesh);
  });
  Plan(meshes_, {"water"}, [this] { PutMesh(BuildWaterMesh(600)); });
  struct Single {
    const char* name;
    std::shared_ptr<engine::Mesh> (*build)();
  };
  const Single singles[] = {{"tree", BuildTreeMesh},
                            {"pine", BuildPineMesh},
                            {"rock", BuildRockMesh},
                            {"bush", BuildBushMesh},
                            {"wood", BuildWoodMesh},
                            {"stone", BuildStoneMesh},
                            {"brick", BuildBrickMesh},
                            {"character_body", BuildCharacterBodyMesh},
                            {"character_head", BuildCharacterHeadMesh},
                            {"character_face", BuildCharacterFaceMesh},
                            {"character_arm", BuildCharacterArmMesh},
                            {"character_leg", BuildCharacterLegMesh},
                            {"building_ruins", BuildBuildingRuinsMesh},
                            {"tower_ruins", BuildTowerRuinsMesh},
                            {"territory_disc", BuildTerritoryDiscMesh}};
  for (const Single& m : singles) Plan(meshes_, {m.name}, [this, build = m.build] { PutMesh(build()); });
  // A team mesh may be null; its planned name then stays empty, which FindMesh passes over quietly
  // and GetMesh logs.
  auto model = [this](ModelMeshes m) {
    PutMesh(m.neutral);
    if (m.team) PutMesh(m.team);
  };
  for (int level = 0; level <= kBuildingTopModel; ++level) {
    for (const char* kind : {"building", "tower"}) {
      std::string name = engine::Format("{0}_{1}", kind, level);
      bool tower = kind[0] == 't';
      // Both meshes of a model share a recipe: asking for tower_3_team runs BuildTowerModel(3)
      // once and fills tower_3 as well.
      Plan(meshes_, {name, name + "_team"},
           [model, tower, level] { model(tower ? BuildTowerModel(level) : BuildBuildingModel(level)); });
    }
  }
  Plan(meshes_, {"building_lot", "building_lot_team"}, [model] { model(BuildLotModel()); });
  for (const LookInfo& look : CosmeticLooks())
    Plan(meshes_, {"look_" + look.key}, [this, id = look.id] { PutMesh(BuildLookMesh(id)); });

  // Sprites, and their textures under the same names.
  struct Picture {
    const char* name;
    std::shared_ptr<const engine::Sprite> (*make)();
  };
  const Picture pictures[] = {{"ring", MakeRingSprite},          {"coin", MakeCoinSprite},
                              {"gem", MakeGemSprite},            {"button", MakeButtonSprite},
                              {"button_round", MakeRoundButtonSprite}, {"pill", MakePillSprite},
                              {"knob", MakeKnobSprite},          {"panel", MakePanelSprite},
                              {"puff", MakePuffSprite},          {"shadow", MakeShadowSprite}};
  for (const Picture& p : pictures) Plan(sprites_, {p.name}, [this, make = p.make] { PutSprite(make()); });
  // A lambda without captures converts to a plain function pointer, so makers that take a flag fit
  // the same table as those that take nothing.
  const Picture windows[] = {{"window_panel", MakeWindowPanelSprite},
                             {"ribbon", MakeRibbonSprite},
                             {"button_primary", MakePrimaryButtonSprite},
                             {"button_secondary", MakeSecondaryButtonSprite},
                             {"button_close", MakeCloseButtonSprite},
                             {"button_settings", MakeSettingsButtonSprite},
                             {"toggle_on", [] { return MakeToggleSprite(true); }},
                             {"toggle_off", [] { return MakeToggleSprite(false); }},
                             {"icon_sound_on", [] { return MakeSoundIconSprite(true); }},
                             {"icon_sound_off", [] { return MakeSoundIconSprite(false); }},
                             {"icon_vibration_on", [] { return MakeVibrationIconSprite(true); }},
                             {"icon_vibration_off", [] { return MakeVibrationIconSprite(false); }},
                             {"star", [] { return MakeStarSprite(true); }},
                             {"star_empty", [] { return MakeStarSprite(false); }},
                             {"chest_closed", [] { return MakeChestSprite(false); }},
                             {"chest_open", [] { return MakeChestSprite(true); }},
                             {"hand_tap", MakeTapHandSprite},
                             {"check", MakeCheckSprite},
                             {"bar_back", MakeBarBackSprite},
                             {"bar_fill", MakeBarFillSprite},
                             {"coin_pile", MakeCoinPileSprite},
                             {"spark", MakeSparkSprite},
                             {"confetti", MakeConfettiSprite}};
  for (const Picture& p : windows) Plan(sprites_, {p.name}, [this, make = p.make] { PutSprite(make()); });
  for (const LookInfo& look : CosmeticLooks()) {
    Plan(sprites_, {"look_" + look.key}, [this, id = look.id] { PutSprite(MakeLookSprite(id, false)); });
    Plan(sprites_, {"look_" + look.key + "_silhouette"}, [this, id = look.id] { PutSprite(MakeLookSprite(id, true)); });
  }
  const Picture shop[] = {{"question", MakeQuestionSprite},   {"slot_glow", MakeSlotGlowSprite},
                          {"slot_blur", MakeSlotBlurSprite},  {"shop_cell", MakeShopCellSprite},
                          {"gauge_arrow", MakeGaugeArrowSprite}, {"gauge_back", MakeGaugeBackSprite}};
  for (const Picture& p : shop) Plan(sprites_, {p.name}, [this, make = p.make] { PutSprite(make()); });
  for (int i = 0; i < kEmojiCount; ++i)
    Plan(sprites_, {engine::Format("emoji_{0}", i)}, [this, i] { PutSprite(MakeEmojiSprite(i)); });
  const std::pair<const char*, Type> icons[] = {
      {"icon_wood", Type::Wood}, {"icon_stone", Type::Stone}, {"icon_brick", Type::Brick}};
  for (auto [name, type] : icons) Plan(sprites_, {name}, [this, t = type] { PutSprite(MakeCurrencySprite(t)); });

  // Materials: one per role.
  Plan(materials_, {"sky"}, [this] { PutMaterial(MakeSkyMaterial(ArtThemes().front())); });
  Plan(materials_, {"water"}, [this] { PutMaterial(MakeWaterMaterial(ArtThemes().front())); });
  Plan(materials_, {"ground"}, [this] { PutMaterial(MakeLitMaterial("ground", ArtThemes().front().grassColor)); });
  Plan(materials_, {"sand"}, [this] { PutMaterial(MakeLitMaterial("sand", ArtThemes().front().sandColor)); });
  for (const char* role : {"foam", "environment", "items", "buildings", "looks"})
    Plan(materials_, {role}, [this, role] { PutMaterial(MakeLitMaterial(role)); });
  std::vector<std::string> fractions;
  for (int f = 0; f < kFractionCount; ++f) fractions.push_back(engine::Format("fraction_{0}", f));
  // One recipe makes every fraction's material because fractionMaterials_ is indexed by fraction
  // number; with a recipe for each, its order would follow the order of requests.
  Plan(materials_, fractions, [this] {
    for (int f = 0; f < kFractionCount; ++f) {
      auto m = MakeLitMaterial(engine::Format("fraction_{0}", f), kFractionColors[f]);
      fractionMaterials_.push_back(m);
      PutMaterial(m);
    }
  });
  // GetTexture runs the ring sprite's recipe from inside this one if it has not run yet, so the
  // order of planning does not matter.
  Plan(materials_, {"ring"}, [this] { PutMaterial(MakeRingMaterial(GetTexture("ring"))); });
  Plan(materials_, {"territory"}, [this] { PutMaterial(MakeTerritoryMaterial()); });
  Plan(materials_, {"sprite"}, [this] {
    auto sprite = std::make_shared<engine::Material>("sprite");
    sprite->SetName("sprite");
    sprite->SetColor("_Color", engine::Color::white());
    PutMaterial(sprite);
  });
  Plan(materials_, {"shadow"}, [this] { PutMaterial(MakeTexturedMaterial("shadow", "sprite", GetTexture("shadow"))); });
  const std::pair<const char*, const char*> particles[] = {
      {"smoke", "puff"}, {"fireworks", "spark"}, {"confetti", "confetti"}, {"coin_burst", "coin"}};
  for (auto [name, picture] : particles)
    Plan(materials_, {name}, [this, name = name, picture = picture] {
      PutMaterial(MakeTexturedMaterial(name, "particle", GetTexture(picture)));
    });

  // Sounds: the clips at once (their samples wait), handed to the scene's sound device.
  engine::AudioSystem* audio = scene.FindModule<engine::AudioSystem>();
  // Clips go straight into clips_ without a recipe, so Made() does not count them. A maker that
  // gives null is skipped. The audio module is looked up once, just above, so an AudioSystem has
  // to be in the scene already to be handed the clips here.
  for (auto* make : {SynthesizeCoins, SynthesizeLevelComplete, SynthesizeFireworks, SynthesizeMusicLoop, SynthesizeClick,
                     SynthesizeTick, SynthesizeChestOpen, SynthesizeFireworkPop, SynthesizeGameOver})
    if (auto clip = make()) {
      clips_[clip->Name()] = clip;
      if (audio) audio->Prepare(clip);
    }
  for (int i = 0; i < static_cast<int>(MusicTracks().size()); ++i)
    if (auto clip = SynthesizeMusicTrack(i)) {
      clips_[clip->Name()] = clip;
      if (audio) audio->Prepare(clip);
    }
}

template <class T>
void ArtLibrary::Plan(Shelf<T>& shelf, std::vector<std::string> names, std::function<void()> make) {
  // The recipe is pushed first so that size() - 1 is its index. Slots keep an index and not a
  // pointer, since recipes_ can reallocate while planning goes on. Planning a name twice replaces
  // its slot, so the later recipe wins.
  recipes_.push_back({std::move(make), false});
  for (std::string& name : names) shelf[std::move(name)] = Slot<T>{nullptr, recipes_.size() - 1};
}

void ArtLibrary::Run(size_t recipe) const {
  // The reference survives nested runs because only the constructor plans, so recipes_ does not
  // grow while a recipe runs.
  Recipe& r = recipes_[recipe];
  if (r.done) return;
  // Marked before make() runs, so a recipe that asks for its own asset gets null instead of
  // recursing without end. A recipe that left a name empty is not tried again either.
  r.done = true;
  auto begin = std::chrono::steady_clock::now();
  ++depth_;
  r.make();
  --depth_;
  ++made_.recipes;
  // Only the outermost run adds its time, which already contains the nested ones, while the recipe
  // count rises for each. If neither is made yet, asking for the ring material counts two recipes,
  // its own and the ring sprite's, and adds one span.
  if (depth_ == 0)
    made_.milliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

template <class T>
std::shared_ptr<T> ArtLibrary::Find(Shelf<T>& shelf, std::string_view name) const {
  auto it = shelf.find(name);
  if (it == shelf.end()) return nullptr;
  // Run writes into this same map, and std::map keeps iterators valid across inserts, so the slot
  // can be read again afterwards. It may still be empty if the recipe did not file this name.
  if (!it->second.asset) Run(it->second.recipe);
  return it->second.asset;
}

template <class T>
std::shared_ptr<T> ArtLibrary::Take(Shelf<T>& shelf, std::string_view name, const char* kind) const {
  // One message covers both failures: a name never planned and a name its recipe left empty.
  if (auto asset = Find(shelf, name)) return asset;
  engine::Log::Error(engine::Format("The art has no {0} named '{1}'.", kind, name));
  return nullptr;
}

template <class T>
std::vector<std::string> ArtLibrary::MakeAll(Shelf<T>& shelf) const {
  std::vector<std::string> out;
  // Names whose recipe produced nothing are left out. The shelf may be written to during the walk,
  // but its recipes fill slots and erase none, so the loop is not disturbed.
  for (const auto& [name, slot] : shelf)
    if (Find(shelf, name)) out.push_back(name);
  return out;
}

// A recipe's asset goes under its own name: the name it was planned under.
void ArtLibrary::PutMesh(std::shared_ptr<engine::Mesh> mesh) { meshes_[mesh->Name()].asset = std::move(mesh); }

void ArtLibrary::PutMaterial(std::shared_ptr<engine::Material> material) {
  // std::move is only a cast, so Name() is still readable in this statement; the pointer is
  // emptied inside the assignment.
  materials_[material->Name()].asset = std::move(material);
}

void ArtLibrary::PutSprite(std::shared_ptr<const engine::Sprite> sprite) {
  sprites_[sprite->Name()].asset = std::move(sprite);
}

std::shared_ptr<engine::Mesh> ArtLibrary::GetMesh(std::string_view name) const { return Take(meshes_, name, "mesh"); }

std::shared_ptr<engine::Mesh> ArtLibrary::FindMesh(std::string_view name) const { return Find(meshes_, name); }

std::shared_ptr<engine::Material> ArtLibrary::GetMaterial(std::string_view name) const {
  return Take(materials_, name, "material");
}

std::shared_ptr<engine::Texture2D> ArtLibrary::GetTexture(std::string_view name) const {
  // Uses Find and not GetSprite, so that a miss logs one line, worded for a texture.
  if (auto sprite = Find(sprites_, name)) return sprite->Texture();
  engine::Log::Error(engine::Format("The art has no texture named '{0}'.", name));
  return nullptr;
}

std::shared_ptr<const engine::Sprite> ArtLibrary::GetSprite(std::string_view name) const {
  return Take(sprites_, name, "sprite");
}

std::shared_ptr<const engine::AudioClip> ArtLibrary::GetClip(std::string_view name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  engine::Log::Error(engine::Format("The art has no sound clip named '{0}'.", name));
  return nullptr;
}

std::vector<std::string> ArtLibrary::MeshNames() const { return MakeAll(meshes_); }
std::vector<std::string> ArtLibrary::MaterialNames() const { return MakeAll(materials_); }
std::vector<std::string> ArtLibrary::SpriteNames() const { return MakeAll(sprites_); }

std::vector<std::string> ArtLibrary::ClipNames() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

std::shared_ptr<engine::Mesh> ArtLibrary::ResourceMesh(Type type) const {
  switch (type) {
    case Type::Wood:
      return GetMesh("wood");
    case Type::Stone:
      return GetMesh("stone");
    case Type::Brick:
      return GetMesh("brick");
  }
  // Reached by a value outside the enumerators above. A value of 7 asks for "resource 7", which is
  // not planned, so GetMesh logs that name and returns null.
  return GetMesh(engine::Format("resource {0}", static_cast<int>(type)));
}

std::shared_ptr<const engine::Sprite> ArtLibrary::CurrencySprite(Type type) const {
  switch (type) {
    case Type::Wood:
      return GetSprite("icon_wood");
    case Type::Stone:
      return GetSprite("icon_stone");
    case Type::Brick:
      return GetSprite("icon_brick");
  }
  return GetSprite(engine::Format("icon {0}", static_cast<int>(type)));
}

const std::vector<std::shared_ptr<engine::Material>>& ArtLibrary::FractionMaterials() const {
  // Asked for only to run the shared recipe, which fills the list in fraction order; later calls
  // find the asset and run nothing.
  Find(materials_, "fraction_0");
  return fractionMaterials_;
}

std::shared_ptr<engine::Material> ArtLibrary::FractionMaterial(int fraction) const {
  const auto& all = FractionMaterials();
  // Tested against the filled list, so the call above has to come first: before the recipe runs
  // the list is empty and every number would be refused.
  if (fraction < 0 || fraction >= static_cast<int>(all.size())) {
    engine::Log::Error(engine::Format("The art has no material for fraction {0}.", fraction));
    return nullptr;
  }
  return all[static_cast<size_t>(fraction)];
}

std::vector<engine::Color> ArtLibrary::FractionColors() const {
  return std::vector<engine::Color>(std::begin(kFractionColors), std::end(kFractionColors));
}

const std::shared_ptr<const engine::AnimatorController>& ArtLibrary::CharacterController() const {
  // Built on first use outside the recipes, so Made() leaves its cost out. The reference returned
  // is to the member and lives as long as the library.
  if (!characters_) characters_ = BuildCharacterAnimatorController();
  return characters_;
}

void ArtLibrary::ApplyRenderSettings() const {
  // ApplyTheme sets the fog's colour but not its mode or distances, so those set here last through
  // later theme changes.
  auto& settings = scene().Module<engine::RenderSettings>();
  settings.skybox = GetMaterial("sky");
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogStartDistance = 45;
  settings.fogEndDistance = 160;
  ApplyTheme(0);
}

int ArtLibrary::ThemeCount() const { return static_cast<int>(ArtThemes().size()); }

void ArtLibrary::ApplyTheme(int index) const {
  if (index < 0 || index >= ThemeCount()) {
    engine::Log::Error(engine::Format("The art has no colour theme {0}; it has {1}.", index, ThemeCount()));
    return;
  }
  const ArtTheme& theme = ArtThemes()[static_cast<size_t>(index)];
  // GetMaterial makes a material not yet asked for, so the theme reaches it too; skipped, it could
  // later be made in the first theme's colours. A name with no material logs an error and the loop
  // goes on.
  for (const ThemeColor& c : theme.MaterialColors())
    if (auto material = GetMaterial(c.material)) material->SetColor(c.property, c.color);
  auto& settings = scene().Module<engine::RenderSettings>();
  settings.fogColor = theme.fogColor;
  settings.ambientLight = theme.ambientLight;
}

}  // namespace haulhold
