/*
 * Feeds pointer and joystick input to the character each frame, and nothing at all while disabled.
 * A press on the scene ends paying, a release begins it, and the stick then moves and turns the
 * character.
 */
#include "game/characters/player_controller.h"

#include "engine/math/vector2.h"
#include "game/characters/character.h"
#include "input/input_controller.h"
#include "input/input_joy_stick.h"

namespace haulhold {

void PlayerController::Update() {
  Character* character = Player();
  if (!isEnabled_ || !character) return;
  if (const InputController* input = InputController::Instance()) {
    if (input->GetPointerDownOnScene()) {
      character->ResourcesModule().StopPaying();
    } else if (input->GetPointerUp()) {
      character->StartPaying();
    }
  }
  if (const InputJoyStick* joystick = InputJoyStick::Instance()) {
    const engine::Vector2 a = joystick->GetAxis();
    // The stick's y becomes the ground's z.
    character->Move({a.x, 0, a.y});
    character->Rotate({a.x, 0, a.y});
  }
}

}  // namespace haulhold
