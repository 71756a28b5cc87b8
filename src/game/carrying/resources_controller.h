#pragma once
// Drops resource packs: a pack of the asked size is created at a place of the live
// level and scatters its items for a fraction at once.
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector3.h"
#include "game/buildings/fractions_controller.h"

namespace haulhold {

class ResourcesController : public engine::SceneSingleton<ResourcesController> {
 public:
  enum class ResourcesPackSize { Small = 0, Medium = 1, Big = 2 };

  ResourcesController() = default;
  ResourcesController(const ResourcesController&) = default;

  // Templates whose root carries a ResourcesPack.
  engine::PrefabRef resoucesPackSmallPrefab;
  engine::PrefabRef resoucesPackMediumPrefab;
  engine::PrefabRef resoucesPackBigPrefab;

  // Any size other than Medium and Big gets a small pack.
  void SpawnResources(ResourcesPackSize packSize, engine::Vector3 position, FractionType fraction);
};

}  // namespace haulhold
