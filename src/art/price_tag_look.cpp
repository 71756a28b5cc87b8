/*
 * Builds the object trees of a price tag and of one currency line, and returns pointers to the
 * parts that change later. The tag is built first; each line then goes on a root under its
 * container, whose layout group stacks them. The pointers own nothing, so they hold only as long
 * as the objects do.
 */
#include "art/price_tag_look.h"

#include "art/art_library.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace haulhold {

using engine::Vector2;

namespace {
constexpr engine::Color kInk{0.18f, 0.2f, 0.28f, 1};
constexpr float kWidth = 3.2f;
constexpr float kLabelScale = 0.78f;
constexpr float kCorner = 0.45f;  // the panel's rounded corners, in world units

// The shared panel's picture with corners a few tenths of a unit wide: the tag's canvas
// units are world units, where the panel's own pixel borders would swallow it whole.
std::shared_ptr<const engine::Sprite> TagPanel(ArtLibrary& art) {
  std::shared_ptr<const engine::Sprite> panel = art.GetSprite("panel");
  // Without an x border there is nothing to scale by: the density worked out below would be zero.
  if (!panel || panel->Border().x <= 0) return panel;
  engine::SpriteSettings s;
  s.name = "tag_panel";
  s.texture = panel->Texture();
  s.rect = panel->TextureRect();
  s.pivot = panel->Pivot();
  s.border = panel->Border();
  // Borders become canvas units at 100 pixels a unit over the sprite's own density.
  s.pixelsPerUnit = panel->Border().x * 100 / kCorner;
  // A border of 45 pixels gives a density of 10000, and 45 * 100 / 10000 is the 0.45 of kCorner
  // again.
  return engine::Sprite::Create(s);
}

// Both anchors sit on one point, so the rect does not stretch with its parent and `size` is its
// full size. `at` is the offset from the anchor to the pivot.
engine::RectTransform& Place(engine::GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 at) {
  auto& r = engine::RectTransform::Of(o);
  r.SetAnchorMin(anchor);
  r.SetAnchorMax(anchor);
  r.SetPivot(pivot);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(at);
  return r;
}

engine::Text& Label(engine::GameObject& o, engine::TextAnchor alignment) {
  auto& t = o.AddComponent<engine::Text>();
  t.fontSize = 1;  // canvas units are world units here
  t.color = kInk;
  t.alignment = alignment;
  t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t.verticalOverflow = engine::VerticalWrapMode::Overflow;
  t.raycastTarget = false;
  return t;
}
}  // namespace

PriceTagLook AddPriceTagLook(engine::GameObject& root, ArtLibrary& art) {
  engine::Scene& scene = root.scene();
  root.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
  // This resets the root's anchored position, so move the tag after this call, not before.
  Place(root, {0.5f, 0.5f}, {0.5f, 0}, {kWidth, 2.8f}, {0, 0});
  const Vector2 bottom{0.5f, 0}, bottomPivot{0.5f, 0};

  PriceTagLook look;
  auto& bg = scene.CreateObject("Bg", &root.transform());
  look.bg = &Place(bg, bottom, bottomPivot, {kWidth, 2.8f}, {0, 0});
  auto& panel = bg.AddComponent<engine::Image>();
  panel.sprite = TagPanel(art);
  panel.type = engine::Image::Type::Sliced;
  panel.color = {1, 1, 1, 0.94f};
  panel.raycastTarget = false;

  auto& items = scene.CreateObject("Items", &root.transform());
  // Much taller than the panel, to leave room for more lines: four of 1.3 with gaps of 0.1 take
  // 5.5 of the 6.4.
  look.container = &Place(items, bottom, bottomPivot, {kWidth, 6.4f}, {0, 0.1f});
  auto& column = items.AddComponent<engine::VerticalLayoutGroup>();
  column.childAlignment = engine::TextAnchor::LowerCenter;
  column.spacing = 0.1f;

  auto& level = scene.CreateObject("Level", &root.transform());
  // With the pivot in the middle, the scale below shrinks the label around its centre and leaves
  // that at 1.55.
  Place(level, bottom, {0.5f, 0.5f}, {kWidth, 1}, {0, 1.55f});
  // A little smaller than the amounts, so "LEVEL 6" stays inside the panel.
  level.transform().SetLocalScale(engine::Vector3::one() * kLabelScale);
  auto& text = scene.CreateObject("Text", &level.transform());
  Place(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {kWidth, 1}, {0, 0});
  look.levelText = &Label(text, engine::TextAnchor::MiddleCenter);
  look.levelText->text = "LEVEL 1";
  return look;
}

PriceTagLineLook AddPriceTagLineLook(engine::GameObject& root, ArtLibrary& art, CurrencyType type) {
  engine::Scene& scene = root.scene();
  PriceTagLineLook look;
  look.rect = &Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {2.8f, 1.3f}, {0, 0});
  auto& line = scene.CreateObject("Line", &root.transform());
  auto& fill = engine::RectTransform::Of(line);
  // Stretched over the whole root, so "Line" can be hidden while the root keeps its place in the
  // column.
  fill.SetAnchorMin({0, 0});
  fill.SetAnchorMax({1, 1});
  fill.SetSizeDelta({0, 0});

  auto& icon = scene.CreateObject("Icon", &line.transform());
  Place(icon, {0, 0.5f}, {0, 0.5f}, {1.2f, 1.2f}, {0.1f, 0});
  look.image = &icon.AddComponent<engine::Image>();
  look.image->sprite = art.CurrencySprite(type);
  look.image->preserveAspect = true;
  look.image->raycastTarget = false;

  auto& amount = scene.CreateObject("Amount", &line.transform());
  // The icon ends at 0.1 + 1.2 = 1.3; the amount starts at 1.4 and its box ends at 2.8, the line's
  // right edge. Longer amounts run on past it.
  Place(amount, {0, 0.5f}, {0, 0.5f}, {1.4f, 1.2f}, {1.4f, 0});
  look.text = &Label(amount, engine::TextAnchor::MiddleLeft);
  look.text->text = "0";
  return look;
}

}  // namespace haulhold
