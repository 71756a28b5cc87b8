#include "app/web/play_report.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"

namespace haulhold::web {

namespace {

constexpr float kMoving = 0.5f;     // units a second: walking, not drifting
constexpr float kStandsFor = 0.25f;  // seconds without moving: standing

}  // namespace

void PlayReport::Update() {
  PlayerController* controller = PlayerController::Inctance();
  Character* player = controller ? controller->Player() : nullptr;
  if (!player) return;
  const engine::Vector3 at = player->transform().Position();
  const float dt = static_cast<float>(time().deltaTime);
  if (!placed_) {
    placed_ = true;
    last_ = at;
  }
  const float moved = std::hypot(at.x - last_.x, at.z - last_.z);
  last_ = at;
  if (dt > 0 && moved / dt > kMoving) {
    still_ = 0;
    if (!walking_) engine::Log::Info(engine::Format("Play: the character sets off from ({0:F1}, {1:F1}).", at.x, at.z));
    walking_ = true;
  } else if (walking_ && (still_ += dt) >= kStandsFor) {
    walking_ = false;
    engine::Log::Info(engine::Format("Play: the character stands at ({0:F1}, {1:F1}).", at.x, at.z));
  }
  if (const Backpack* backpack = player->ResourcesModule().Backpack()) {
    const int carried = backpack->CurrentItemsCount();
    if (carried != carried_) engine::Log::Info(engine::Format("Play: the backpack holds {0} items.", carried));
    carried_ = carried;
  }
}

}  // namespace haulhold::web
