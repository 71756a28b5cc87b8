/*
 * Builds a sprite together with its quad. The constructor first replaces an empty rectangle and an
 * unusable scale, then derives the size, corners and uvs from the result, so those steps must keep
 * their order.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::Create(SpriteSettings settings) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const Sprite>(new Sprite(std::move(settings)));
}

Sprite::Sprite(SpriteSettings s) : settings_(std::move(s)), quad_(std::make_shared<Mesh>()) {
  if (settings_.rect.width <= 0 || settings_.rect.height <= 0) {
    const Texture2D* t = settings_.texture.get();
    settings_.rect = t ? engine::Rect(0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height()))
                       : engine::Rect(0, 0, 1, 1);
  }
  // Must come before Size(), which divides by this value.
  if (settings_.pixelsPerUnit <= 0) {
    Log::Error(Format("Sprite '{0}': {1} pixels per unit; using 100.", settings_.name, settings_.pixelsPerUnit));
    settings_.pixelsPerUnit = 100;
  }

  const engine::Rect& r = settings_.rect;
  Vector2 size = Size();
  // Puts the pivot at the origin: 200 x 100 pixels at 100 per unit with pivot (0.5, 0) span x from
  // -1 to 1 and y from 0 to 1.
  float x0 = -settings_.pivot.x * size.x, y0 = -settings_.pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // Without a texture, or with one of zero size, the uvs stay 0 to 1 and nothing is divided by
  // zero.
  if (const Texture2D* t = settings_.texture.get(); t && t->Width() > 0 && t->Height() > 0) {
    float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    u0 = r.xMin() / w, u1 = r.xMax() / w, v0 = r.yMin() / h, v1 = r.yMax() / h;
  }
  quad_->SetName(settings_.name);
  // Bottom left, top left, top right, bottom right: clockwise seen from the front.
  quad_->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
  quad_->SetNormals({Vector3::back(), Vector3::back(), Vector3::back(), Vector3::back()});
  quad_->SetUv({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
  quad_->SetTriangles({0, 1, 2, 2, 3, 0});
}

Vector2 Sprite::Size() const {
  return {settings_.rect.width / settings_.pixelsPerUnit, settings_.rect.height / settings_.pixelsPerUnit};
}

}  // namespace engine
