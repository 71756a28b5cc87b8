/*
 * Turns trigger contacts into item pick-ups and a payment target. Staying in a building's collider
 * names the target again and again while nothing is being paid, so it is fixed during a payment
 * and found anew afterwards; leaving that building ends the payment.
 */
#include "game/characters/player.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/buildings/building.h"
#include "game/buildings/building_section.h"
#include "game/buildings/fractions_utility.h"

namespace haulhold {

Building* Player::BuildingOf(const engine::Collider& collider) {
  const engine::Transform* parent = collider.transform().Parent();
  const engine::Transform* sectionObject = parent ? parent->Parent() : nullptr;
  auto* section = sectionObject ? sectionObject->gameObject().GetComponent<BuildingSection>() : nullptr;
  return section ? section->Parent() : nullptr;
}

void Player::OnTriggerEnter(engine::Collider& other) { TryPick(other); }

void Player::OnTriggerStay(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Building") || resources.IsPaying()) return;
  Building* building = BuildingOf(other);
  if (building && FractionsUtility::IsInFraction(*building, *this)) resources.SetPayable(building);
}

void Player::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Building")) return;
  Building* building = BuildingOf(other);
  // Leaving the collider of another building nearby must not interrupt the payment to the current
  // one.
  if (building && building == resources.CurrentPayable()) resources.StopPaying();
}

}  // namespace haulhold
