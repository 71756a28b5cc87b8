#pragma once
// Pieces every playable scene has: the pointer (input controller and joystick) and the
// interface's event system, the controllers a level relies on, the player's character,
// and the game camera that follows a character with the joystick drawn just in front
// of it. The level scene and the game scene are put together from these.
#include "scene/game_settings.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace haulhold {

class CameraAgent;
class CurrencyViewController;
class LevelBuilder;
class LevelController;
class LevelsGenerator;
class ParticlesController;
class Player;

// The input controller (created first: it finds the event system when the scene
// starts), the joystick, and the event system with its input module.
void AddPointer(engine::Scene& scene);

struct LevelControllers {
  engine::GameObject* object = nullptr;  // "Controllers": the game scene adds its own beside these
  CurrencyViewController* currencyView = nullptr;
  ParticlesController* particles = nullptr;
  LevelController* flow = nullptr;
  LevelsGenerator* generator = nullptr;
};

// Fractions, resource packs, the currency icons (and gold labels), the shared smoke
// puff, then the level flow and the catalogue, in that order: the flow's handler of
// the default save runs before the catalogue's. The catalogue starts empty.
LevelControllers AddLevelControllers(engine::Scene& scene, const GameSettings& settings, const LevelBuilder& builder);

// The player's character (its look, backpack, collider for the buildings' detectors)
// and its controller.
Player& AddPlayer(engine::Scene& scene, const GameSettings& settings, const LevelBuilder& builder);

// The main camera behind and above `target`, following it, with the joystick's ring
// and knob on a plane in front of it.
CameraAgent& AddGameCamera(engine::Scene& scene, engine::GameObject& target);

}  // namespace haulhold
