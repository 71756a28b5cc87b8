#pragma once
// The base of every moving actor of a level, the player's character and the bots: its
// state (idle, running, dancing) gates movement and turning; its modules move it
// (Movement), animate it (View) and carry and pay resources (Resources).
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"
#include "game/buildings/i_fractionable.h"
#include "game/buildings/price.h"
#include "game/carrying/backpack.h"

namespace engine {
class CharacterController;
}

namespace haulhold {

class Building;

class Character : public engine::Component, public IFractionable {
 public:
  enum class State { Idle = 0, Run = 1, Dance = 2, Dead = 3 };

  // Moves and turns the actor through the engine's character mover on its object.
  class Movement {
   public:
    float speed = 1;  // units per second at full stick
    bool rotate = true;
    // Share of the remaining turn done per turning request, 0..1.
    float rotationSmoothness = 0.2f;
    engine::Ref<Character> owner;
    engine::Ref<engine::CharacterController> characterController;
    float initialSpeed = 0;

    void Initialize(Character* component);
    // For this frame, along the ground at `worldDirection` × speed; gravity is the mover's.
    void Move(engine::Vector3 worldDirection);
    // A step of `rotationSmoothness` towards facing `direction`; a zero direction keeps the facing.
    void LookAt(engine::Vector3 direction);
    void LookAtNow(engine::Vector3 direction);
    void Teleport(engine::Vector3 worldPosition);
    // The squared length of the mover's velocity.
    float Speed() const;
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    void ResetSpeed() { speed = initialSpeed; }
    void EnableCharacterController();
    void DisableCharacterController();
  };

  // Drives the animator: triggers "Idle", "Run", "Dance" and the float "Speed" (0..1).
  class View {
   public:
    engine::Ref<Character> owner;
    engine::Ref<engine::Animator> animator;
    const int idleHash = engine::Animator::StringToHash("Idle");
    const int runHash = engine::Animator::StringToHash("Run");
    const int danceHash = engine::Animator::StringToHash("Dance");
    const int speedHash = engine::Animator::StringToHash("Speed");

    void Initialize(Character* component) { owner = component; }
    void PlayRun();
    void PlayIdle();
    void PlayDance();
    void SetSpeed(float speedNormalized);
    void EnableAnimator();
    void DisableAnimator();
  };

  // Carries the backpack and pays its items, one flight each, into a building's price.
  class Resources {
   public:
    Resources() = default;
    // A copy has the settings, not the payment or the listeners.
    Resources(const Resources& other)
        : backpack(other.backpack), unloadDuration(other.unloadDuration), unloadInterval(other.unloadInterval) {}
    Resources& operator=(const Resources&) = delete;

    engine::Ref<haulhold::Backpack> backpack;
    // Flight time of one item, into the backpack and from it to a price tag.
    float unloadDuration = 0.5f;
    // Pause between two items handed over while paying.
    float unloadInterval = 0.05f;
    engine::Ref<Character> owner;
    engine::RoutineHandle paying;
    // The carried contents may have changed: at every pick and at the end of every payment.
    engine::Event<> OnBackpackChanged;

    haulhold::Backpack* Backpack() const { return backpack.Get(); }
    void Initialize(Character* component) { owner = component; }
    void Pick(BackpackItem* item);
    // Only with something carried, into a standing building that is not at its last level.
    void StartPaying(Building* building, std::function<void()> onComplete);
    void StartPayingToCurrentBuilding() { StartPaying(CurrentPayable(), nullptr); }
    // Ends the payment in progress (the items already flying still arrive) and forgets
    // the building.
    void StopPaying();
    void SetPayable(Building* payable);
    void RemovePayable(Building* payable);
    // A paying routine that has not ended.
    bool IsPaying() const { return paying.IsRunning() || startingPayment_; }
    Building* CurrentPayable() const { return currentPayable_.Get(); }
    // Carried items of kinds 0, 1, 2 (Wood, Stone, Brick).
    std::array<int, 3> BackpackItemsCount() const;
    // Items handed over for `currency` and still on their way.
    int ItemsInFlight(const Price::Currency& currency) const;

    engine::Routine Paying(engine::Ref<Building> building, std::function<void()> onComplete);

   private:
    // The unloading's callbacks are made outside the routine's body.
    static std::function<void()> Completer(std::shared_ptr<bool> isUploading);
    Backpack::ItemCallback Deliverer(engine::Ref<Building> building, std::shared_ptr<Price::Currency> currency,
                                     engine::Vector3 absorbPoint);
    void Deliver(BackpackItem* item, const engine::Ref<Building>& building,
                 const std::shared_ptr<Price::Currency>& currency, engine::Vector3 absorbPoint);
    void Arrive(BackpackItem* item, const engine::Ref<Building>& building, Price::Currency& currency);

    engine::Ref<Building> currentPayable_;
    engine::Ref<Building> payingTo_;  // the building of the payment in progress
    bool startingPayment_ = false;  // inside StartPaying's first step of the routine
    std::vector<std::pair<engine::Ref<BackpackItem>, std::shared_ptr<Price::Currency>>> inFlight_;
  };

  Character() = default;
  Character(const Character& other) = default;

  std::vector<FractionType> fractions;

  State CurrentState() const { return currentState_; }
  Resources& ResourcesModule() { return resources; }
  const Resources& ResourcesModule() const { return resources; }
  Movement& MovementModule() { return movement; }
  View& ViewModule() { return view; }

  // Wires the modules; runs when the component is created.
  virtual void Initialize();
  void StartRun();
  void Stop();
  void Dance();
  // In Run only: along `direction` at its length × speed, the animation at up to 1.
  void Move(engine::Vector3 direction);
  void Rotate(engine::Vector3 direction);
  void Teleport(engine::Vector3 position);
  // At the live level's spawn point, facing its way, paying nothing and carrying nothing.
  void Reset();
  void StartPaying();
  void StopPaying();

  const std::vector<FractionType>& Fractions() const override { return fractions; }
  void SetFraction(FractionType fraction) override;
  void AddFraction(FractionType fraction) override;
  void RemoveFraction(FractionType fraction) override;

  void Awake() override;

 protected:
  // The pick-up rule of every character: an item of a shared fraction, not picked yet,
  // while the backpack has room.
  void TryPick(engine::Collider& other);

  Movement movement;
  View view;
  Resources resources;

 private:
  void Enter(State state);
  State currentState_ = State::Idle;
};

}  // namespace haulhold
