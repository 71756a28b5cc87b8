#pragma once
// The tower: a round keep that climbs with every level under a tall team-coloured
// spire, so it reads from across the island; and the disc of its territory.
//
// Models follow the buildings' scheme ("tower_{k}" and "tower_{k}_team", levels 0 to
// kBuildingTopModel; the lot is the buildings' lot). The territory disc
// ("territory_disc") is flat, faces up, has a radius of 0.5 in its own space and uvs
// (x + 0.5, z + 0.5), so the territory shader's normalised radius is
// 2 × |uv - (0.5, 0.5)|: the area's cutoffs (1 - size, 1 - size + stroke) are compared
// with 1 minus it.
#include <memory>

#include "art/buildings.h"
#include "engine/render/mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

ModelMeshes BuildTowerModel(int level);
std::shared_ptr<engine::Mesh> BuildTowerRuinsMesh();
std::shared_ptr<engine::Mesh> BuildTerritoryDiscMesh();

// A tower of `levelCount` levels in the colour of `fraction` (AddBuildingLook with the
// tower's style).
BuildingLook AddTowerLook(engine::GameObject& root, ArtLibrary& art, int fraction, int levelCount);

// Fills an area's object with its disc ("Disc", just above the ground), drawn with the
// shared territory material; the area's world scale sets its size.
engine::MeshRenderer* AddTerritoryLook(engine::GameObject& area, ArtLibrary& art);

}  // namespace haulhold
