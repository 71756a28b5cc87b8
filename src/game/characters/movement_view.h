#pragma once
// The on-screen hint that tells the player to drag: its icon pulses until the hint
// goes, and it fades out at the first press when asked to.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace haulhold {

class MovementView : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Image> icon;  // may be absent
  // The icon pulses to x, then to y, and again.
  engine::Vector2 iconAlpha{0.3f, 1};
  float iconAnimDuration = 0.5f;
  bool autohide = false;
  bool hideOnClick = false;

  bool IsShow() const;
  void StartAnimation();
  void StopAnimation();
  void Hide();
  void HideNow();
  void Show();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace haulhold
