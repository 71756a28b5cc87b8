/*
 * Builds the pieces that windows are put together from, by creating child objects in the parent's
 * scene and giving each its rectangle before its text, image or button component. Child and Apply
 * do the placing; labels and pictures stand on Child, and buttons, panels and the gold counter
 * stand on those. The functions return references into the scene, which the callers wire into
 * their window components afterwards. CentredPair works at run time instead, placing two labels
 * again from LateUpdate when a text changes.
 */
#include "scene/windows/window_kit.h"

#include "art/art_library.h"
#include "audio/vibration_controller.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scene/windows/windows.h"
#include "ui/currency_view_controller.h"
#include "ui/hyper_casual_button.h"

namespace haulhold::windows {

engine::RectTransform& Apply(engine::GameObject& object, const Place& place) {
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  rect.SetAnchorMin(place.anchorMin);
  rect.SetAnchorMax(place.anchorMax);
  rect.SetPivot(place.pivot);
  rect.SetSizeDelta(place.size);
  rect.SetAnchoredPosition(place.position);
  return rect;
}

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Place& place) {
  engine::GameObject& object = parent.scene().CreateObject(name, &parent.transform());
  Apply(object, place);
  return object;
}

// Text overflows both ways, so a caption too long for its rectangle is drawn past the edge rather
// than wrapped or cut. Labels ignore the pointer, so one lying on a button does not take the
// button's touches.
engine::Text& AddLabel(engine::GameObject& parent, const std::string& name, const Place& place, std::string text,
                       int fontSize, engine::Color color, engine::TextAnchor alignment, bool bold) {
  auto& label = Child(parent, name, place).AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  label.color = color;
  label.alignment = alignment;
  label.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  label.verticalOverflow = engine::VerticalWrapMode::Overflow;
  label.raycastTarget = false;
  return label;
}

engine::Image& AddPicture(engine::GameObject& parent, const std::string& name, const Place& place,
                          std::shared_ptr<const engine::Sprite> sprite, engine::Color color) {
  auto& image = Child(parent, name, place).AddComponent<engine::Image>();
  // Read the borders before the sprite is moved into the image: afterwards the local pointer is
  // empty and every picture would come out Simple. A null sprite is allowed and counts as having
  // no borders.
  const bool sliced = sprite && (sprite->Border().x > 0 || sprite->Border().y > 0 || sprite->Border().z > 0 ||
                                 sprite->Border().w > 0);
  image.sprite = std::move(sprite);
  image.type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
  image.preserveAspect = !sliced;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

HyperCasualButton& AddButton(engine::GameObject& parent, ArtLibrary& art, const WindowSettings& settings,
                             const std::string& name, const Place& place, const ButtonLook& look) {
  engine::GameObject& root = Child(parent, name, place);
  engine::Image& base = AddPicture(root, "Base", Place::Stretch(), art.GetSprite(look.sprite), look.color);
  // The base takes the touches for the whole button.
  base.raycastTarget = true;
  engine::GameObject& face = Child(base.gameObject(), "Face", Place::Stretch());
  const float height = place.size.y;
  const float iconSize = height * 0.6f;
  engine::Image* icon = nullptr;
  if (look.icon) {
    const bool alone = look.caption.empty();
    // At() uses the anchor as pivot too, so next to a caption the x offset is the icon's left
    // edge. On a button 170 high the icon is 102 wide and runs from 93.5 to 195.5.
    const Place at = alone ? Place::At({0.5f, 0.5f}, {0, height * 0.04f}, {iconSize, iconSize})
                           : Place::At({0, 0.5f}, {height * 0.55f, height * 0.04f}, {iconSize, iconSize});
    icon = &AddPicture(face, "Icon", at, look.icon, engine::Color::white());
  }
  engine::Text* caption = nullptr;
  if (!look.caption.empty()) {
    Place at = Place::Stretch();
    if (icon) {
      // Shifting by 0.35 of the height and narrowing by twice that moves only the left edge. At
      // 600 × 170 the caption's rectangle runs from 119 to 600, its centre at 359.5.
      at.position = {height * 0.35f, height * 0.04f};
      at.size = {-height * 0.7f, 0};
    } else {
      at.position = {0, height * 0.04f};
    }
    caption = &AddLabel(face, "Caption", at, look.caption, look.fontSize, engine::Color::white());
  }

  auto& button = root.AddComponent<HyperCasualButton>();
  button.baseRect = &base.rectTransform();
  if (icon) button.images.emplace_back(icon);
  button.images.emplace_back(&base);
  if (caption) button.texts.emplace_back(caption);
  button.scale = settings.buttonScale;
  button.pressedColor = settings.pressedColor;
  button.inactiveColor = settings.inactiveColor;
  button.shakeIcon = look.shakeIcon;
  button.shakePower = settings.shakePower;
  button.iconRect = &engine::RectTransform::Of(face);
  // A press is felt, behind the vibration switch.
  button.OnClickDown().AddPersistentListener([] {
    // The controller is looked up at each press, so it may be built after the button or be absent,
    // in which case nothing vibrates.
    if (VibrationController* vibration = VibrationController::Instance()) vibration->TriggerLightImpact();
  });
  return button;
}

void CentredPair::LateUpdate() {
  engine::Text* a = first.Get();
  engine::Text* b = second.Get();
  if (!a || !b) return;
  // The line break keeps the two texts apart in the key: "1" with "23" differs from "12" with "3".
  // It also makes the key non-empty, so the first pass lays out even two empty labels. A new
  // spacing alone is not noticed until a text changes.
  std::string both = a->text + '\n' + b->text;
  if (both == laidOut_) return;
  laidOut_ = std::move(both);
  const float wa = a->PreferredWidth(), wb = b->PreferredWidth();
  // With widths 200 and 80 and a spacing of 24 the line is 304 wide: the first label starts at
  // -152, the second at 72, ending at 152.
  const float left = -(wa + spacing + wb) / 2;
  auto place = [](engine::Text& text, float x, float width) {
    engine::RectTransform& rect = text.rectTransform();
    // Both x anchors at the parent's middle make the size delta the width itself, and pivot x 0
    // makes the position the left edge. The y values are kept as the builder set them.
    rect.SetAnchorMin({0.5f, rect.AnchorMin().y});
    rect.SetAnchorMax({0.5f, rect.AnchorMax().y});
    rect.SetPivot({0, rect.Pivot().y});
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
    rect.SetSizeDelta({width, rect.SizeDelta().y});
  };
  place(*a, left, wa);
  place(*b, left + wa + spacing, wb);
}

engine::GameObject& AddWindowRoot(engine::GameObject& overlay, const std::string& name) {
  engine::GameObject& root = Child(overlay, name, Place::Stretch());
  root.AddComponent<engine::CanvasGroup>();
  return root;
}

engine::GameObject& AddPanel(engine::GameObject& root, ArtLibrary& art, const WindowSettings& settings,
                             engine::Vector2 size) {
  return AddPicture(root, "Panel", Place::At({0.5f, 0.5f}, {0, 0}, size), art.GetSprite("window_panel"),
                    settings.panelColor)
      .gameObject();
}

void AddGoldCounter(engine::GameObject& root, ArtLibrary& art, CurrencyViewController* gold) {
  engine::GameObject& counter =
      AddPicture(root, "Gold", {{1, 1}, {1, 1}, {1, 1}, {-36, -48}, {380, 110}}, art.GetSprite("pill"), kShade)
          .gameObject();
  AddPicture(counter, "Coin", Place::At({0, 0.5f}, {62, 0}, {88, 88}), art.GetSprite("coin"), engine::Color::white());
  engine::Text& amount = AddLabel(counter, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-150, 0}}, "0", 60,
                                  engine::Color::white(), engine::TextAnchor::MiddleCenter);
  // Several windows carry their own counter, so the label is added to the controller's list beside
  // the others. Without a controller the amount stays at "0".
  if (gold) gold->goldAmountTexts.emplace_back(&amount);
}

}  // namespace haulhold::windows
