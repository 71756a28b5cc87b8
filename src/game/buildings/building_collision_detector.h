#pragma once
// Tells when the player's own trigger (an object named "Collider" tagged "Player")
// enters, stays in and leaves this object's trigger. Offered for scene wiring.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace haulhold {

class BuildingCollisionDetector : public engine::Component {
 public:
  int id = 0;  // passed with the events
  bool isPlayerInside = false;
  engine::Event<int> OnPlayerEnter;
  engine::Event<int> OnPlayerStay;
  engine::Event<int> OnPlayerExit;

  bool IsPlayerInside() const { return isPlayerInside; }
  int Id() const { return id; }
  void Reset() { isPlayerInside = false; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace haulhold
