// The renderer's gallery: every material shader, particles, sprites, a world-space price
// tag and the screen canvas's images and texts on one island, with the developer menu.
#include <memory>

#include "app/scenes/scene_catalog.h"
#include "app/scenes/scene_kit.h"
#include "engine/core/debug_lines.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "util/debug_x.h"
#include "util/developer_menu.h"

namespace haulhold::scenes {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// A new material comes from each call, so a tint set for one object cannot reach another unless
// the caller shares the result, as Items does for its nine logs.
std::shared_ptr<engine::Material> Lit(Color tint = Color::white()) {
  auto m = std::make_shared<engine::Material>("lit");
  m->SetColor("_Color", tint);
  return m;
}

// Water, beach and island are placed at three heights, -0.35, -0.12 and 0, so that no two surfaces
// fight for the same depth. The other helpers count on the ground being at y 0.
void Environment(engine::Scene& scene) {
  auto& look = scene.Module<engine::RenderSettings>();
  look.skybox = std::make_shared<engine::Material>("sky");
  look.skybox->SetColor("_Color0", Color(0.99f, 0.87f, 0.72f));
  look.skybox->SetColor("_Color2", Color(0.33f, 0.60f, 0.96f));
  look.fog = true;
  look.fogColor = Color(0.80f, 0.88f, 0.97f);
  // The camera stands about 22 units from the point it looks at (15 up and 16.5 back), so a start
  // of 25 leaves the middle of the island clear. Moving the camera further away means moving this
  // too.
  look.fogStartDistance = 25;
  look.fogEndDistance = 80;
  look.ambientLight = Color(0.28f, 0.28f, 0.32f);

  auto water = std::make_shared<engine::Material>("water");
  water->SetColor("_Color1", Color(0.13f, 0.45f, 0.80f));
  water->SetColor("_Color2", Color(0.28f, 0.82f, 0.88f));
  MeshObject(scene, "Water", Plane(400), water, {0, -0.35f, 0});
  MeshObject(scene, "Beach", Prism(12, 8.2f, 1.2f, {240, 214, 150}, {214, 180, 120}), Lit(), {0, -0.12f, 0});
  MeshObject(scene, "Island", Prism(12, 7.2f, 1.0f, {126, 206, 92}, {98, 160, 72}), Lit(), {0, 0, 0});
}

void Territory(engine::Scene& scene) {
  auto material = std::make_shared<engine::Material>("territory");
  Color blue(0.2f, 0.5f, 1.0f);
  material->SetColor("_ForegroundColor", blue.WithAlpha(0.5f));
  material->SetColor("_BackgroundColor", blue.WithAlpha(0.9f));
  // Normalised size 0.6 with a 0.05 border.
  material->SetFloat("_BackgroundCutoff", 0.4f);
  // The cutoffs work inwards from the edge: 1 - 0.6 = 0.4 for the background and 0.4 + 0.05 = 0.45
  // for the foreground. Change both together, or the border changes width.
  material->SetFloat("_ForegroundCutoff", 0.45f);
  MeshObject(scene, "Territory", Plane(12), material, {2.5f, 0.02f, 1.5f});
}

void Items(engine::Scene& scene) {
  auto ringSprite = RingSprite();
  auto ring = std::make_shared<engine::Material>("ring");
  auto log = Box({0.8f, 0.28f, 0.28f}, {150, 96, 52});
  auto wood = Lit();
  const Color teams[] = {{0.93f, 0.25f, 0.25f}, {0.22f, 0.52f, 1.0f}, {0.25f, 0.85f, 0.35f}};
  for (int i = 0; i < 9; ++i) {
    // Three to a row, 1.3 apart: log 5 has column 2 and row 1, so x is -4.5 + 2.6 = -1.9 and z is
    // -1.5 + 1.3 = -0.2. The height 0.14 is half the log's 0.28, which rests it on the ground.
    Vector3 at{-4.5f + static_cast<float>(i % 3) * 1.3f, 0.14f, -1.5f + static_cast<float>(i / 3) * 1.3f};
    engine::GameObject& item = MeshObject(scene, "Log", log, wood, at);
    item.transform().SetLocalEulerAngles({0, static_cast<float>(i) * 23.0f, 0});
    // One ring sprite per fraction, as the items' outline does it.
    int fractions = 1 + i % 3;
    // Logs get one, two or three fractions in turn, and f indexes teams, so a fourth fraction
    // would need a fourth colour there.
    for (int f = 0; f < fractions; ++f) {
      engine::GameObject& r = scene.CreateObject("Ring", &item.transform());
      // Local to the log at 0.14, so the ring ends up at 0.02, just clear of the ground; the turn
      // of 90 degrees lays the upright sprite flat.
      r.transform().SetLocalPosition({0, -0.12f, 0});
      r.transform().SetLocalEulerAngles({90, 0, 0});
      auto& sprite = r.AddComponent<engine::SpriteRenderer>(ringSprite);
      sprite.SetSharedMaterial(ring);
      float step = 360.0f / static_cast<float>(fractions);
      // Colour and arc differ from ring to ring, so they go on the material from GetMaterial and
      // not on `ring`, which the renderers share.
      auto& own = sprite.GetMaterial();
      own.SetColor("_Color", teams[f]);
      // The degrees a fraction leaves open: 0 for a lone ring, 180 for two, 240 for three. _Angle
      // then turns fraction f by f steps, so three fractions sit at 0, 120 and 240 and close the
      // circle without overlapping.
      own.SetFloat("_Arc1", fractions == 1 ? 0 : 360 - step);
      own.SetFloat("_Angle", step * static_cast<float>(f));
    }
  }
}

void Buildings(engine::Scene& scene) {
  MeshObject(scene, "Building", Box({1.6f, 1.4f, 1.6f}, {90, 140, 235}), Lit(), {2.6f, 0.7f, 2.8f});
  // A box is placed by its centre: the building, 1.4 high at 0.7, ends at 1.4, and the roof, 0.3
  // high at 1.55, begins right there.
  MeshObject(scene, "Roof", Box({1.9f, 0.3f, 1.9f}, {60, 90, 190}), Lit(), {2.6f, 1.55f, 2.8f});
  // The red block in the middle of the view.
  MeshObject(scene, "Block", Box({1.2f, 1.2f, 1.2f}, {225, 55, 50}), Lit(), {0, 0.6f, 0});

  // A price tag: a world-space canvas, 100 canvas units a metre, facing the camera.
  engine::GameObject& tag = scene.CreateObject("Price tag");
  tag.transform().SetPosition({2.6f, 2.9f, 2.8f});
  auto& canvas = tag.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
  auto& rt = engine::RectTransform::Of(tag);
  rt.SetSizeDelta({180, 80});
  tag.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  // Copies the camera's rotation once, so the camera has to exist already, and one that turns
  // later is not followed. Without a camera the tag keeps the rotation it has.
  if (auto* cam = scene.Find("Main Camera")) tag.transform().SetRotation(cam->transform().Rotation());
  engine::GameObject& panel = Panel(scene, tag.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {180, 80});
  auto& back = panel.AddComponent<engine::Image>();
  back.sprite = RoundedSprite();
  back.type = engine::Image::Type::Sliced;
  back.color = Color(1, 1, 1, 0.92f);
  Label(scene, panel.transform(), "+120", 52, Color(0.15f, 0.55f, 0.15f), {0.5f, 0.5f}, {0, 0}, {180, 80});
}

void Puff(engine::Scene& scene) {
  engine::GameObject& o = scene.CreateObject("Puff");
  o.transform().SetPosition({-3, 0.4f, 3});
  o.transform().SetEulerAngles({-90, 0, 0});  // the cone points up
  auto& p = o.AddComponent<engine::ParticleSystem>();
  p.Main().startLifetime = {1.0f, 1.6f};
  p.Main().startSpeed = {1.0f, 2.0f};
  p.Main().startSize = {0.3f, 0.6f};
  p.Main().startColor = {Color(1, 1, 1, 0.9f), Color(1.0f, 0.85f, 0.4f, 0.9f)};
  p.Emission().rateOverTime = 24;
  p.Shape().radius = 0.3f;
  p.ColorOverLifetime().enabled = true;
  p.ColorOverLifetime().end = Color(1, 1, 1, 0);
}

// The blocks at the top centre are kept apart by hand: offset plus height stays under the next
// offset, 40 + 150 = 190 before 205 and 205 + 90 = 295 before 320. A taller block means moving
// those below it.
void Hud(engine::Scene& scene) {
  engine::GameObject& root = ScreenCanvas(scene, "HUD");
  auto rounded = RoundedSprite();
  auto disc = DiscSprite();

  engine::GameObject& bar = Panel(scene, root.transform(), "Top bar", {0.5f, 1}, {0, -40}, {1000, 150});
  auto& barImage = bar.AddComponent<engine::Image>();
  barImage.sprite = rounded;
  barImage.type = engine::Image::Type::Sliced;
  barImage.color = Color(0, 0, 0, 0.35f);
  Label(scene, bar.transform(), "LEVEL 5", 84, Color::white(), {0.5f, 0.5f}, {0, 0}, {1000, 150});

  engine::GameObject& banner = Panel(scene, root.transform(), "Banner", {0.5f, 1}, {0, -205}, {1000, 90});
  banner.AddComponent<engine::CanvasGroup>().alpha = 0.9f;
  Label(scene, banner.transform(), "BONUS LEVEL", 64, Color(1, 0.85f, 0.2f), {0.5f, 0.5f}, {0, 0}, {1000, 90});

  engine::GameObject& progress = Panel(scene, root.transform(), "Progress", {0.5f, 1}, {0, -320}, {720, 64});
  auto& track = progress.AddComponent<engine::Image>();
  track.sprite = rounded;
  track.type = engine::Image::Type::Sliced;
  track.color = Color(0.1f, 0.1f, 0.15f, 0.6f);
  engine::GameObject& fill = Panel(scene, progress.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {720, 64});
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.type = engine::Image::Type::Filled;
  fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
  // An eighth of the 720 wide track, 90 units. The label's 12.50% is fixed text, so the two have
  // to be changed together.
  fillImage.SetFillAmount(0.125f);
  fillImage.color = Color(1.0f, 0.55f, 0.1f);
  Label(scene, progress.transform(), "12.50%", 44, Color::white(), {0.5f, 0.5f}, {0, 0}, {720, 64});

  engine::GameObject& timer = Panel(scene, root.transform(), "Timer", {0, 1}, {60, -430}, {150, 150});
  auto& dial = timer.AddComponent<engine::Image>();
  dial.sprite = disc;
  dial.type = engine::Image::Type::Filled;
  dial.fillMethod = engine::Image::FillMethod::Radial360;
  dial.fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  dial.SetFillAmount(0.7f);
  dial.color = Color(0.3f, 0.9f, 0.5f);

  engine::GameObject& button = Panel(scene, root.transform(), "Claim", {0.5f, 0}, {0, 170}, {560, 160});
  auto& face = button.AddComponent<engine::Image>();
  face.sprite = rounded;
  face.type = engine::Image::Type::Sliced;
  face.color = Color(0.2f, 0.75f, 0.3f);
  Label(scene, button.transform(), "Claim x5", 70, Color::white(), {0.5f, 0.5f}, {0, 0}, {560, 160});
}

}  // namespace

// The camera comes first because Buildings looks it up by name to turn the price tag. The other
// helpers do not look up one another's objects.
void BuildGallery(engine::Scene& scene) {
  MainCamera(scene, {0, 15, -16}, {0, 0, 0.5f}, 45);
  Environment(scene);
  Territory(scene);
  Items(scene);
  Buildings(scene);
  Puff(scene);
  Hud(scene);
  scene.CreateObject("Developer menu").AddComponent<DeveloperMenu>();
  // Shown with F3.
  DebugX::DrawPoint(scene, {0, 1.8f, 0}, Color::yellow(), 0.5f, 1e9f);
}

}  // namespace haulhold::scenes
