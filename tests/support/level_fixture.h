#pragma once
// Small levels built in code, and the scene around them: the controllers a level
// relies on and the player's character, on the headless harness.
//
// A level template (LevelPrefab) is a 40 x 40 ground box with a navigation surface,
// its buildings and towers, resource items and bots, a spawn point and a container for
// the items packs scatter. Its objects follow the game's scene structure (see
// game/buildings/building.h): items and "Building" triggers sit on kTerritoryLayer,
// the layer territory sweeps look at.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/storage_module.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/area.h"
#include "game/buildings/building.h"
#include "game/buildings/building_section.h"
#include "game/buildings/fractions_controller.h"
#include "game/buildings/price.h"
#include "game/buildings/price_tag.h"
#include "game/buildings/price_tag_item.h"
#include "game/buildings/tower.h"
#include "game/carrying/backpack.h"
#include "game/carrying/backpack_item.h"
#include "game/carrying/multi_highlight.h"
#include "game/carrying/pickable.h"
#include "game/carrying/resources_controller.h"
#include "game/carrying/resources_pack.h"
#include "game/characters/bot.h"
#include "game/characters/player.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "presentation/particles_controller.h"
#include "presentation/visual_effect.h"
#include "save/save_utility.h"
#include "tests/support/scene_harness.h"
#include "ui/currency_view_controller.h"

namespace hh_test {

using haulhold::FractionType;
using Currency = haulhold::Price::Currency::Type;

constexpr int kTerritoryLayer = 8;
constexpr int kAreaLayer = 9;
constexpr int kCharacterLayer = 10;

// One price: {{Currency::Wood, 3}, {Currency::Stone, 2}}.
using Cost = std::vector<std::pair<Currency, uint64_t>>;

struct BuildingPlan {
  std::string id;
  engine::Vector3 at;
  std::vector<FractionType> fractions;
  std::vector<Cost> levels;  // definition k: the step from level k to k + 1
  bool isOpenOnStart = false;
  // A tower: its area's normalized size per level, and the area's scale (the radius at
  // size 1 is half of it).
  bool tower = false;
  std::vector<float> areaSizes;
  float areaScale = 20;
  // Where each "Building" trigger sits: inside the section's shown parts (it hides with
  // them), or beside them.
  bool triggersInParts = true;

  BuildingPlan& OpenOnStart() {
    isOpenOnStart = true;
    return *this;
  }
  BuildingPlan& Tower(std::vector<float> sizes, float scale = 20) {
    tower = true;
    areaSizes = std::move(sizes);
    areaScale = scale;
    return *this;
  }
  BuildingPlan& TriggersBesideParts() {
    triggersInParts = false;
    return *this;
  }
};

inline BuildingPlan Lot(std::string id, engine::Vector3 at, std::vector<FractionType> fractions,
                        std::vector<Cost> levels) {
  BuildingPlan b;
  b.id = std::move(id);
  b.at = at;
  b.fractions = std::move(fractions);
  b.levels = std::move(levels);
  return b;
}

struct ItemPlan {
  Currency type;
  engine::Vector3 at;
  std::vector<FractionType> fractions;
};

struct BotPlan {
  std::string tower;  // the id of the tower it serves
  engine::Vector3 at;
  std::vector<FractionType> fractions;
  float speed = 4;
};

struct LevelPlan {
  std::string name = "level";
  engine::Vector3 spawnAt{0, 0, -6};
  float spawnYaw = 0;  // degrees: where the player faces
  std::vector<BuildingPlan> buildings;  // in initialisation order
  std::vector<ItemPlan> items;
  std::vector<BotPlan> bots;

  LevelPlan& Add(BuildingPlan building) {
    buildings.push_back(std::move(building));
    return *this;
  }
  LevelPlan& Item(Currency type, engine::Vector3 at, std::vector<FractionType> fractions = {}) {
    items.push_back({type, at, std::move(fractions)});
    return *this;
  }
  LevelPlan& Bot(std::string tower, engine::Vector3 at, std::vector<FractionType> fractions, float speed = 4) {
    bots.push_back({std::move(tower), at, std::move(fractions), speed});
    return *this;
  }
  LevelPlan& Named(std::string levelName) {
    name = std::move(levelName);
    return *this;
  }
};

namespace detail {

inline engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector3 at = {}) {
  engine::GameObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  return o;
}

inline engine::RectTransform& Rect(engine::GameObject& o, engine::Vector2 size) {
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(size);
  return rect;
}

// A currency line: its root's width is 1.2; the icon and the amount sit in "Shown".
inline engine::PrefabRef PriceLinePrefab() {
  static const engine::PrefabRef prefab = engine::MakePrefab("PriceLine", [](engine::GameObject& root) {
    auto& item = root.AddComponent<haulhold::PriceTagItem>();
    item.rectTransform = &Rect(root, {1.2f, 1});
    engine::GameObject& shown = Child(root, "Shown");
    Rect(shown, {1.2f, 1});
    item.image = &Child(shown, "Icon").AddComponent<engine::Image>();
    item.text = &Child(shown, "Amount").AddComponent<engine::Text>();
  });
  return prefab;
}

inline haulhold::PriceTag& AddPriceTag(engine::GameObject& building) {
  engine::GameObject& o = Child(building, "PriceTag", {0, 4, 0});
  Rect(o, {3, 3});
  auto& tag = o.AddComponent<haulhold::PriceTag>();
  tag.priceTagItemPrefab = PriceLinePrefab();
  tag.priceTagItemsContainer = &Rect(Child(o, "Lines"), {3, 3});
  tag.bg = &Rect(Child(o, "Bg"), {3, 2.8f});
  engine::GameObject& label = Child(o, "Label");
  Rect(label, {3, 1});
  tag.levelText = &Child(label, "Text").AddComponent<engine::Text>();
  return tag;
}

inline std::shared_ptr<haulhold::Price> PriceOf(const Cost& cost) {
  std::vector<std::shared_ptr<haulhold::Price::Currency>> currencies;
  for (auto [type, amount] : cost) currencies.push_back(haulhold::Price::Currency::Create(type, amount));
  return std::make_shared<haulhold::Price>(std::move(currencies));
}

inline haulhold::BuildingSection& AddSection(engine::GameObject& building, const std::string& name, bool withTrigger,
                                             bool triggerInParts, int models) {
  engine::GameObject& o = Child(building, name);
  auto& section = o.AddComponent<haulhold::BuildingSection>();
  engine::GameObject& body = Child(o, "Body");
  section.parts.emplace_back(&body);
  for (int i = 0; i < models; ++i)
    section.models.emplace_back(&Child(body, "Model" + std::to_string(i)).AddComponent<engine::MeshRenderer>());
  if (withTrigger) {
    engine::GameObject& holder = triggerInParts ? body : Child(o, "Lot");
    engine::GameObject& trigger = Child(holder, "Trigger");
    trigger.SetTag("Building");
    trigger.SetLayer(kTerritoryLayer);
    trigger.AddComponent<engine::BoxCollider>(engine::Vector3{3, 3, 3}, engine::Vector3{0, 1.5f, 0}).SetIsTrigger(true);
  }
  return section;
}

inline haulhold::Building& AddBuilding(engine::GameObject& level, const BuildingPlan& plan) {
  engine::GameObject& o = Child(level, plan.id, plan.at);
  haulhold::Building& building =
      plan.tower ? static_cast<haulhold::Building&>(o.AddComponent<haulhold::Tower>()) : o.AddComponent<haulhold::Building>();
  building.id = plan.id;
  building.fractions = plan.fractions;
  building.isOpenOnStart = plan.isOpenOnStart;
  for (const Cost& cost : plan.levels) building.levels.push_back({PriceOf(cost), true});
  building.content = &AddSection(o, "Content", true, plan.triggersInParts, static_cast<int>(plan.levels.size()));
  building.placeholder = &AddSection(o, "Placeholder", true, plan.triggersInParts, 0);
  building.destroyedPlace = &AddSection(o, "Ruins", false, true, 0);
  // The template shows the lot until the building starts.
  building.content->parts[0]->SetActive(false);
  building.destroyedPlace->parts[0]->SetActive(false);
  building.priceTag = &AddPriceTag(o);
  if (plan.tower) {
    auto& tower = static_cast<haulhold::Tower&>(building);
    engine::GameObject& a = Child(o, "Area");
    a.SetLayer(kAreaLayer);
    a.transform().SetLocalScale({plan.areaScale, 1, plan.areaScale});
    auto& area = a.AddComponent<haulhold::Area>();
    area.renderer = &a.AddComponent<engine::MeshRenderer>();
    auto& disc = a.AddComponent<engine::SphereCollider>();
    disc.SetIsTrigger(true);
    area.sphereCollider = &disc;
    tower.area = &area;
    for (float size : plan.areaSizes) tower.towerLevels.push_back({size});
  }
  return building;
}

}  // namespace detail

// A resource item: a trigger tagged "Pickable" on kTerritoryLayer, the item's kind, and
// an outline ring whose base sprite is the highlight's first child.
inline haulhold::Pickable& AddItem(engine::GameObject& parent, Currency type, engine::Vector3 at,
                                   std::vector<FractionType> fractions = {}) {
  engine::GameObject& o = detail::Child(parent, "Item", at);
  o.SetTag("Pickable");
  o.SetLayer(kTerritoryLayer);
  auto& trigger = o.AddComponent<engine::SphereCollider>(0.4f, engine::Vector3{0, 0.2f, 0});
  trigger.SetIsTrigger(true);
  auto& item = o.AddComponent<haulhold::BackpackItem>();
  item.id = static_cast<int>(type);
  engine::GameObject& highlight = detail::Child(o, "Highlight");
  auto& ring = highlight.AddComponent<haulhold::MultiHighlight>();
  ring.sprite = &detail::Child(highlight, "Ring").AddComponent<engine::SpriteRenderer>();
  auto& pickable = o.AddComponent<haulhold::Pickable>();
  pickable.collider = &trigger;
  pickable.multiHighlight = &ring;
  pickable.backpackItem = &item;
  pickable.type = type;
  pickable.fractions = std::move(fractions);
  return pickable;
}

// A pack of wood items at these places around its centre.
inline engine::PrefabRef PackPrefab(const std::string& name, std::vector<engine::Vector3> places) {
  return engine::MakePrefab(name, [places](engine::GameObject& root) {
    auto& pack = root.AddComponent<haulhold::ResourcesPack>();
    for (engine::Vector3 at : places) pack.pickables.emplace_back(&AddItem(root, Currency::Wood, at));
  });
}

// A backpack of the default size, its holder on the character's back.
inline haulhold::Backpack& AddBackpack(engine::GameObject& character) {
  auto& backpack = character.AddComponent<haulhold::Backpack>();
  backpack.holder = &detail::Child(character, "Holder", {0, 1.5f, -0.6f});
  return backpack;
}

// The player's blue character with its backpack, animator and the "Collider" trigger
// the detectors look for, and its controller.
struct TestPlayer {
  haulhold::Player* player = nullptr;
  haulhold::PlayerController* controller = nullptr;
};
inline TestPlayer AddPlayer(engine::Scene& scene, engine::Vector3 at = {}) {
  engine::GameObject& character = scene.CreateObject("Player");
  character.transform().SetPosition(at);
  character.AddComponent<engine::CharacterController>();
  auto& backpack = AddBackpack(character);
  auto& animator = character.AddComponent<engine::Animator>();
  TestPlayer made;
  made.player = &character.AddComponent<haulhold::Player>();
  made.player->fractions = {FractionType::Blue};
  made.player->ResourcesModule().backpack = &backpack;
  made.player->ViewModule().animator = &animator;
  engine::GameObject& trigger = detail::Child(character, "Collider");
  trigger.SetTag("Player");
  trigger.AddComponent<engine::SphereCollider>(0.6f, engine::Vector3{0, 1, 0}).SetIsTrigger(true);
  made.controller = &scene.CreateObject("PlayerController").AddComponent<haulhold::PlayerController>();
  made.controller->player = made.player;
  return made;
}

inline engine::PrefabRef LevelPrefab(LevelPlan plan) {
  return engine::MakePrefab(plan.name, [plan](engine::GameObject& root) {
    // First, so that the mesh exists when the bots' agents are created.
    auto& surface = root.AddComponent<engine::NavMeshSurface>();
    surface.walkableLayers = 1u;
    surface.obstacleLayers = 0;
    engine::GameObject& ground = detail::Child(root, "Ground", {0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>(engine::Vector3{40, 1, 40});

    auto& level = root.AddComponent<haulhold::Level>();
    level.spawnPoint = &detail::Child(root, "Spawn", plan.spawnAt);
    level.spawnPoint->transform().SetLocalRotation(engine::Quaternion::Euler(0, plan.spawnYaw, 0));
    level.resourcesContainer = &detail::Child(root, "Resources");
    for (const BuildingPlan& b : plan.buildings) level.buildings.emplace_back(&detail::AddBuilding(root, b));
    for (const ItemPlan& i : plan.items)
      level.pickables.emplace_back(&AddItem(*level.resourcesContainer, i.type, i.at, i.fractions));
    // A bot: a mover (switched off when it starts; the movement module finds it), an
    // agent that moves it, and its pick-up trigger.
    for (const BotPlan& b : plan.bots) {
      engine::GameObject& o = detail::Child(root, "Bot", b.at);
      o.SetLayer(kCharacterLayer);
      o.AddComponent<engine::CharacterController>();
      auto& agent = o.AddComponent<engine::NavMeshAgent>();
      agent.SetSpeed(b.speed);
      agent.SetStoppingDistance(0);
      o.AddComponent<engine::SphereCollider>(0.8f, engine::Vector3{0, 0.5f, 0}).SetIsTrigger(true);
      auto& backpack = AddBackpack(o);
      auto& animator = o.AddComponent<engine::Animator>();
      auto& bot = o.AddComponent<haulhold::Bot>();
      bot.agent = &agent;
      bot.fractions = b.fractions;
      bot.ResourcesModule().backpack = &backpack;
      bot.ViewModule().animator = &animator;
      for (const auto& building : level.buildings)
        if (building->id == b.tower) bot.tower = dynamic_cast<haulhold::Tower*>(building.Get());
      level.bots.emplace_back(&bot);
    }
  });
}

// What a price tag shows: the amount of every visible line, in order.
inline std::vector<std::string> ShownAmounts(const haulhold::PriceTag& tag) {
  std::vector<std::string> shown;
  for (const auto& line : tag.priceTagItems)
    if (line && line->IsEnabled()) shown.push_back(line->text->text);
  return shown;
}

// The remaining amount of each currency of a building's live price.
inline std::vector<uint64_t> Remaining(const haulhold::Building& building) {
  std::vector<uint64_t> left;
  if (building.Price())
    for (const auto& c : building.Price()->Currencies()) left.push_back(c->CurrentPrice());
  return left;
}

// The scene a level lives in: the fraction colours and the territory layer, the pack
// templates (small 2, medium 3, big 4 items), the shared smoke, the currency icons, the
// catalogue, the level flow and the player's character (blue) outside any level.
struct GameScene {
  explicit GameScene(HarnessConfig config = {}) : h(config) {
    engine::Scene& scene = h.scene();
    haulhold::SaveUtility::SetPreferences(&scene.Module<engine::Storage>().Preferences());

    engine::GameObject& controllers = scene.CreateObject("Controllers");
    fractions = &controllers.AddComponent<haulhold::FractionsController>();
    fractions->fractionsColors = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 0.5f, 0}, {0.5f, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    fractions->layers = 1u << kTerritoryLayer;
    resources = &controllers.AddComponent<haulhold::ResourcesController>();
    resources->resoucesPackSmallPrefab = PackPrefab("SmallPack", {{1, 0, 0}, {-1, 0, 0}});
    resources->resoucesPackMediumPrefab = PackPrefab("MediumPack", {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}});
    resources->resoucesPackBigPrefab = PackPrefab("BigPack", {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}});
    auto& icons = controllers.AddComponent<haulhold::CurrencyViewController>();
    for (const char* name : {"wood", "stone", "brick"})
      icons.currencySprites.push_back(engine::Sprite::Create({.name = name}));
    generator = &controllers.AddComponent<haulhold::LevelsGenerator>();
    levels = &controllers.AddComponent<haulhold::LevelController>();

    engine::GameObject& smokeObject = scene.CreateObject("Smoke");
    smokeObject.AddComponent<engine::ParticleSystem>().Main().playOnAwake = false;
    smoke = &smokeObject.AddComponent<haulhold::VisualEffect>();
    particles = &controllers.AddComponent<haulhold::ParticlesController>();
    particles->smokePs = smoke;

    TestPlayer made = AddPlayer(scene, {0, 0, -6});
    player = made.player;
    playerController = made.controller;
  }

  // Makes `plan` the live level (the scene starts first if it has not).
  haulhold::Level& Spawn(const LevelPlan& plan) {
    h.scene().Start();
    generator->SpawnLevel(LevelPrefab(plan));
    return *generator->CurrentLevel();
  }
  haulhold::Building& BuildingNamed(const std::string& id) const {
    for (const auto& b : generator->CurrentLevel()->Buildings())
      if (b->id == id) return *b;
    throw std::runtime_error("no building " + id);
  }
  haulhold::Tower& TowerNamed(const std::string& id) const {
    return dynamic_cast<haulhold::Tower&>(BuildingNamed(id));
  }
  // The items under the level's resources container (placed ones and scattered ones).
  std::vector<haulhold::Pickable*> GroundItems() const {
    return generator->CurrentLevel()->ResourcesContainer()->gameObject().GetComponentsInChildren<haulhold::Pickable>(true);
  }
  // Adds an item of that kind straight into the character's backpack (the player's
  // unless told), in its slot at once. A bare carried item: paying needs no more.
  haulhold::BackpackItem& Carry(Currency type, haulhold::Character* character = nullptr) {
    auto& item = h.scene().CreateObject("Carried").AddComponent<haulhold::BackpackItem>();
    item.id = static_cast<int>(type);
    (character ? character : player)->ResourcesModule().Backpack()->AddItem(&item, 0, {});
    return item;
  }
  haulhold::Backpack& PlayerBackpack() const { return *player->ResourcesModule().Backpack(); }

  SceneHarness h;
  haulhold::FractionsController* fractions;
  haulhold::ResourcesController* resources;
  haulhold::LevelsGenerator* generator;
  haulhold::LevelController* levels;
  haulhold::VisualEffect* smoke;
  haulhold::ParticlesController* particles;
  haulhold::Player* player;
  haulhold::PlayerController* playerController;
};

}  // namespace hh_test
