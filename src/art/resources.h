#pragma once
// The three resource items — a wood log, a stone, a brick — and the outline ring that
// shows whose they are. Each mesh stands on its origin and fits a one-unit slot; the
// look shows it at kResourceItemScale, the backpack holder's scale, because an item
// keeps its world size when a backpack picks it up. One shared mesh and one shared
// material serve all copies of a kind.
#include <memory>

#include "engine/render/mesh.h"
#include "game/buildings/currency_type.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

inline constexpr float kResourceItemScale = 0.35f;

std::shared_ptr<engine::Mesh> BuildWoodMesh();
std::shared_ptr<engine::Mesh> BuildStoneMesh();
std::shared_ptr<engine::Mesh> BuildBrickMesh();

struct ResourceLook {
  engine::MeshRenderer* model = nullptr;
  // The outline: the highlight object ("Highlight") whose first child ("Ring") is the
  // base ring sprite, lying flat around the item's foot.
  engine::GameObject* highlight = nullptr;
  engine::SpriteRenderer* ring = nullptr;
};

// Fills an item's root with its model ("Model") and its outline, both at
// kResourceItemScale; the root keeps its own scale.
ResourceLook AddResourceLook(engine::GameObject& root, ArtLibrary& art, CurrencyType type);

}  // namespace haulhold
