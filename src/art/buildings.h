#pragma once
// Buildings: one model per level that grows with the level (level 0 is the bare
// foundation, hidden while the lot is unbought), the lot that stands in for an
// unbought building, and the ruins of a destroyed one. Towers (tower.h) share the
// scheme with a shape of their own.
//
// Each model is two meshes: the neutral part ("building_{k}") in the buildings'
// material and the team part ("building_{k}_team": roofs, flags, awnings) painted in
// greys for a fraction's material to colour.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

// Models are made for levels 0 to this; higher levels show the last.
inline constexpr int kBuildingTopModel = 5;

struct ModelMeshes {
  std::shared_ptr<engine::Mesh> neutral;
  std::shared_ptr<engine::Mesh> team;  // none for a model without team parts
};

ModelMeshes BuildBuildingModel(int level);
ModelMeshes BuildLotModel();
std::shared_ptr<engine::Mesh> BuildBuildingRuinsMesh();

enum class BuildingStyle { House, Tower };

struct BuildingLook {
  // "Content", with one model per level below it ("Level0", "Level1", ...); models[k]
  // is level k's renderer, its team part a child named "Team".
  engine::GameObject* content = nullptr;
  std::vector<engine::MeshRenderer*> models;
  engine::GameObject* placeholder = nullptr;  // "Placeholder": the lot
  engine::GameObject* ruins = nullptr;        // "Ruins"
  // "PriceTag": where the tag reads well from the game's camera, in front of the model.
  engine::Transform* priceTagPoint = nullptr;
};

// Fills `root` with the sections of a building of `levelCount` levels in the colour of
// `fraction`. It starts unbought: the lot shown, the content and the ruins hidden, and
// of the models only level 1's active (level 0's when there is only one).
BuildingLook AddBuildingLook(engine::GameObject& root, ArtLibrary& art, int fraction, int levelCount,
                             BuildingStyle style = BuildingStyle::House);

}  // namespace haulhold
