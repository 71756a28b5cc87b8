#pragma once
// The island a level stands on: a flat grass top at y = 0 (the walkable ground) inside
// a sand beach that slopes under the water, a ring of foam where the beach meets the
// water, and the water plane around it; plus the trees and rocks that dress its shore.
// Grass, beach and foam are three meshes with a material each, so a colour theme can
// paint the grass and the sand apart while the foam stays white.
#include <cstdint>
#include <memory>

#include "engine/render/mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

// The water surface, relative to the island's top.
inline constexpr float kWaterLevel = -0.3f;

// The grass top: a rectangle of width (x) by depth (z) with rounded corners, centred on
// the origin.
struct IslandShape {
  float width = 40;
  float depth = 60;
  float cornerRadius = 8;  // at least 0.5, at most half the shorter side
  float beachWidth = 1.6f;
  bool operator==(const IslandShape&) const = default;
};

// The grass ("island", a flat sheet facing up, painted white for the "ground" material to
// colour), the beach down to the seabed ("island_beach", white sand over a darker shore,
// for "sand") and the foam ("island_foam", a closed slab in its own colours).
struct IslandMeshes {
  std::shared_ptr<engine::Mesh> ground, beach, foam;
};
IslandMeshes BuildIslandMeshes(const IslandShape& shape);
// A square of water `size` across at kWaterLevel, facing up, uvs 0..1 over it.
std::shared_ptr<engine::Mesh> BuildWaterMesh(float size);
// Shore dressing, each standing on its origin.
std::shared_ptr<engine::Mesh> BuildTreeMesh();
std::shared_ptr<engine::Mesh> BuildPineMesh();
std::shared_ptr<engine::Mesh> BuildRockMesh();
std::shared_ptr<engine::Mesh> BuildBushMesh();

struct IslandLook {
  engine::MeshRenderer* ground = nullptr;
  engine::MeshRenderer* beach = nullptr;
  engine::MeshRenderer* foam = nullptr;
  engine::MeshRenderer* water = nullptr;
};

// Fills `root` with the grass ("Ground"), the beach ("Beach"), the foam ("Foam") and the
// water ("Water"), and with
// `decorations` pieces of dressing ("Decorations") along the beach, placed by `seed`.
// The library's default shape shares its mesh; other shapes get their own.
IslandLook AddIslandLook(engine::GameObject& root, ArtLibrary& art, const IslandShape& shape = {},
                         int decorations = 0, uint32_t seed = 1);

}  // namespace haulhold
