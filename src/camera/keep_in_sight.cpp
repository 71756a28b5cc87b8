#include "camera/keep_in_sight.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render_settings.h"

namespace haulhold {

namespace {
// The ground stays whole: only what rises above the feet is thinned.
constexpr float kAboveFeet = 0.05f;
}  // namespace

void KeepInSight::LateUpdate() {
  engine::Vector3 feet = transform().Position();
  auto& see = scene().Module<engine::RenderSettings>().seeThrough;
  see.point = feet + engine::Vector3{0, height, 0};
  see.radius = radius;
  see.margin = margin;
  see.floor = feet.y + kAboveFeet;
}

void KeepInSight::OnDisable() {
  if (auto* look = scene().FindModule<engine::RenderSettings>()) look->seeThrough.radius = 0;
}

}  // namespace haulhold
