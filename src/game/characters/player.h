#pragma once
// The player's character. Its contacts pick up resource items of its fractions and
// find the building it stands at, which becomes the payment target while it is not
// paying. The engine tells only the components of a collider's own object about its
// contacts, so those come through the colliders on the character's own object (its
// mover's capsule); the child "Collider" tagged "Player" is what building detectors
// look for.
#include "game/characters/character.h"

namespace haulhold {

class Player : public Character {
 public:
  Player() = default;
  Player(const Player& other) = default;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The building a "Building" collider belongs to (its section two levels up), or none.
  static Building* BuildingOf(const engine::Collider& collider);
};

}  // namespace haulhold
