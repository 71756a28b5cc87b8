/*
 * Looks up team colours and materials, and applies territory changes to whatever a vertical sweep
 * hits. Claiming and releasing share that sweep and sort the hits by tag. Items are changed
 * through IFractionable, while a building is first traced from its collider up to its section and
 * then tested against the claiming fraction.
 */
#include "game/buildings/fractions_controller.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/buildings/building.h"
#include "game/buildings/building_section.h"
#include "game/buildings/fractions_utility.h"
#include "game/carrying/resources_controller.h"

namespace haulhold {

namespace {

// Half the sweep's height: a disc centred at height 5 is swept by a ball whose centre travels from
// 37 down to -27.
constexpr float kColumnHalfHeight = 32;

std::vector<engine::RaycastHit> Sweep(engine::Scene& scene, engine::Vector3 point, float radius, uint32_t layers) {
  return engine::PhysicsWorld::Of(scene).SphereCastAll(point + engine::Vector3{0, kColumnHalfHeight, 0}, radius,
                                                        engine::Vector3::down(), 2 * kColumnHalfHeight, layers);
}

// The building a "Building" collider belongs to: the section two levels up names it.
Building* BuildingOf(const engine::Collider& collider) {
  // Each step up may find nothing, and a section not yet given its building has no Parent, so
  // callers must handle null.
  const engine::Transform* parent = collider.transform().Parent();
  const engine::Transform* sectionObject = parent ? parent->Parent() : nullptr;
  BuildingSection* section = sectionObject ? sectionObject->gameObject().GetComponent<BuildingSection>() : nullptr;
  return section ? section->Parent() : nullptr;
}

}  // namespace

engine::Color FractionsController::GetColor(FractionType fraction) const {
  // One upper bound check is enough, since a negative number cast to size_t becomes huge. With
  // three colours, Green (2) gets the last one and Orange (3) falls back to white.
  const auto index = static_cast<size_t>(fraction);
  if (index < fractionsColors.size()) return fractionsColors[index];
  engine::Log::Warning(engine::Format("FractionsController has no colour for fraction {0}", static_cast<int>(fraction)));
  return engine::Color::white();
}

// Callers must handle null, which comes back both for a missing index and for an empty entry in
// the list.
std::shared_ptr<engine::Material> FractionsController::GetMaterial(FractionType fraction) const {
  const auto index = static_cast<size_t>(fraction);
  if (index < fractionsMaterials.size()) return fractionsMaterials[index];
  engine::Log::Warning(engine::Format("FractionsController has no material for fraction {0}", static_cast<int>(fraction)));
  return nullptr;
}

void FractionsController::UpdateFractionArea(FractionType fraction, engine::Vector3 point, float radius) {
  if (radius == 0) return;
  for (const engine::RaycastHit& hit : Sweep(scene(), point, radius, layers)) {
    engine::Collider& collider = *hit.collider;
    engine::GameObject& object = collider.gameObject();
    if (object.CompareTag("Pickable")) {
      // The component is looked up on the collider's own object, so an item whose collider sits on
      // a child is not found. An item hit twice still lists the fraction once, by the interface's
      // contract.
      if (auto* item = object.GetComponent<IFractionable>()) item->AddFraction(fraction);
    } else if (object.CompareTag("Building")) {
      Building* building = BuildingOf(collider);
      if (!building) {
        engine::Log::Warning(engine::Format("'{0}' is tagged Building but no building section sits two levels above it",
                                            object.Name()));
        // One wrongly nested object does not stop the rest of the sweep.
        continue;
      }
      // One shared fraction is enough to spare a building: [Blue, Red] survives a Red claim. A
      // building with no fractions belongs to nobody and is destroyed.
      if (FractionsUtility::IsInFraction(*building, fraction)) continue;
      building->Destroy();
      if (ResourcesController* resources = ResourcesController::Instance())
        resources->SpawnResources(static_cast<ResourcesController::ResourcesPackSize>(building->CurrentLevelNumber() - 1),
                                  object.transform().Position(), fraction);
    }
  }
}

void FractionsController::ClearAreaFromFraction(FractionType fraction, engine::Vector3 point, float radius) {
  if (radius == 0) return;
  for (const engine::RaycastHit& hit : Sweep(scene(), point, radius, layers)) {
    engine::GameObject& object = hit.collider->gameObject();
    // Buildings are passed over, so releasing ground neither changes their owners nor brings ruins
    // back.
    if (!object.CompareTag("Pickable")) continue;
    if (auto* item = object.GetComponent<IFractionable>()) item->RemoveFraction(fraction);
  }
}

}  // namespace haulhold
