/*
 * Gives the renderer base a sprite's shared quad to draw and a default shader to draw it with.
 * Each setter stores its value and then reports the change, so that batches kept between frames
 * pick it up.
 */
#pragma once
// Draws a sprite's quad, tinted by its colour (passed per instance), in sorting order.
#include <memory>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const engine::Sprite> sprite) : sprite_(std::move(sprite)) {}

  const std::shared_ptr<const engine::Sprite>& Sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const engine::Sprite> sprite) {
    sprite_ = std::move(sprite);
    NoteDrawChanged();
  }
  const engine::Color& Color() const { return color_; }
  void SetColor(engine::Color c) {
    color_ = c;
    NoteDrawChanged();
  }

  // The mesh belongs to the sprite, so the pointer is borrowed. Null without a sprite, and
  // BatchRenderers then leaves this renderer out.
  const Mesh* DrawMesh() const override { return sprite_ ? sprite_->QuadMesh().get() : nullptr; }
  std::string_view DefaultShader() const override { return "sprite"; }

 private:
  std::shared_ptr<const engine::Sprite> sprite_;
  engine::Color color_ = engine::Color::white();
};

}  // namespace engine
