#pragma once
// A picture cut from a texture: its pixel rectangle, its pivot and its size in world
// units. Sprites are made once and shared (std::shared_ptr<const Sprite>); the quad
// that sprite renderers draw is built with it, so every renderer of one sprite shares
// one mesh and can be drawn in one batch.
#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"

namespace engine {

struct SpriteSettings {
  std::string name{};
  std::shared_ptr<Texture2D> texture{};
  Rect rect{};                      // pixels in the texture; empty: the whole texture
  Vector2 pivot{0.5f, 0.5f};        // 0..1 across the rectangle from its bottom left
  float pixelsPerUnit = 100;
  Vector4 border{};                 // pixels kept unscaled in sliced images: left, bottom, right, top
};

class Sprite {
 public:
  static std::shared_ptr<const Sprite> Create(SpriteSettings settings);

  const std::string& Name() const { return settings_.name; }
  const std::shared_ptr<Texture2D>& Texture() const { return settings_.texture; }
  const engine::Rect& TextureRect() const { return settings_.rect; }
  Vector2 Pivot() const { return settings_.pivot; }
  float PixelsPerUnit() const { return settings_.pixelsPerUnit; }
  const Vector4& Border() const { return settings_.border; }
  // Width and height in world units.
  Vector2 Size() const;
  // The quad in the sprite's own space (z = 0, facing -z), uvs into the texture.
  const std::shared_ptr<Mesh>& QuadMesh() const { return quad_; }

 private:
  explicit Sprite(SpriteSettings settings);

  SpriteSettings settings_;
  std::shared_ptr<Mesh> quad_;
};

}  // namespace engine
