/*
 * Keeps one corner and a size and works out the far edges and centre on each call, so changing x
 * or y moves the whole rectangle.
 */
#pragma once
#include "engine/math/vector2.h"

namespace engine {

// An axis-aligned rectangle: position is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Half-open: with x 0 and width 10, 0 is inside and 10 is not, so a point on a shared edge
  // belongs to one neighbour; a zero or negative size contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
