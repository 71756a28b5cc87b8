#pragma once
// One colour theme of the world: the sky's gradient, the water's two colours and the fog.
#include "engine/math/color.h"

namespace haulhold {

struct ColorTheme {
  engine::Color bgUpperColor;     // sky "_Color2"
  engine::Color bgLowerColor;     // sky "_Color0"
  engine::Color waterUpperColor;  // water "_Color1"
  engine::Color waterLowerColor;  // water "_Color2"
  engine::Color fogColor;
  bool operator==(const ColorTheme&) const = default;
};

}  // namespace haulhold
