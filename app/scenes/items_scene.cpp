// The load test: many resource items, each a log with its own tint and an outline ring
// with its own arc, so every instance carries material values of its own. However many
// there are, they stay two instanced draws.
#include <cmath>
#include <memory>

#include "app/scenes/scene_catalog.h"
#include "app/scenes/scene_kit.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace haulhold::scenes {

using engine::Color;
using engine::Vector3;

void BuildItems(engine::Scene& scene, int count) {
  auto& look = scene.Module<engine::RenderSettings>();
  look.skybox = std::make_shared<engine::Material>("sky");
  look.skybox->SetColor("_Color0", Color(0.99f, 0.87f, 0.72f));
  look.skybox->SetColor("_Color2", Color(0.33f, 0.60f, 0.96f));
  look.ambientLight = Color(0.28f, 0.28f, 0.32f);

  // The smallest square that holds the count: 200 items give ceil(14.14) = 15 to a row. The floor
  // of 1 keeps half from going negative for a count of 0.
  int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
  const float spacing = 1.0f;
  float half = static_cast<float>(side - 1) * spacing / 2;
  // Reach sets both the camera and the ground. Its floor of 4 keeps a lone item, where half is 0,
  // from putting the camera at the very point it looks at.
  float reach = std::max(half, 4.0f);
  MainCamera(scene, {0, reach * 1.6f, -reach * 1.25f}, {0, 0, 0}, 55);
  auto ground = std::make_shared<engine::Material>("lit");
  ground->SetColor("_Color", Color(0.55f, 0.80f, 0.40f));
  MeshObject(scene, "Ground", Plane(2 * reach + 6), ground, {0, 0, 0});

  auto log = Box({0.7f, 0.25f, 0.25f}, {255, 255, 255});
  auto wood = std::make_shared<engine::Material>("lit");
  auto ring = std::make_shared<engine::Material>("ring");
  auto ringSprite = RingSprite();
  const Color teams[] = {{0.93f, 0.25f, 0.25f}, {0.22f, 0.52f, 1.0f}, {0.25f, 0.85f, 0.35f}, {0.95f, 0.75f, 0.2f}};
  for (int i = 0; i < count; ++i) {
    // Centred on the origin: with 200 items half is 7, so item 17, column 2 of row 1, lands at x
    // -5 and z -6.
    Vector3 at{static_cast<float>(i % side) * spacing - half, 0.13f, static_cast<float>(i / side) * spacing - half};
    engine::GameObject& item = MeshObject(scene, "Item", log, wood, at);
    // 37 shares no factor with 360, so the angles repeat only after 360 items; the 53 for the
    // rings works the same way.
    item.transform().SetLocalEulerAngles({0, static_cast<float>((i * 37) % 360), 0});
    // The weights also add up for alpha: 0.6 of an opaque team colour plus 0.4 gives 1.
    item.GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor("_Color", teams[i % 4] * 0.6f + Color(0.4f, 0.3f, 0.2f, 0.4f));
    engine::GameObject& r = scene.CreateObject("Ring", &item.transform());
    r.transform().SetLocalPosition({0, -0.11f, 0});
    r.transform().SetLocalEulerAngles({90, 0, 0});
    auto& sprite = r.AddComponent<engine::SpriteRenderer>(ringSprite);
    sprite.SetSharedMaterial(ring);
    auto& own = sprite.GetMaterial();
    // The ring colour changes after three items and the log tint after one, so the pairings vary.
    // _Arc1 cycles through 0, 120 and 240.
    own.SetColor("_Color", teams[(i / 3) % 4]);
    own.SetFloat("_Arc1", static_cast<float>((i % 3) * 120));
    own.SetFloat("_Angle", static_cast<float>((i * 53) % 360));
  }

  engine::GameObject& hud = ScreenCanvas(scene, "HUD");
  Label(scene, hud.transform(), engine::Format("{0} items", count), 64, Color::white(), {0.5f, 1}, {0, -40},
        {1000, 100});
}

}  // namespace haulhold::scenes
