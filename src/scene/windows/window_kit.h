#pragma once
// Small pieces the window builders put together: placed rectangles, labels, pictures
// and the game's buttons, in canvas units of the 1080 × 1920 reference (the canvas
// follows the width on a tall phone and weighs width and height equally elsewhere, so a
// phone in portrait sees 1080 units across and at least 1920 high, and a landscape
// window about 1920 × 1080, a phone held sideways about 2100 × 980: centred panels stay
// within 1000 × 1000, everything else hangs from an edge or a corner).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace haulhold {

class ArtLibrary;
class CurrencyViewController;
class HyperCasualButton;
struct WindowSettings;

namespace windows {

// The dark see-through fill behind the counters and the shade over a window's back.
inline constexpr engine::Color kShade{0.08f, 0.07f, 0.2f, 0.55f};

// Where a rectangle hangs: its anchors (both at one point, or spanning), its pivot,
// its offset from the anchors and its size.
struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position{};
  engine::Vector2 size{100, 100};

  // At one anchor point: (0, 1) the top left corner, (0.5, 0) the middle of the bottom edge.
  static Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return {anchor, anchor, anchor, position, size};
  }
  // Over the whole parent, `inset` in from each edge.
  static Place Stretch(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset}}; }
};

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Place& place);
engine::RectTransform& Apply(engine::GameObject& object, const Place& place);

engine::Text& AddLabel(engine::GameObject& parent, const std::string& name, const Place& place, std::string text,
                       int fontSize, engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                       bool bold = true);
// A picture that lets the pointer through; sliced when the sprite has borders.
engine::Image& AddPicture(engine::GameObject& parent, const std::string& name, const Place& place,
                          std::shared_ptr<const engine::Sprite> sprite, engine::Color color);

struct ButtonLook {
  std::string caption;
  engine::Color color = engine::Color::white();
  int fontSize = 56;
  // A picture on the face, left of the caption (or alone when there is none).
  std::shared_ptr<const engine::Sprite> icon;
  bool shakeIcon = false;
  const char* sprite = "button";
};

// Button (HyperCasualButton) > Base (the pressed and popped picture) > Face (what
// shakes: the icon and the caption). images are the icon first (its sprite is the
// button's FirstSprite), then the base; texts the caption. A press plays the light
// impact of the scene's vibration controller.
HyperCasualButton& AddButton(engine::GameObject& parent, ArtLibrary& art, const WindowSettings& settings,
                             const std::string& name, const Place& place, const ButtonLook& look);

// Two labels on one line, centred together whatever their texts ("LEVEL" and the
// number the main menu writes): placed again whenever either text changes.
class CentredPair : public engine::Component {
 public:
  engine::Ref<engine::Text> first, second;
  float spacing = 24;

  void LateUpdate() override;

 private:
  std::string laidOut_;
};

// A window's root: stretched over the overlay, with its canvas group; the caller adds
// the window component.
engine::GameObject& AddWindowRoot(engine::GameObject& overlay, const std::string& name);

// A window's centred panel. Panels stay within 940 units high: their titles stand above
// them, and a landscape desktop window is about 1080 units high.
engine::GameObject& AddPanel(engine::GameObject& root, ArtLibrary& art, const WindowSettings& settings,
                             engine::Vector2 size);

// The gold counter in the top right corner of the screen: a dark pill, the coin and the
// amount, which `gold` (when given) keeps up to date.
void AddGoldCounter(engine::GameObject& root, ArtLibrary& art, CurrencyViewController* gold);

}  // namespace windows
}  // namespace haulhold
