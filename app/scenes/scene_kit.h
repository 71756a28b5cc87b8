#pragma once
// Plain shapes, pictures and interface pieces for the catalogue's scenes (the renderer's
// gallery, the load test) and the window tests. The game's own art lives in src/art.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

namespace haulhold::scenes {

// A box of `size` centred on the origin, one colour, flat faces (no normals: the
// renderer shades each face by itself).
std::shared_ptr<engine::Mesh> Box(engine::Vector3 size, engine::Color32 color);
// A flat-topped prism: a `sides`-gon of `radius` from y = -depth to 0, its top in `top`
// and its sides in `side`.
std::shared_ptr<engine::Mesh> Prism(int sides, float radius, float depth, engine::Color32 top, engine::Color32 side);
// A square in the x-z plane facing up, `size` wide, uvs 0..1.
std::shared_ptr<engine::Mesh> Plane(float size);

// A white picture with coverage in alpha: a disc, and a rounded square whose corners
// are `radius` pixels.
std::shared_ptr<engine::Texture2D> DiscTexture(int size);
std::shared_ptr<engine::Texture2D> RoundedTexture(int size, int radius);
// Sprites over them (the rounded one with borders for slicing). Each call makes a new
// sprite: renderers that share one are drawn together, so make it once and hand it out.
std::shared_ptr<const engine::Sprite> DiscSprite();
std::shared_ptr<const engine::Sprite> RoundedSprite();
// A 1 × 1 unit sprite without a texture: the ring material draws it from its radius.
std::shared_ptr<const engine::Sprite> RingSprite();

engine::GameObject& MeshObject(engine::Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Vector3 position,
                               engine::Transform* parent = nullptr);

// A camera tagged "MainCamera" at `position` looking at `target`.
engine::GameObject& MainCamera(engine::Scene& scene, engine::Vector3 position, engine::Vector3 target,
                               float fieldOfView = 50);

// A screen-space canvas scaled from 1080 × 1920, width and height matched equally.
engine::GameObject& ScreenCanvas(engine::Scene& scene, const std::string& name);
// An interface object under `parent`, anchored at `anchor` (both anchors and the pivot),
// at `position` from it, `size` large.
engine::GameObject& Panel(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const std::string& text, int fontSize,
                    engine::Color color, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    engine::FontStyle style = engine::FontStyle::Bold);

}  // namespace haulhold::scenes
