#pragma once
// What a level's ground has beside its islands: lakes inside an island and bridges
// over the water between islands. A lake lies flat on the grass (a sand rim, the
// water, a ring of foam at its edge), a little above the grass so it shows over it;
// a bridge is a plank deck at the grass's height with a rail along each side.
#include <memory>

#include "engine/render/mesh.h"

namespace engine {
class GameObject;
}

namespace haulhold {

class ArtLibrary;

// Sheets facing up, centred on the origin: the sand rim from `radius` in to the water
// ("lake_sand", painted white for the "sand" material), the water ("lake_water", for
// "water") and the foam where they meet ("lake_foam").
struct LakeMeshes {
  std::shared_ptr<engine::Mesh> sand, water, foam;
};
LakeMeshes BuildLakeMeshes(float radius);

// A deck `length` along +z from the origin and `width` across, its top at y = 0, with
// posts and rails along both sides ("bridge").
std::shared_ptr<engine::Mesh> BuildBridgeMesh(float length, float width);

// Under `root`: "Sand", "Water" and "Foam" of a lake of `radius`.
void AddLakeLook(engine::GameObject& root, ArtLibrary& art, float radius);
// Under `root`: the bridge's "Deck", running along root's +z.
void AddBridgeLook(engine::GameObject& root, ArtLibrary& art, float length, float width);

}  // namespace haulhold
