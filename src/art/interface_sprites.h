#pragma once
// The pictures of the game's windows, drawn when first asked for, each at the size the
// 1080 x 1920 reference canvas shows it (100 pixels a unit: one texture pixel a canvas
// unit), so a phone window at half that size shows them minified, never blown up.
//
// White or grey, for an image's colour to tint: "window_panel", "ribbon", "bar_back",
// "bar_fill" and the particle pictures "spark" and "confetti". The rest carry their own
// colours, and the icons are white glyphs with a soft shadow for a button's face.
//
// Sliced ("window_panel", "ribbon", "button_primary", "button_secondary", "bar_back",
// "bar_fill"): their corners, lips and shadows lie inside their borders, and between
// the borders every row and every column repeats. That middle is a few pixels only, so
// an image of any size stretches it rather than squeezes it (a squeezed middle takes a
// coarser mipmap, which smears the edges beside it). The ribbon and the bars are one
// row high between their borders: they stretch in width and keep their drawn height.
#include <memory>

#include "engine/render/sprite.h"

namespace haulhold {

// A rounded white window with a soft shadow below it; corners of 52 units.
std::shared_ptr<const engine::Sprite> MakeWindowPanelSprite();
// A banner for a window's title, its two tails folded behind it; 160 units high.
std::shared_ptr<const engine::Sprite> MakeRibbonSprite();
// Wide buttons with a lip below their face, 160 units high: green for the main action
// ("claim"), blue for the other ("next").
std::shared_ptr<const engine::Sprite> MakePrimaryButtonSprite();
std::shared_ptr<const engine::Sprite> MakeSecondaryButtonSprite();
// Round buttons with their icon, 160 units across: a red close cross, a settings gear.
std::shared_ptr<const engine::Sprite> MakeCloseButtonSprite();
std::shared_ptr<const engine::Sprite> MakeSettingsButtonSprite();
// A switch, 192 by 112 units: green with its knob at the right, grey with it at the left.
std::shared_ptr<const engine::Sprite> MakeToggleSprite(bool on);
// Button icons, 128 units: a speaker with its waves, a buzzing phone; off is crossed out.
std::shared_ptr<const engine::Sprite> MakeSoundIconSprite(bool on);
std::shared_ptr<const engine::Sprite> MakeVibrationIconSprite(bool on);
// A result star, 256 units: gold, or the grey place of one not earned.
std::shared_ptr<const engine::Sprite> MakeStarSprite(bool filled);
// The reward chest, 448 units square, the closed one and the open one full of gold
// drawn on the same base, so switching the picture keeps the chest in place.
std::shared_ptr<const engine::Sprite> MakeChestSprite(bool open);
// A pointing hand for "tap to play", its fingertip at the top, a third from the left.
std::shared_ptr<const engine::Sprite> MakeTapHandSprite();
std::shared_ptr<const engine::Sprite> MakeCheckSprite();
// A progress bar's groove (72 units high) and the fill that runs in it (56 units high).
std::shared_ptr<const engine::Sprite> MakeBarBackSprite();
std::shared_ptr<const engine::Sprite> MakeBarFillSprite();
// Stacks of gold coins for a reward.
std::shared_ptr<const engine::Sprite> MakeCoinPileSprite();
// Particle pictures: a glowing spark, a scrap of confetti.
std::shared_ptr<const engine::Sprite> MakeSparkSprite();
std::shared_ptr<const engine::Sprite> MakeConfettiSprite();

}  // namespace haulhold
