#pragma once
// The colours of the art: saturated team colours that stay apart at phone size, and
// the bright, slightly warm tones of the island and what stands on it.
#include "engine/math/color.h"
#include "engine/render/color32.h"

namespace haulhold {

inline constexpr int kFractionCount = 8;

// By fraction number: Blue, Red, Green, Orange, Violet, Cyan, Magenta, Yellow.
inline constexpr engine::Color kFractionColors[kFractionCount] = {
    {0.16f, 0.47f, 1.00f, 1}, {0.95f, 0.20f, 0.22f, 1}, {0.22f, 0.80f, 0.27f, 1}, {1.00f, 0.50f, 0.08f, 1},
    {0.60f, 0.30f, 1.00f, 1}, {0.08f, 0.84f, 0.92f, 1}, {0.95f, 0.24f, 0.78f, 1}, {1.00f, 0.86f, 0.05f, 1},
};

// A fraction's colour; white (and one error line) for a number that is no fraction.
engine::Color FractionColor(int fraction);

namespace tones {
using engine::Color32;
// Island. The grass and the sand take their colours from their materials (a colour
// theme's), painted white; the shore under the water is a shade darker than the sand.
inline constexpr Color32 kGrass{124, 207, 79};
inline constexpr Color32 kSand{244, 222, 158};
inline constexpr Color32 kPainted{255, 255, 255};
inline constexpr Color32 kShoreShade{232, 218, 207};
inline constexpr Color32 kFoam{236, 250, 255};
// Decoration.
inline constexpr Color32 kLeaves{72, 176, 74};
inline constexpr Color32 kLeavesLight{110, 204, 86};
inline constexpr Color32 kTrunk{150, 96, 58};
inline constexpr Color32 kRock{172, 176, 188};
// Resources.
inline constexpr Color32 kBark{156, 92, 46};
inline constexpr Color32 kWoodEnd{236, 190, 120};
inline constexpr Color32 kWoodRing{204, 146, 82};
inline constexpr Color32 kStone{160, 168, 182};
inline constexpr Color32 kBrick{222, 88, 58};
inline constexpr Color32 kBrickTop{240, 128, 92};
// Buildings.
inline constexpr Color32 kWall{250, 236, 206};
inline constexpr Color32 kFoundation{186, 178, 166};
inline constexpr Color32 kBeam{150, 100, 62};
inline constexpr Color32 kWindow{70, 110, 160};
inline constexpr Color32 kGlass{150, 214, 250};
inline constexpr Color32 kDoor{120, 74, 44};
inline constexpr Color32 kLot{232, 216, 172};
inline constexpr Color32 kLotBorder{255, 255, 255};
inline constexpr Color32 kCharred{96, 86, 80};
inline constexpr Color32 kRubble{140, 130, 122};
// Team-coloured parts are painted in greys and take their colour from the fraction's
// material, so one mesh serves every team.
inline constexpr Color32 kTeam{255, 255, 255};
inline constexpr Color32 kTeamShade{214, 214, 214};
inline constexpr Color32 kTeamDark{170, 170, 170};
// Faces.
inline constexpr Color32 kEyeWhite{255, 255, 255};
inline constexpr Color32 kPupil{30, 30, 44};
}  // namespace tones

}  // namespace haulhold
