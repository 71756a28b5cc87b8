/*
 * Turns a size, a place and a fraction into an unpacked group of items: it chooses the template,
 * instantiates it under the current level and calls Unpack on the copy before returning. If the
 * template or the level is missing, it logs a warning and creates nothing.
 */
#include "game/carrying/resources_controller.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/carrying/resources_pack.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"

namespace haulhold {

void ResourcesController::SpawnResources(ResourcesPackSize packSize, engine::Vector3 position, FractionType fraction) {
  const engine::PrefabRef& prefab = packSize == ResourcesPackSize::Big      ? resoucesPackBigPrefab
                                    : packSize == ResourcesPackSize::Medium ? resoucesPackMediumPrefab
                                                                            : resoucesPackSmallPrefab;
  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  if (!prefab || !level) {
    // When both are missing, the warning is about the template.
    engine::Log::Warning(prefab ? "ResourcesController - no live level to drop a pack into"
                                : "ResourcesController - no template for that pack size");
    return;
  }
  // The copy starts with the template's own rotation, which Unpack then uses for its pitch and
  // roll.
  engine::GameObject& copy = scene().Instantiate(*prefab, position, prefab->rotation, &level->transform());
  if (ResourcesPack* pack = copy.GetComponent<ResourcesPack>()) {
    pack->Unpack(fraction);
  } else {
    engine::Log::Warning(engine::Format("ResourcesController - the template '{0}' has no ResourcesPack", prefab->name));
  }
}

}  // namespace haulhold
