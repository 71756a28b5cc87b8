#pragma once
// The pictures of the game, drawn when first asked for: the outline ring of resource items, the
// coin and gem icons, the icons of the building currencies, button shapes and the
// panel behind price tags, plus the soft smoke puff and the shadow blob. Shapes that
// interface images tint (buttons, panel, ring) are drawn white.
//
// Sliced sprites ("button", "pill", "panel") keep their rounded corners inside their
// borders: between the borders every row and every column repeats, so stretching them
// changes nothing but their size.
#include <memory>

#include "engine/render/sprite.h"
#include "game/buildings/currency_type.h"

namespace haulhold {

// On the ground around an item: 1.5 units across.
std::shared_ptr<const engine::Sprite> MakeRingSprite();
std::shared_ptr<const engine::Sprite> MakeCoinSprite();
std::shared_ptr<const engine::Sprite> MakeGemSprite();
std::shared_ptr<const engine::Sprite> MakeCurrencySprite(CurrencyType type);
// A rounded button with a lip below its face (sliced).
std::shared_ptr<const engine::Sprite> MakeButtonSprite();
// A round button with the same lip.
std::shared_ptr<const engine::Sprite> MakeRoundButtonSprite();
// A stadium for toggles and bars (sliced), and the round knob that slides on it.
std::shared_ptr<const engine::Sprite> MakePillSprite();
std::shared_ptr<const engine::Sprite> MakeKnobSprite();
// The price tag's background (sliced).
std::shared_ptr<const engine::Sprite> MakePanelSprite();
std::shared_ptr<const engine::Sprite> MakePuffSprite();
// A soft dark blob, 1.1 units across, for under a character.
std::shared_ptr<const engine::Sprite> MakeShadowSprite();

}  // namespace haulhold
