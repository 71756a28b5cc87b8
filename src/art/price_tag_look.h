#pragma once
// The look of a building's price tag: a world-space panel whose units are world units,
// with the currency lines stacked from its bottom and the "LEVEL {0}" label above
// them; and the look of one currency line, an icon and its amount. The sizes fit the
// tag's default layout (a background 2.8 high for one line, label at 1.55): the tag
// component resizes the background and moves the label from there.
#include "game/buildings/currency_type.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

struct PriceTagLook {
  engine::RectTransform* bg = nullptr;         // "Bg": the sliced panel, growing up from the bottom
  engine::RectTransform* container = nullptr;  // "Items": the lines, bottom up
  engine::Text* levelText = nullptr;           // "Level/Text"; "Level" is shown and hidden as the label
};

// A world-space canvas on `root` with the background, the lines' container and the label.
PriceTagLook AddPriceTagLook(engine::GameObject& root, ArtLibrary& art);

struct PriceTagLineLook {
  engine::RectTransform* rect = nullptr;
  engine::Image* image = nullptr;  // "Line/Icon"
  engine::Text* text = nullptr;    // "Line/Amount"; "Line" is the part shown and hidden
};

// One currency line on `root` (a child of the tag's container), showing `type`'s icon.
PriceTagLineLook AddPriceTagLineLook(engine::GameObject& root, ArtLibrary& art, CurrencyType type);

}  // namespace haulhold
