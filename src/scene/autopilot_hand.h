#pragma once
// The autopilot's hand and eyes, as a person's are: what the finger does reaches the
// screen `reactionTime` after the autopilot decided it, never pixel-exact (each touch
// lands up to `jitter` pixels off either way, drawn from the run's seed), and the
// autopilot knows only of what the screen has shown it since the level began.
//
// A press or a lift takes effect when it lands; until the game has seen it the hand is
// Busy, and the autopilot waits rather than act on a screen that does not show it yet;
// it steers from where its character will be once the touch lands (Ahead). A hand
// taken away lets go of the screen: the fingers it holds down are lifted at once, and
// what it had not done yet never lands.
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Object;
}

namespace haulhold {

class AutopilotHand : public engine::Component {
 public:
  float reactionTime = 0.25f;  // seconds
  float jitter = 8;            // pixels, along each axis

  // The hand on the autopilot's object, put there the first time it is asked for.
  static AutopilotHand& Of(engine::Component& autopilot);

  // As engine::Input's, later and a little off.
  void TouchDown(int finger, engine::Vector2 at);
  void TouchMove(int finger, engine::Vector2 to);
  void TouchUp(int finger, engine::Vector2 at);

  // A press or lift on its way, or landed where the game has not read it yet.
  bool Busy() const;

  // Where `character` will be when a touch made now lands, at the speed it goes now
  // (where it stands, when that is off the walkable ground): a person steers from
  // there, or their character circles round what it runs for.
  engine::Vector3 Ahead(const engine::Component& character) const;

  // On the game camera's screen now.
  bool OnScreen(engine::Vector3 world) const;
  // On the screen now or at any time before: a person remembers what they saw.
  bool Knows(const engine::Object& thing, engine::Vector3 world);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Kind { Down, Move, Up };
  struct Touch {
    double at;  // game time it lands
    Kind kind;
    int finger;
    engine::Vector2 point;
  };
  void Queue(Kind kind, int finger, engine::Vector2 point);
  void Land(const Touch& touch);

  engine::Random random_;
  std::deque<Touch> touches_;
  int pressesOnTheWay_ = 0;
  int readAfterFrame_ = -1;  // the frame whose input reads the last landed press or lift
  std::unordered_set<int> seen_;
  std::unordered_map<int, engine::Vector2> down_;  // fingers on the screen, where they are
};

}  // namespace haulhold
