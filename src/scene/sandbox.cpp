/*
 * Puts the scene together from helpers that each create one group of objects. BuildSandbox joins
 * their results: the building's smoke and the item container go into the runner, the camera
 * follows the runner, and the counter reads it. The tags set here, "Pickable" and "Building", are
 * what SandboxRunner tests on contact, so the two files must agree on them. References between
 * parts are filled in after the components are added, so the order of the helpers matters.
 */
#include "scene/sandbox.h"

#include <algorithm>
#include <cmath>

#include "art/art_library.h"
#include "art/buildings.h"
#include "art/characters.h"
#include "art/island.h"
#include "art/particles.h"
#include "art/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/currency_type.h"
#include "game/carrying/backpack.h"
#include "game/carrying/backpack_item.h"
#include "scene/sandbox_hud.h"
#include "scene/sandbox_runner.h"
#include "scene/scene_parts.h"

namespace haulhold {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Goes to both the building's look and the runner's, so the two show the same fraction.
constexpr int kPlayerFraction = 0;  // blue

// Plays its clip in a loop from the first frame.
class SandboxMusic : public engine::Component {
 public:
  // AddInterface fills this in after the component has been added, so Start has to run later than
  // that assignment.
  std::shared_ptr<const engine::AudioClip> clip;
  void Start() override {
    auto& source = gameObject().AddComponent<engine::AudioSource>(clip);
    source.SetLoop(true);
    source.SetVolume(0.35f);
    source.Play();
  }
};
// AddItems keeps a clear ring round both of these points, so moving either one moves its clear
// ground too.
const Vector3 kBuildingAt{5, 0, 4};
const Vector3 kRunnerStart{0, 0, -4};

// The grass grows with the number of items so that a big load still has room.
IslandShape ShapeFor(int items) {
  IslandShape s;
  // Each item is allowed 0.6 square units, with 2400 as the floor. The floor holds up to 4000
  // items; 16000 items ask for 9600.
  float area = std::max(2400.0f, static_cast<float>(items) * 0.6f);
  // Both sides are multiplied by this, hence the square root: four times the area (9600) gives a
  // scale of 2.
  float scale = std::sqrt(area / 2400.0f);
  s.width *= scale;
  s.depth *= scale;
  return s;
}

// Anchors and pivot share one point, so `position` is the offset from that point of the parent to
// the same point of the element, and `size` is its real size. With anchor {0, 1} and position {40,
// -200}, the top left corner lies 40 right of and 200 below the parent's.
engine::RectTransform& Rect(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.SetAnchorMin(anchor);
  rt.SetAnchorMax(anchor);
  rt.SetPivot(anchor);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

void AddIsland(engine::Scene& scene, ArtLibrary& art, const IslandShape& shape, unsigned seed) {
  GameObject& island = scene.CreateObject("Island");
  AddIslandLook(island, art, shape, 24, seed);
  // The ground the mover stands on, and low walls along the shore.
  island.AddComponent<engine::BoxCollider>(Vector3{shape.width + 8, 1, shape.depth + 8}, Vector3{0, -0.5f, 0});
  // The ground box above is 1 thick and centred at -0.5, which puts its top at y 0. Each wall's
  // centre lies half its thickness beyond the edge, so its inner face stands exactly on the edge
  // of the grass.
  float w = shape.width / 2, d = shape.depth / 2;
  struct Wall {
    Vector3 size, center;
  } walls[] = {{{shape.width, 3, 1}, {0, 1.5f, d + 0.5f}},
               {{shape.width, 3, 1}, {0, 1.5f, -d - 0.5f}},
               {{1, 3, shape.depth}, {w + 0.5f, 1.5f, 0}},
               {{1, 3, shape.depth}, {-w - 0.5f, 1.5f, 0}}};
  for (const Wall& wall : walls) {
    GameObject& o = scene.CreateObject("Shore", &island.transform());
    o.AddComponent<engine::BoxCollider>(wall.size, wall.center);
  }
}

GameObject& AddItems(engine::Scene& scene, ArtLibrary& art, const IslandShape& shape, int count) {
  GameObject& container = scene.CreateObject("Items");
  // Items stay 1.5 units inside the shore walls, within the runner's reach.
  float halfW = shape.width / 2 - 1.5f, halfD = shape.depth / 2 - 1.5f;
  engine::Random& random = scene.random();
  for (int i = 0; i < count; ++i) {
    Vector3 at;
    // Keep the start and the building's lot clear.
    for (int tries = 0; tries < 20; ++tries) {
      at = {random.Range(-halfW, halfW), 0, random.Range(-halfD, halfD)};
      // The distances are squared: 2 units from the start, 4 from the building. The number of
      // tries is bounded, so after 20 misses the last position drawn is kept.
      if ((at - kRunnerStart).sqrMagnitude() > 4 && (at - kBuildingAt).sqrMagnitude() > 16) break;
    }
    // The types take turns: items 0 to 4 get the values 0, 1, 2, 0, 1, so the amounts of any two
    // types differ by one at most.
    auto type = static_cast<CurrencyType>(i % 3);
    GameObject& item = scene.CreateObject("Item", &container.transform());
    item.SetTag("Pickable");
    item.transform().SetPosition(at);
    item.transform().SetRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
    AddResourceLook(item, art, type);
    item.AddComponent<BackpackItem>().id = static_cast<int>(type);
    auto& trigger = item.AddComponent<engine::SphereCollider>(0.3f, Vector3{0, 0.2f, 0});
    trigger.SetIsTrigger(true);
  }
  return container;
}

// Writes the smoke system through `puff`, which must not be null.
GameObject& AddBuilding(engine::Scene& scene, ArtLibrary& art, engine::ParticleSystem** puff) {
  GameObject& building = scene.CreateObject("Building");
  building.transform().SetPosition(kBuildingAt);
  building.transform().SetRotation(Quaternion::Euler(0, 200, 0));
  BuildingLook look = AddBuildingLook(building, art, kPlayerFraction, 3);
  // Built at its first level.
  look.placeholder->SetActive(false);
  look.content->SetActive(true);
  building.AddComponent<engine::BoxCollider>(Vector3{3, 3, 3}, Vector3{0, 1.5f, 0});
  GameObject& door = scene.CreateObject("Door", &building.transform());
  door.SetTag("Building");
  // The solid box is 3 wide and this trigger 5, so it reaches 1 unit past each wall. Without that
  // margin the solid box would stop the runner's body at the trigger's edge.
  door.AddComponent<engine::BoxCollider>(Vector3{5, 3, 5}, Vector3{0, 1.5f, 0}).SetIsTrigger(true);
  *puff = &AddSmokePuff(building, art);
  return building;
}

SandboxRunner& AddRunner(engine::Scene& scene, ArtLibrary& art, bool autopilot) {
  GameObject& runner = scene.CreateObject("Runner");
  runner.transform().SetPosition(kRunnerStart);
  auto& mover = runner.AddComponent<engine::CharacterController>(0.45f, 1.8f, Vector3{0, 0.9f, 0});
  CharacterLook look = AddCharacterLook(runner, art, kPlayerFraction);
  // Wider than the body, so items are collected from beside it. Against an item's 0.3 sphere,
  // centred 0.4 lower, contact begins at about 1.24 units across the ground.
  runner.AddComponent<engine::SphereCollider>(1.0f, Vector3{0, 0.6f, 0}).SetIsTrigger(true);
  auto& backpack = runner.AddComponent<Backpack>();
  backpack.holder = &look.backpackHolder->gameObject();
  // A tall stack on the back reads better than a wide one.
  backpack.widthCount = 2;
  backpack.depthCount = 2;
  backpack.heightCount = 30;
  auto& r = runner.AddComponent<SandboxRunner>();
  r.mover = &mover;
  r.animator = look.animator;
  r.backpack = &backpack;
  r.autopilot = autopilot;
  r.sounds = &runner.AddComponent<engine::AudioSource>();
  r.pickClip = art.GetClip("coins");
  return r;
}

void AddInterface(engine::Scene& scene, ArtLibrary& art, SandboxRunner& runner) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::CanvasScaler>();

  GameObject& title = scene.CreateObject("Title", &canvas.transform());
  Rect(title, {0.5f, 1}, {0, -60}, {900, 120});
  auto& titleText = title.AddComponent<engine::Text>();
  titleText.text = "SANDBOX";
  titleText.fontSize = 96;
  titleText.alignment = engine::TextAnchor::MiddleCenter;
  titleText.color = engine::Color::white();
  // The title, coin and counter all refuse pointer hits, so a touch that lands on them is not
  // taken by the interface.
  titleText.raycastTarget = false;

  GameObject& icon = scene.CreateObject("Coin", &canvas.transform());
  Rect(icon, {0, 1}, {40, -200}, {110, 110});
  auto& coin = icon.AddComponent<engine::Image>();
  coin.sprite = art.GetSprite("coin");
  coin.preserveAspect = true;
  coin.raycastTarget = false;

  GameObject& counter = scene.CreateObject("Counter", &canvas.transform());
  // The coin ends at 40 + 110 = 150, which leaves a gap of 20 before the number.
  Rect(counter, {0, 1}, {170, -200}, {500, 110});
  auto& counterText = counter.AddComponent<engine::Text>();
  counterText.fontSize = 72;
  counterText.alignment = engine::TextAnchor::MiddleLeft;
  counterText.color = engine::Color::white();
  counterText.raycastTarget = false;
  // The label gets no text here; the counter writes it on its first LateUpdate.
  auto& hud = counter.AddComponent<SandboxHud>();
  hud.label = &counterText;
  hud.runner = &runner;

  // A music loop under it all.
  auto& music = scene.CreateObject("Music").AddComponent<SandboxMusic>();
  music.clip = art.GetClip("music");

}

}  // namespace

void BuildSandbox(engine::Scene& scene, const SandboxOptions& options) {
  // Has to come before AddItems, which draws positions and rotations from this generator. The
  // island is handed the same seed separately.
  scene.random().Seed(options.seed);
  ArtLibrary& art = ArtLibrary::Of(scene);
  art.ApplyRenderSettings();

  AddPointer(scene);

  IslandShape shape = ShapeFor(options.items);
  AddIsland(scene, art, shape, options.seed);
  GameObject& items = AddItems(scene, art, shape, options.items);
  engine::ParticleSystem* puff = nullptr;
  AddBuilding(scene, art, &puff);
  SandboxRunner& runner = AddRunner(scene, art, options.autopilot);
  runner.puff = puff;
  runner.items = &items;
  // Reads the runner's position to place the camera, so the runner must already stand at its
  // start.
  AddGameCamera(scene, runner.gameObject());
  AddInterface(scene, art, runner);
}

}  // namespace haulhold
