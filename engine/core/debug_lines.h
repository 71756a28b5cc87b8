#pragma once
// Lines for the development views, not the game picture: diagnostics add them, the
// desktop renderer draws them while they are visible (F3), tests read them. A line
// lasts its duration in game time; one with no duration lasts the frame it was added in.
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  double until = 0;  // game time; the line goes at the end of the first frame that reaches it
};

class DebugLines : public SceneModule {
 public:
  explicit DebugLines(Scene& scene);

  void Add(Vector3 from, Vector3 to, Color color, float duration = 0);
  const std::vector<DebugLine>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  void ToggleVisible() { visible_ = !visible_; }

 private:
  void Expire();

  std::vector<DebugLine> lines_;
  bool visible_ = false;
};

}  // namespace engine
