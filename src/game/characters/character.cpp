/*
 * Drives a character through a small state machine, with helpers for movement, animation and
 * carried resources; moving and turning work only in the Run state. A payment is a routine that
 * goes through a building's currencies and has the backpack hand over items, which then fly to the
 * building. The price falls by one as an item's flight ends, not when it leaves, so inFlight_
 * tracks items on their way and keeps a later payment from sending too many. Initialize has to run
 * before movement, because turning and teleporting go through the owner it sets.
 */
#include "game/characters/character.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/buildings/building.h"
#include "game/buildings/fractions_utility.h"
#include "game/buildings/price_tag.h"
#include "game/carrying/backpack_item.h"
#include "game/carrying/pickable.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"

namespace haulhold {

using engine::Quaternion;
using engine::Vector3;

// ---------------------------------------------------------------- Character::Movement

void Character::Movement::Initialize(Character* component) {
  owner = component;
  characterController = component->GetComponent<engine::CharacterController>();
  initialSpeed = speed;
}

void Character::Movement::Move(Vector3 worldDirection) {
  if (characterController) characterController->SimpleMove(worldDirection * speed);
}

void Character::Movement::LookAt(Vector3 direction) {
  if (!rotate) return;
  // A direction of nearly no length has no heading, so the character keeps the one it has.
  if (direction.sqrMagnitude() < Vector3::kEpsilonSq) return;
  engine::Transform& t = owner->transform();
  const Quaternion target = Quaternion::LookRotation(direction, Vector3::up());
  // Each call covers a share of the turn that is left: 0.25 covers a quarter, 1 snaps to the
  // target and 0 doesn't turn.
  t.SetRotation(Quaternion::Lerp(t.Rotation(), target, engine::Mathf::Clamp01(rotationSmoothness)));
}

// Turns in one step and, unlike LookAt, ignores the rotate switch.
void Character::Movement::LookAtNow(Vector3 direction) {
  if (direction.sqrMagnitude() < Vector3::kEpsilonSq) return;
  owner->transform().SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

void Character::Movement::Teleport(Vector3 worldPosition) {
  // The controller is off while the position is written, so that it doesn't work against the jump.
  DisableCharacterController();
  owner->transform().SetPosition(worldPosition);
  EnableCharacterController();
}

float Character::Movement::Speed() const {
  return characterController ? characterController->Velocity().sqrMagnitude() : 0;
}

void Character::Movement::EnableCharacterController() {
  if (characterController) characterController->SetEnabled(true);
}

void Character::Movement::DisableCharacterController() {
  if (characterController) characterController->SetEnabled(false);
}

// ---------------------------------------------------------------- Character::View

void Character::View::PlayRun() {
  if (animator) animator->SetTrigger(runHash);
}

void Character::View::PlayIdle() {
  if (animator) animator->SetTrigger(idleHash);
}

void Character::View::PlayDance() {
  if (animator) animator->SetTrigger(danceHash);
}

void Character::View::SetSpeed(float speedNormalized) {
  if (animator) animator->SetFloat(speedHash, speedNormalized);
}

void Character::View::EnableAnimator() {
  if (animator) animator->SetEnabled(true);
}

void Character::View::DisableAnimator() {
  if (animator) animator->SetEnabled(false);
}

// ---------------------------------------------------------------- Character::Resources

void Character::Resources::Pick(BackpackItem* item) {
  if (backpack) backpack->AddItem(item, unloadDuration, Vector3::zero());
  OnBackpackChanged.Raise();
}

void Character::Resources::StartPaying(Building* building, std::function<void()> onComplete) {
  if (!backpack || backpack->CurrentItemsCount() == 0 || !building) return;
  // Ruins take nothing: items paid into them would level them up.
  if (building->IsFullyUpgraded() || building->IsDestroyed()) return;
  // Has to come before the assignments below, because it clears currentPayable_.
  StopPaying();
  currentPayable_ = building;
  payingTo_ = building;
  startingPayment_ = true;
  engine::RoutineHandle handle = owner->StartRoutine(Paying(building, std::move(onComplete)));
  // A payment with nothing to hand over has ended (and stopped itself) inside the start.
  if (startingPayment_) paying = handle;
  startingPayment_ = false;
}

void Character::Resources::StopPaying() {
  Building* current = CurrentPayable();
  if (current && backpack) backpack->StopUnloading(&current->gameObject());
  // Also when the building was forgotten meanwhile: the payment in progress ends either way.
  if (IsPaying()) {
    Building* paid = payingTo_.Get();
    // SetPayable may have changed the current building during the payment, so the one being paid
    // is stopped separately when the two differ.
    if (paid && paid != current && backpack) backpack->StopUnloading(&paid->gameObject());
    payingTo_ = nullptr;
    engine::RoutineHandle running = paying;
    // The fields are cleared before the routine is stopped and the event raised, so listeners
    // don't find the old payment in them.
    paying = {};
    startingPayment_ = false;
    if (running && owner) owner->StopRoutine(running);
    OnBackpackChanged.Raise();
  }
  currentPayable_ = nullptr;
}

void Character::Resources::SetPayable(Building* payable) {
  if (CurrentPayable() != payable) currentPayable_ = payable;
}

void Character::Resources::RemovePayable(Building* payable) {
  // Leaving one building after another has become current must not clear the newer one.
  if (payable && CurrentPayable() == payable) currentPayable_ = nullptr;
}

std::array<int, 3> Character::Resources::BackpackItemsCount() const {
  if (!backpack) return {0, 0, 0};
  return {backpack->GetItemsCount(0), backpack->GetItemsCount(1), backpack->GetItemsCount(2)};
}

// Matches by the currency object itself, not by its kind, so items sent towards another price of
// the same kind don't count. Entries whose item is gone are passed over.
int Character::Resources::ItemsInFlight(const Price::Currency& currency) const {
  int n = 0;
  for (const auto& [item, paidTo] : inFlight_)
    if (item && paidTo.get() == &currency) ++n;
  return n;
}

engine::Routine Character::Resources::Paying(engine::Ref<Building> building, std::function<void()> onComplete) {
  // Fixed for the whole payment; the building can be used unchecked here because StartPaying has
  // just tested it.
  const Vector3 currentAbsorbPoint = building->ItemsAbsorbPoint() ? building->ItemsAbsorbPoint()->Position()
                                                                  : building->transform().Position();
  for (size_t i = 0;; ++i) {
    // Read afresh: a level-up during the payment brings the next level's price.
    if (!building || building->IsDestroyed()) break;
    std::shared_ptr<Price> price = building->Price();
    if (!price || i >= price->Currencies().size()) break;
    std::shared_ptr<Price::Currency> currency = price->Currencies()[i];
    const int kind = static_cast<int>(currency->CurrentType());
    const int carried = std::max(backpack->GetItemsCount(kind), 0);
    // What is already on its way pays too: hand over no more than the rest.
    const uint64_t flying = static_cast<uint64_t>(ItemsInFlight(*currency));
    // The comparison keeps the unsigned subtraction from wrapping when more is flying than the
    // price still asks.
    const uint64_t owed = currency->CurrentPrice() > flying ? currency->CurrentPrice() - flying : 0;
    // With a price of 10, 3 items flying and 12 carried, 7 are owed and 7 go; with 4 carried, 4
    // go.
    const int n = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(carried), owed));
    if (n <= 0) continue;
    // Shared with the completion callback, which may still hold it after this routine has been
    // stopped.
    auto isUploading = std::make_shared<bool>(true);
    backpack->StartUnloading(&building->gameObject(), unloadInterval, Deliverer(building, currency, currentAbsorbPoint),
                             Completer(isUploading), {{kind, n}});
    // One currency at a time: the next waits until the callback clears the flag. Losing the
    // building ends the wait too.
    while (*isUploading && building && !building->IsDestroyed()) {
      co_await engine::NextFrame();
    }
  }
  // Runs however the loop ended, even if the price isn't fully paid or the building is destroyed,
  // but not when StopPaying cuts the routine off from outside.
  if (onComplete) onComplete();
  StopPaying();
}

std::function<void()> Character::Resources::Completer(std::shared_ptr<bool> isUploading) {
  return [isUploading] { *isUploading = false; };
}

Backpack::ItemCallback Character::Resources::Deliverer(engine::Ref<Building> building,
                                                       std::shared_ptr<Price::Currency> currency, Vector3 absorbPoint) {
  // A reference is captured instead of a bare pointer, so a hand-over after the character is gone
  // does nothing.
  engine::Ref<Character> self = owner;
  return [self, building, currency, absorbPoint](BackpackItem* item) {
    if (self) self->ResourcesModule().Deliver(item, building, currency, absorbPoint);
  };
}

void Character::Resources::Deliver(BackpackItem* item, const engine::Ref<Building>& building,
                                   const std::shared_ptr<Price::Currency>& currency, Vector3 absorbPoint) {
  // Under the live level: the flight goes with the level if it is replaced.
  LevelsGenerator* generator = LevelsGenerator::Instance();
  if (Level* level = generator ? generator->CurrentLevel() : nullptr) item->transform().SetParent(&level->transform(), true);
  // Items destroyed in flight don't reach Arrive, so their entries are cleared out here.
  std::erase_if(inFlight_, [](const auto& entry) { return !entry.first; });
  // Recorded before the move starts, so that a move ending at once still finds its entry to
  // remove.
  inFlight_.emplace_back(item, currency);
  engine::Ref<Character> self = owner;
  // The callback also runs when the flight is stopped or replaced early, so such an item still
  // pays. If the character is gone, the item is destroyed without lowering the price.
  item->MoveWorld(absorbPoint, unloadDuration, Vector3::zero(), true, [self, building, currency](BackpackItem* i) {
    if (self) self->ResourcesModule().Arrive(i, building, *currency);
    else i->DestroyItem();
  });
}

void Character::Resources::Arrive(BackpackItem* item, const engine::Ref<Building>& building, Price::Currency& currency) {
  // The entry goes before the price falls, so the item isn't counted both as flying and as paid.
  std::erase_if(inFlight_, [item](const auto& entry) { return !entry.first || entry.first.Get() == item; });
  // Ruins, and buildings of a level on its way out, take nothing.
  if (building && !building->IsDestroyed() && !building->IsPendingDestroy()) currency.Reduce(1);
  // Refused items are destroyed too; they don't return to the backpack. DestroyItem doesn't run
  // the move's callback, so this isn't entered again.
  item->DestroyItem();
}

// ---------------------------------------------------------------- Character

void Character::Awake() { Initialize(); }

void Character::Initialize() {
  movement.Initialize(this);
  view.Initialize(this);
  resources.Initialize(this);
}

void Character::Enter(State state) {
  // Repeated calls for the same state don't set the animation trigger again.
  if (currentState_ == state) return;
  currentState_ = state;
  switch (state) {
    case State::Run: view.PlayRun(); break;
    case State::Idle: view.PlayIdle(); break;
    case State::Dance: view.PlayDance(); break;
    case State::Dead: break;
  }
}

void Character::StartRun() { Enter(State::Run); }

void Character::Stop() { Enter(State::Idle); }

void Character::Dance() { Enter(State::Dance); }

void Character::Move(Vector3 direction) {
  if (currentState_ != State::Run) return;
  movement.Move(direction);
  // Only the animation value is capped at 1; the movement above uses the direction's full length.
  view.SetSpeed(std::min(direction.magnitude(), 1.0f));
}

void Character::Rotate(Vector3 direction) {
  if (currentState_ == State::Run) movement.LookAt(direction);
}

void Character::Teleport(Vector3 position) { movement.Teleport(position); }

void Character::Reset() {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  // With no level or spawn point the character stays where it is, but the payment and the backpack
  // are still reset.
  if (engine::Transform* spawn = level ? level->SpawnPoint() : nullptr) {
    movement.Teleport(spawn->Position());
    movement.LookAtNow(spawn->Forward());
  }
  // Unloading is stopped before the backpack it draws from is emptied.
  resources.StopPaying();
  if (resources.Backpack()) resources.Backpack()->ClearAllItems();
  // The HUD recounts: the backpack is empty now.
  resources.OnBackpackChanged.Raise();
}

// With no current building this does nothing, as the call rejects null.
void Character::StartPaying() { resources.StartPaying(resources.CurrentPayable(), nullptr); }

void Character::StopPaying() { resources.StopPaying(); }

void Character::SetFraction(FractionType fraction) { fractions = {fraction}; }

void Character::AddFraction(FractionType fraction) { fraction_list::Add(fractions, fraction); }

void Character::RemoveFraction(FractionType fraction) { fraction_list::RemoveFirst(fractions, fraction); }

void Character::TryPick(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Pickable")) return;
  Pickable* pickable = other.gameObject().GetComponent<Pickable>();
  if (!pickable || pickable->IsPicked() || !FractionsUtility::IsInFraction(*pickable, *this)) return;
  // Checked before Pick, which would otherwise disable an item that the backpack has no room for.
  if (!resources.Backpack() || resources.Backpack()->IsFull()) return;
  // Marked first, so another trigger contact with the same item is turned away by the IsPicked
  // test.
  pickable->Pick();
  resources.Pick(pickable->BackpackItem());
}

}  // namespace haulhold
