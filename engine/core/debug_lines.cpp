#include "engine/core/debug_lines.h"

#include <algorithm>

namespace engine {

DebugLines::DebugLines(Scene& scene) : SceneModule(scene) {
  // After rendering, so that every line is drawn at least once.
  scene.AddStep(Phase::EndOfFrame, [this] { Expire(); });
}

void DebugLines::Add(Vector3 from, Vector3 to, Color color, float duration) {
  lines_.push_back({from, to, color, scene().time().time + std::max(0.0f, duration)});
}

void DebugLines::Expire() {
  double now = scene().time().time;
  std::erase_if(lines_, [now](const DebugLine& l) { return l.until <= now; });
}

}  // namespace engine
