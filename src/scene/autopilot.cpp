#include "scene/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/render/camera.h"
#include "game/buildings/area.h"
#include "game/buildings/building.h"
#include "game/buildings/fractions_utility.h"
#include "game/buildings/tower.h"
#include "game/carrying/pickable.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "input/input_joy_stick.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "scene/autopilot_hand.h"
#include "scene/level_data.h"

namespace haulhold {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kFinger = 0;
constexpr float kArrived = 0.4f;        // a path corner this near counts as passed
constexpr float kStuckSeconds = 1.2f;   // no progress this long: step aside
constexpr float kDetourSeconds = 0.8f;
constexpr float kFingerRoam = 0.25f;
constexpr float kKeepTarget = 2;        // units an item it runs for counts as nearer    // of the screen's height, before the finger is put down afresh

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// What a building still wants of each currency: owed minus what is already flying in.
std::array<int64_t, 3> Wanted(const Building& building, const Character& player) {
  std::array<int64_t, 3> wanted{};
  if (!building.Price()) return wanted;
  for (const auto& currency : building.Price()->Currencies()) {
    auto kind = static_cast<size_t>(currency->CurrentType());
    if (kind >= wanted.size()) continue;
    int64_t left = static_cast<int64_t>(std::min<uint64_t>(currency->CurrentPrice(), 1u << 30));
    wanted[kind] += std::max<int64_t>(0, left - player.ResourcesModule().ItemsInFlight(*currency));
  }
  return wanted;
}

bool Payable(const Building* b, const Character& player) {
  return b && b->gameObject().ActiveInHierarchy() && !b->IsDestroyed() && !b->IsFullyUpgraded() && b->Price() &&
         FractionsUtility::IsInFraction(*b, player);
}

}  // namespace

float Autopilot::StickRadius() const {
  const InputJoyStick* stick = InputJoyStick::Instance();
  const engine::Camera* camera = CameraController::GameCamera();
  if (!stick || !camera || stick->camZ <= 0) return 80;
  float halfHeight = stick->camZ * std::tan(camera->FieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
  return stick->radius / halfHeight * static_cast<float>(scene().screen().height) * 0.5f;
}

Vector2 Autopilot::Anchor() const {
  const engine::Screen& screen = scene().screen();
  return {screen.width * 0.5f, screen.height * 0.3f};
}

void Autopilot::Press(Vector2 at) {
  AutopilotHand::Of(*this).TouchDown(kFinger, at);
  fingerDown_ = true;
  finger_ = centre_ = at;
}

void Autopilot::Lift() {
  if (!fingerDown_) return;
  AutopilotHand::Of(*this).TouchUp(kFinger, finger_);
  fingerDown_ = false;
}

void Autopilot::Update() {
  PlayerController* controller = PlayerController::Inctance();
  LevelController* flow = LevelController::Instance();
  Character* player = controller ? controller->Player() : nullptr;
  // A window's tap ends in the frame after its press, whatever the press started.
  if (tapping_) {
    Lift();
    tapping_ = false;
    nextDecision_ = time().time + reactionTime;
    return;
  }
  if (!player || !flow || !flow->IsOnLevel) {
    Lift();
    PlayWindows();
    return;
  }
  // A press or lift still on its way: the screen does not show what it did yet.
  if (AutopilotHand::Of(*this).Busy()) return;
  // Paying: hands off until the last item has left the backpack.
  if (player->ResourcesModule().IsPaying()) return;

  if (time().time >= nextDecision_) {
    nextDecision_ = time().time + reactionTime;
    Decide(*player);
  }
  Vector3 here = player->transform().Position();
  switch (goal_) {
    case Goal::Collect:
      if (Pickable* p = item_.Get()) Steer(*player, p->transform().Position());
      break;
    case Goal::Deliver:
      if (Building* b = building_.Get()) {
        // Standing in it: lift the finger, and the payment starts. A finger already up
        // (the last payment there just ended) taps again.
        if (player->ResourcesModule().CurrentPayable() == b) {
          if (fingerDown_) {
            Lift();
            nextDecision_ = 0;
          } else {
            Press(Anchor());
          }
          return;
        }
        Steer(*player, b->transform().Position());
      }
      break;
    case Goal::Wander:
      if (Flat(here, wanderTo_) < 1) nextDecision_ = 0;
      Steer(*player, wanderTo_);
      break;
    case Goal::None:
      Lift();
      break;
  }
}

void Autopilot::Decide(Character& player) {
  const Goal was = goal_;
  const engine::Object* wasOn = goal_ == Goal::Collect ? static_cast<const engine::Object*>(item_.Get())
                                                       : static_cast<const engine::Object*>(building_.Get());
  Choose(player);
  const engine::Object* on = goal_ == Goal::Collect ? static_cast<const engine::Object*>(item_.Get())
                                                    : static_cast<const engine::Object*>(building_.Get());
  if (goal_ == was && (goal_ == Goal::Wander || on == wasOn)) return;
  const auto carried = player.ResourcesModule().BackpackItemsCount();
  std::string what;
  switch (goal_) {
    case Goal::Collect:
      what = engine::Format("collect the {0} at ({1:F1}, {2:F1})", CurrencyName(item_->Type()),
                            item_->transform().Position().x, item_->transform().Position().z);
      break;
    case Goal::Deliver: what = "pay into " + building_->id; break;
    case Goal::Wander: what = engine::Format("look round at ({0:F1}, {1:F1})", wanderTo_.x, wanderTo_.z); break;
    case Goal::None: what = "nothing to do"; break;
  }
  engine::Log::Debug(engine::Format("Autopilot {0:F1} s: carrying {1} wood, {2} stone, {3} brick; {4}", time().time,
                                    carried[0], carried[1], carried[2], what));
}

void Autopilot::Choose(Character& player) {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  goal_ = Goal::None;
  if (!level) return;
  const Vector3 here = player.transform().Position();
  const auto carried = player.ResourcesModule().BackpackItemsCount();
  const Backpack* backpack = player.ResourcesModule().Backpack();
  const bool full = backpack && backpack->IsFull();

  // The tower first: it is what wins. Then the other buildings of the team.
  Building* tower = nullptr;
  std::vector<Building*> others;
  for (const auto& ref : level->Buildings()) {
    Building* b = ref.Get();
    if (!Payable(b, player)) continue;
    if (!tower && engine::ComponentCast<Tower>(b)) tower = b;
    else others.push_back(b);
  }
  auto useful = [&](Building* b) {
    if (!b) return int64_t{0};
    auto wanted = Wanted(*b, player);
    int64_t n = 0;
    for (size_t k = 0; k < 3; ++k) n += std::min<int64_t>(carried[k], wanted[k]);
    return n;
  };
  std::array<int64_t, 3> stillWanted{};
  if (tower) {
    auto wanted = Wanted(*tower, player);
    for (size_t k = 0; k < 3; ++k) stillWanted[k] = std::max<int64_t>(0, wanted[k] - carried[k]);
  }

  // The nearest item of the team on the ground, one the tower still wants before any other.
  Pickable* nearestWanted = nullptr;
  Pickable* nearestAny = nullptr;
  float bestWanted = std::numeric_limits<float>::max(), bestAny = bestWanted;
  if (!full && level->ResourcesContainer()) {
    for (engine::Transform* t : level->ResourcesContainer()->Children()) {
      Pickable* p = t->gameObject().GetComponent<Pickable>();
      if (!p || p->IsPicked() || !t->gameObject().ActiveInHierarchy() || !FractionsUtility::IsInFraction(*p, player))
        continue;
      if (!AutopilotHand::Of(*this).Knows(*p, t->Position())) continue;
      // What it already runs for, it keeps, unless another is clearly nearer: its
      // touches land late, and it would swing between two forever.
      float d = Flat(t->Position(), here) - (p == item_.Get() ? kKeepTarget : 0.0f);
      if (d < bestAny) bestAny = d, nearestAny = p;
      if (stillWanted[static_cast<size_t>(p->Type())] > 0 && d < bestWanted) bestWanted = d, nearestWanted = p;
    }
  }

  const int64_t forTower = useful(tower);
  const bool towerCovered = tower && stillWanted[0] + stillWanted[1] + stillWanted[2] == 0;
  if (forTower > 0 && (full || towerCovered || !nearestWanted)) {
    goal_ = Goal::Deliver;
    building_ = tower;
    return;
  }
  if (nearestWanted) {
    goal_ = Goal::Collect;
    item_ = nearestWanted;
    return;
  }
  for (Building* b : others) {
    if (useful(b) > 0 && (full || !nearestAny)) {
      goal_ = Goal::Deliver;
      building_ = b;
      return;
    }
  }
  if (nearestAny) {
    goal_ = Goal::Collect;
    item_ = nearestAny;
    return;
  }
  // Nothing to do here: walk the edge of the tower's territory, where new items come in.
  if (goal_ == Goal::None && tower) {
    float angle = random().Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    float r = 6;
    if (auto* t = engine::ComponentCast<Tower>(tower); t && t->Area()) r = std::max(3.0f, t->Area()->Radius() * 0.8f);
    wanderTo_ = tower->transform().Position() + Vector3{std::cos(angle) * r, 0, std::sin(angle) * r};
    goal_ = Goal::Wander;
  }
}

void Autopilot::Steer(Character& player, Vector3 to) {
  const Vector3 here = AutopilotHand::Of(*this).Ahead(player);
  const Vector3 at = player.transform().Position();
  const double now = time().time;

  // Stuck against something: a short step aside, then on again.
  if (Flat(at, lastPosition_) > 0.3f) {
    lastPosition_ = at;
    lastProgress_ = now;
  } else if (now - lastProgress_ > kStuckSeconds && !detour_) {
    float angle = random().Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    detour_ = here + Vector3{std::cos(angle) * 3, 0, std::sin(angle) * 3};
    detourUntil_ = now + kDetourSeconds;
    lastProgress_ = now;
  }
  if (detour_ && now > detourUntil_) detour_.reset();
  Vector3 goal = detour_ ? *detour_ : to;

  // Along the mesh's path, to its first corner that is still ahead; past its end
  // (a goal off the mesh, such as the ruins of a building) straight on.
  Vector3 next = goal;
  if (auto mesh = engine::Navigation::Of(scene()).MeshAt(here)) {
    std::vector<Vector3> corners = mesh->FindPath(here, goal);
    for (size_t i = 1; i < corners.size(); ++i)
      if (Flat(corners[i], here) > kArrived) {
        next = corners[i];
        break;
      }
  }
  Vector3 dir = next - here;
  dir.y = 0;
  if (dir.sqrMagnitude() < 1e-6f) return;
  dir = dir.normalized();

  const engine::Screen& screen = scene().screen();
  const Vector2 anchor = Anchor();
  const bool roamedOff = (finger_ - anchor).magnitude() > screen.height * kFingerRoam;
  // Put the finger down afresh where it started — but never by lifting it inside one
  // of our buildings, which would pay into it.
  if (fingerDown_ && roamedOff && !player.ResourcesModule().CurrentPayable()) Lift();
  if (!fingerDown_) {
    Press(anchor);
    return;
  }
  // On the stick's rim in the wanted direction: a full push that never drags the
  // stick's centre along (it follows a finger beyond the rim, as the joystick does).
  float radius = StickRadius();
  finger_ = centre_ + Vector2{dir.x, dir.z} * radius;
  Vector2 drag = finger_ - centre_;
  if (drag.magnitude() > radius) centre_ = centre_ + drag.normalized() * (drag.magnitude() - radius);
  AutopilotHand::Of(*this).TouchMove(kFinger, finger_);
}

}  // namespace haulhold
