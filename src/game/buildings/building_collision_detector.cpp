/*
 * Filters trigger contacts down to the player's own collider and turns them into events carrying
 * the id. The inside flag gates all three: a repeated enter, or a stay or exit with no enter
 * before it, raises nothing.
 */
#include "game/buildings/building_collision_detector.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace haulhold {

namespace {
bool IsPlayer(const engine::Collider& other) {
  const engine::GameObject& o = other.gameObject();
  return o.CompareTag("Player") && o.Name() == "Collider";
}
}  // namespace

void BuildingCollisionDetector::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other) || isPlayerInside) return;
  // Set before raising, so a listener that asks already finds the player inside.
  isPlayerInside = true;
  OnPlayerEnter.Raise(id);
}

void BuildingCollisionDetector::OnTriggerStay(engine::Collider& other) {
  if (IsPlayer(other) && isPlayerInside) OnPlayerStay.Raise(id);
}

void BuildingCollisionDetector::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayer(other) || !isPlayerInside) return;
  isPlayerInside = false;
  OnPlayerExit.Raise(id);
}

}  // namespace haulhold
