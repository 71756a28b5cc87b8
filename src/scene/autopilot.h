#pragma once
// Plays the player's character the way a person would, only through touches on the
// screen: one finger drags the joystick towards the nearest item of the player's team
// it can still carry (items its tower still asks for first), walks into its own
// building whose price still needs what it carries (the tower first), lifts the finger
// there to pay, and waits while the items fly. It finds its way round obstacles along
// the navigation mesh's paths, and steps aside when it finds itself stuck.
//
// Between levels it plays the windows the same way, with taps at the buttons' places
// on the screen (autopilot_windows.cpp): tap to play on the main menu, claim on the
// completed window (or whatever button its layout shows), open and claim the chest,
// next on the game-over window, close on the settings window. It taps a button once
// its window is fully shown and the button can be pressed, `reactionTime` after it
// saw it so; the finger goes down in one frame and up in the next.
//
// The touches it makes in a frame reach the game at the next frame's input, as a
// backend's would. It thinks again every `reactionTime` seconds and steers every frame.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace haulhold {

class Building;
class Character;
class Pickable;

class Autopilot : public engine::Component {
 public:
  float reactionTime = 0.2f;  // seconds between two decisions

  enum class Goal { None, Collect, Deliver, Wander };
  Goal CurrentGoal() const { return goal_; }

  void Update() override;

 private:
  // Between levels: taps the button the open window wants, if any.
  void PlayWindows();
  // The one button to tap now, with what it is for the debug line.
  const engine::Component* WantedButton(std::string& what) const;

  // Decides, and says what when that changes (a debug line).
  void Decide(Character& player);
  void Choose(Character& player);
  void Steer(Character& player, engine::Vector3 to);
  void Lift();
  void Press(engine::Vector2 at);
  // Where the finger goes down: low in the middle of the screen, clear of the interface.
  engine::Vector2 Anchor() const;
  // Joystick radius in screen pixels, as the stick feels under the finger.
  float StickRadius() const;

  Goal goal_ = Goal::None;
  engine::Ref<Pickable> item_;
  engine::Ref<Building> building_;
  engine::Vector3 wanderTo_;
  double nextDecision_ = 0;

  // A window's button, pressed this frame and released in the next.
  bool tapping_ = false;
  engine::Ref<engine::Component> seen_;
  double seenAt_ = 0;

  bool fingerDown_ = false;
  engine::Vector2 finger_, centre_;

  // Stuck: no progress for a while while steering.
  engine::Vector3 lastPosition_;
  double lastProgress_ = 0;
  std::optional<engine::Vector3> detour_;
  double detourUntil_ = 0;
};

}  // namespace haulhold
