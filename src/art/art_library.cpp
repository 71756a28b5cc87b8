#include "art/art_library.h"

#include "art/buildings.h"
#include "art/characters.h"
#include "art/island.h"
#include "art/materials.h"
#include "art/palette.h"
#include "art/resources.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "art/tower.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"

namespace haulhold {

using Type = CurrencyType;

ArtLibrary::ArtLibrary(engine::Scene& scene) : SceneModule(scene) {
  // Meshes.
  AddMesh(BuildIslandMesh({}));
  AddMesh(BuildWaterMesh(600));
  for (auto* build : {BuildTreeMesh, BuildPineMesh, BuildRockMesh, BuildBushMesh, BuildWoodMesh, BuildStoneMesh,
                      BuildBrickMesh, BuildCharacterBodyMesh, BuildCharacterHeadMesh, BuildCharacterFaceMesh,
                      BuildCharacterArmMesh, BuildCharacterLegMesh, BuildBuildingRuinsMesh, BuildTowerRuinsMesh,
                      BuildTerritoryDiscMesh})
    AddMesh(build());
  for (int level = 0; level <= kBuildingTopModel; ++level)
    for (ModelMeshes m : {BuildBuildingModel(level), BuildTowerModel(level)}) {
      AddMesh(m.neutral);
      if (m.team) AddMesh(m.team);
    }
  ModelMeshes lot = BuildLotModel();
  AddMesh(lot.neutral);
  AddMesh(lot.team);

  // Sprites, and their textures under the same names.
  for (auto* make : {MakeRingSprite, MakeCoinSprite, MakeGemSprite, MakeButtonSprite, MakeRoundButtonSprite,
                     MakePillSprite, MakeKnobSprite, MakePanelSprite, MakePuffSprite, MakeShadowSprite})
    AddSprite(make());
  for (Type t : {Type::Wood, Type::Stone, Type::Brick}) AddSprite(MakeCurrencySprite(t));

  // Materials: one per role.
  const ArtTheme& theme = ArtThemes().front();
  AddMaterial(MakeSkyMaterial(theme));
  AddMaterial(MakeWaterMaterial(theme));
  for (const char* role : {"ground", "environment", "items", "buildings"}) AddMaterial(MakeLitMaterial(role));
  for (int f = 0; f < kFractionCount; ++f) {
    auto m = MakeLitMaterial(engine::Format("fraction_{0}", f), kFractionColors[f]);
    fractionMaterials_.push_back(m);
    AddMaterial(m);
  }
  AddMaterial(MakeRingMaterial(GetTexture("ring")));
  AddMaterial(MakeTerritoryMaterial());
  auto sprite = std::make_shared<engine::Material>("sprite");
  sprite->SetName("sprite");
  sprite->SetColor("_Color", engine::Color::white());
  AddMaterial(sprite);
  AddMaterial(MakeTexturedMaterial("shadow", "sprite", GetTexture("shadow")));
  AddMaterial(MakeTexturedMaterial("smoke", "particle", GetTexture("puff")));

  // Sounds.
  for (auto* make : {SynthesizeCoins, SynthesizeLevelComplete, SynthesizeFireworks, SynthesizeMusicLoop})
    if (auto clip = make()) clips_[clip->Name()] = clip;

  characters_ = BuildCharacterAnimatorController();
}

void ArtLibrary::AddMesh(std::shared_ptr<engine::Mesh> mesh) { meshes_[mesh->Name()] = std::move(mesh); }

void ArtLibrary::AddMaterial(std::shared_ptr<engine::Material> material) {
  materials_[material->Name()] = std::move(material);
}

void ArtLibrary::AddSprite(std::shared_ptr<const engine::Sprite> sprite) {
  textures_[sprite->Name()] = sprite->Texture();
  sprites_[sprite->Name()] = std::move(sprite);
}

template <class T>
std::shared_ptr<T> ArtLibrary::Take(const Shelf<T>& shelf, std::string_view name, const char* kind) const {
  auto it = shelf.find(name);
  if (it != shelf.end()) return it->second;
  engine::Log::Error(engine::Format("The art has no {0} named '{1}'.", kind, name));
  return nullptr;
}

std::shared_ptr<engine::Mesh> ArtLibrary::GetMesh(std::string_view name) const { return Take(meshes_, name, "mesh"); }

std::shared_ptr<engine::Mesh> ArtLibrary::FindMesh(std::string_view name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Material> ArtLibrary::GetMaterial(std::string_view name) const {
  return Take(materials_, name, "material");
}

std::shared_ptr<engine::Texture2D> ArtLibrary::GetTexture(std::string_view name) const {
  return Take(textures_, name, "texture");
}

std::shared_ptr<const engine::Sprite> ArtLibrary::GetSprite(std::string_view name) const {
  return Take(sprites_, name, "sprite");
}

std::shared_ptr<const engine::AudioClip> ArtLibrary::GetClip(std::string_view name) const {
  return Take(clips_, name, "sound clip");
}

namespace {
template <class M>
std::vector<std::string> Keys(const M& map) {
  std::vector<std::string> out;
  for (const auto& [name, value] : map) out.push_back(name);
  return out;
}
}  // namespace

std::vector<std::string> ArtLibrary::MeshNames() const { return Keys(meshes_); }
std::vector<std::string> ArtLibrary::MaterialNames() const { return Keys(materials_); }
std::vector<std::string> ArtLibrary::SpriteNames() const { return Keys(sprites_); }
std::vector<std::string> ArtLibrary::ClipNames() const { return Keys(clips_); }

std::shared_ptr<engine::Mesh> ArtLibrary::ResourceMesh(Type type) const {
  switch (type) {
    case Type::Wood:
      return GetMesh("wood");
    case Type::Stone:
      return GetMesh("stone");
    case Type::Brick:
      return GetMesh("brick");
  }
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

std::shared_ptr<engine::Material> ArtLibrary::FractionMaterial(int fraction) const {
  if (fraction < 0 || fraction >= static_cast<int>(fractionMaterials_.size())) {
    engine::Log::Error(engine::Format("The art has no material for fraction {0}.", fraction));
    return nullptr;
  }
  return fractionMaterials_[static_cast<size_t>(fraction)];
}

std::vector<engine::Color> ArtLibrary::FractionColors() const {
  return std::vector<engine::Color>(std::begin(kFractionColors), std::end(kFractionColors));
}

void ArtLibrary::ApplyRenderSettings() const {
  auto& settings = scene().Module<engine::RenderSettings>();
  const ArtTheme& theme = ArtThemes().front();
  settings.skybox = GetMaterial("sky");
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogColor = theme.fogColor;
  settings.fogStartDistance = 45;
  settings.fogEndDistance = 160;
  // A bright ambient keeps the shadowed sides soft rather than dark.
  settings.ambientLight = {0.58f, 0.6f, 0.66f, 1};
}

}  // namespace haulhold
