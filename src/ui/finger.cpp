/*
 * Moves a rectangle towards the pointer a little each frame and scales it down while the pointer
 * is held. Awake finds the rectangle and canvas that Update relies on, and Start sets off an
 * endless idle turn that runs apart from the following.
 */
#include "ui/finger.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "input/input_controller.h"

namespace haulhold {

void Finger::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  // The canvas it is drawn on: the scene's first may be a price tag's world-space one,
  // whose scale says nothing of the screen.
  if (engine::Canvas* own = engine::Canvas::Of(gameObject())) canvas = own->RootCanvas();
  if (!canvas) canvas = scene().FindObjectOfType<engine::Canvas>();
  if (canvas) canvasRectTransform = canvas->gameObject().GetComponent<engine::RectTransform>();
}

void Finger::Start() {
  auto& tweens = scene().Module<engine::Tweens>();
  engine::Random& random = scene().cosmeticRandom();
  // Wait and angle are drawn once, so every loop of the sequence repeats the same pair.
  const float wait = random.Range(1.0f, 2.0f);
  const float angle = random.Range(10.0f, 30.0f);
  tweens.CreateSequence()
      .AppendInterval(wait)
      .Append(tweens.LocalRotate(transform(), engine::Vector3{0, 0, angle}, 2))
      .SetLoops(-1)
      .SetRecyclable()
      .SetId(this);
}

void Finger::Update() {
  if (!isEnabled || !rectTransform) return;
  InputController* input = InputController::Instance();
  if (!input) return;
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  const engine::Vector3 pointer = input->PointerPosition();
  // Turns screen pixels into canvas units: at a scale factor of 0.5, pixel 540 lies at 1080 units.
  const engine::Vector2 target{pointer.x / scale, pointer.y / scale};
  // Covers a tenth of what is left each frame, so a gap of 100 units shrinks to 90, then 81. The
  // step does not use frame time, so a higher frame rate makes the finger catch up sooner.
  rectTransform->SetAnchoredPosition(engine::Vector2::LerpUnclamped(rectTransform->AnchoredPosition(), target, kFollow));
  const float size = input->GetPointerHeld() ? kPressedScale : 1;
  const engine::Vector3 now = transform().LocalScale();
  transform().SetLocalScale(engine::Vector3::LerpUnclamped(now, engine::Vector3::one() * size, kFollow));
}

}  // namespace haulhold
