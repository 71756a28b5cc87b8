#pragma once
// Pictures of the shop, the slot and the feedback effects, drawn when first asked for at
// the size the 1080 x 1920 reference canvas shows them.
//
//   question     a white question mark with a dark rim, for a look not yet revealed (256)
//   slot_glow    soft golden rays behind a revealed prize; it turns (512)
//   slot_blur    white vertical streaks laid over the reel while it spins fast (256 x 512)
//   shop_cell    a shop cell's rounded frame, white for its colour to tint (sliced, 256)
//   gauge_arrow  the tap gauge's pointer, a rounded triangle pointing down (96)
//   gauge_back   the tap gauge's band: red at the ends, green in the middle (720 x 72)
//   emoji_N      round faces: smiling, laughing, heart eyes, star eyes, amazed (256)
#include <memory>

#include "engine/render/sprite.h"

namespace haulhold {

inline constexpr int kEmojiCount = 5;

std::shared_ptr<const engine::Sprite> MakeQuestionSprite();
std::shared_ptr<const engine::Sprite> MakeSlotGlowSprite();
std::shared_ptr<const engine::Sprite> MakeSlotBlurSprite();
std::shared_ptr<const engine::Sprite> MakeShopCellSprite();
std::shared_ptr<const engine::Sprite> MakeGaugeArrowSprite();
std::shared_ptr<const engine::Sprite> MakeGaugeBackSprite();
// 0 to kEmojiCount - 1; none for another number.
std::shared_ptr<const engine::Sprite> MakeEmojiSprite(int index);

}  // namespace haulhold
