/*
 * Plays touches late and slightly off target: the Touch calls pass through Queue into a first-in,
 * first-out queue, and Update hands those that are due to the engine's input through Land. A count
 * of presses and lifts under way, plus the frame that reads the last one landed, decides Busy. A
 * map of held fingers follows what has landed, so that OnDestroy can lift them. Ahead, OnScreen
 * and Knows tell the autopilot where its character will be and what it has seen.
 */
#include "scene/autopilot_hand.h"

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"

namespace haulhold {

AutopilotHand& AutopilotHand::Of(engine::Component& autopilot) {
  if (auto* hand = autopilot.gameObject().GetComponent<AutopilotHand>()) return *hand;
  return autopilot.gameObject().AddComponent<AutopilotHand>();
}

void AutopilotHand::Awake() {
  // Its own draws, from the run's seed, so the rest of the run draws what it would
  // without a hand.
  random_.Seed(random().NextUInt());
}

void AutopilotHand::TouchDown(int finger, engine::Vector2 at) { Queue(Kind::Down, finger, at); }
void AutopilotHand::TouchMove(int finger, engine::Vector2 to) { Queue(Kind::Move, finger, to); }
void AutopilotHand::TouchUp(int finger, engine::Vector2 at) { Queue(Kind::Up, finger, at); }

void AutopilotHand::Queue(Kind kind, int finger, engine::Vector2 point) {
  engine::Vector2 off{random_.Range(-jitter, jitter), random_.Range(-jitter, jitter)};
  // The offset is drawn here, not on landing, so a touch's landing point is fixed once queued.
  touches_.push_back({time().time + reactionTime, kind, finger, point + off});
  if (kind != Kind::Move) ++pressesOnTheWay_;
}

// A press that lands in frame 100 sets readAfterFrame_ to 101, so the hand stays busy through
// frame 101 and is free in 102.
bool AutopilotHand::Busy() const { return pressesOnTheWay_ > 0 || time().frameCount <= readAfterFrame_; }

void AutopilotHand::Update() {
  // Stops at the first touch not yet due, so a lift can't overtake the press queued before it.
  while (!touches_.empty() && touches_.front().at <= time().time) {
    Land(touches_.front());
    touches_.pop_front();
  }
}

void AutopilotHand::OnDestroy() {
  touches_.clear();
  if (scene().IsTearingDown()) return;
  auto& input = scene().Module<engine::Input>();
  for (const auto& [finger, at] : down_) input.TouchUp(finger, at);
  down_.clear();
}

void AutopilotHand::Land(const Touch& touch) {
  auto& input = scene().Module<engine::Input>();
  switch (touch.kind) {
    case Kind::Down:
      input.TouchDown(touch.finger, touch.point);
      down_[touch.finger] = touch.point;
      break;
    case Kind::Move:
      input.TouchMove(touch.finger, touch.point);
      // A move for a finger that isn't down adds no entry, so OnDestroy won't lift a finger that
      // never landed.
      if (auto held = down_.find(touch.finger); held != down_.end()) held->second = touch.point;
      break;
    case Kind::Up:
      input.TouchUp(touch.finger, touch.point);
      down_.erase(touch.finger);
      break;
  }
  if (touch.kind == Kind::Move) return;
  --pressesOnTheWay_;
  // Read by the next frame's input; what it starts shows the frame after.
  readAfterFrame_ = time().frameCount + 1;
}

engine::Vector3 AutopilotHand::Ahead(const engine::Component& character) const {
  engine::Vector3 here = character.transform().Position();
  const auto* mover = character.gameObject().GetComponent<engine::CharacterController>();
  if (!mover) return here;
  engine::Vector3 v = mover->Velocity();
  // At 4 units a second and 0.25 s, this is 1 unit ahead; vertical speed is left out.
  engine::Vector3 ahead = here + engine::Vector3{v.x, 0, v.z} * reactionTime;
  // Not into a wall: pressed against one, it is where it stands.
  auto mesh = engine::Navigation::Of(scene()).MeshAt(here);
  engine::Vector3 nearest;
  // The nearest walkable point may be up to 0.25 away on the ground plane; height differences
  // don't count.
  if (!mesh || !mesh->SamplePosition(ahead, nearest, 1) ||
      engine::Vector3{nearest.x - ahead.x, 0, nearest.z - ahead.z}.magnitude() > 0.25f)
    return here;
  return ahead;
}

bool AutopilotHand::OnScreen(engine::Vector3 world) const {
  const engine::Camera* camera = CameraController::GameCamera();
  if (!camera) return false;
  engine::Vector3 v = camera->WorldToViewportPoint(world);
  // The depth test matters because a point behind the camera can still project inside the 0 to 1
  // square.
  return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// A thing is remembered from the first call that finds it on screen; one that crosses the screen
// between calls stays unknown.
bool AutopilotHand::Knows(const engine::Object& thing, engine::Vector3 world) {
  if (seen_.contains(thing.GetInstanceID())) return true;
  if (!OnScreen(world)) return false;
  seen_.insert(thing.GetInstanceID());
  return true;
}

}  // namespace haulhold
