#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/mathf.h"

namespace engine {

// A colour as four 8-bit channels, the way meshes and textures store it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

  // Each channel clamped to 0..1, times 255, rounded with halves to the even neighbour.
  static Color32 FromColor(Color c) {
    auto channel = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
  }
  constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
