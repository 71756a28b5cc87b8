/*
 * Shows short-lived amount labels in the world and reuses them. Spawn takes an inactive label from
 * the pool or creates one, resets it and plays it; the label deactivates itself when its time is
 * up, which is what frees it for the next call. While active it turns itself towards the camera
 * each frame.
 */
#include "ui/score_text.h"

#include <string>

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "util/utilities.h"

namespace haulhold {

namespace {
constexpr engine::Vector3 kParked{9999, 9999, 9999};
}

void ScoreText::Update() {
  engine::Camera* camera = CameraController::GameCamera();
  if (!camera) return;
  const engine::Vector3 at = transform().Position();
  const engine::Vector3 eye = camera->transform().Position();
  // The x difference is left out, so the label tilts towards the camera but never turns sideways
  // to it.
  const engine::Vector3 towards{0, eye.y - at.y, eye.z - at.z};
  // A direction of nearly no length gives no usable rotation, so the last one is kept.
  if (towards.sqrMagnitude() < 1e-8f) return;
  // Half a turn more, so the text reads the right way round.
  transform().SetRotation(engine::Quaternion::LookRotation(towards, engine::Vector3::up()) *
                          engine::Quaternion::Euler(0, 180, 0));
}

void ScoreText::Initialize() {
  gameObject().SetActive(false);
  // Has to be read before the first play shrinks the label, since ResetText restores this value.
  initialScale = transform().LocalScale().x;
}

void ScoreText::SetGoldAndPlay(engine::Vector3 position, engine::Color color, uint64_t gold) {
  if (text) {
    text->text = "+" + Utilities::GetTranslatedValueWithAbreviation(gold);
    text->color = color;
  }
  PlayLocal(position);
}

void ScoreText::Play(engine::Vector3 position) { Animate(false, position); }

void ScoreText::PlayLocal(engine::Vector3 position) { Animate(true, position); }

void ScoreText::Animate(bool local, engine::Vector3 position) {
  gameObject().SetActive(true);
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(this);
  engine::Transform& t = transform();
  const engine::Easing fade(animColorCureve);
  if (local) {
    // The parent is set before the position, so the local position read below is already in the
    // camera's space and the rise follows its up axis.
    if (engine::Camera* camera = CameraController::GameCamera()) t.SetParent(&camera->transform());
    t.SetPosition(position);
    tweens.LocalMove(t, t.LocalPosition() + engine::Vector3{0, moveUpDistance, 0}, animTime).SetId(this);
  } else {
    t.SetPosition(position);
    tweens.Move(t, position + engine::Vector3{0, moveUpDistance, 0}, animTime).SetId(this);
  }
  if (text) engine::Fade(tweens, *text, 0, animTime).SetEase(fade).SetId(this);
  // The callback checks this reference because the label may be destroyed before its time is up.
  engine::Ref<ScoreText> self = this;
  auto done = [self] {
    if (self) self->gameObject().SetActive(false);
  };
  if (icon) {
    engine::Ref<engine::SpriteRenderer> sprite = icon;
    tweens
        .To<float>(
            icon.Get(), [sprite] { return sprite ? sprite->Color().a : 0.0f; },
            [sprite](float a) {
              if (!sprite) return;
              engine::Color c = sprite->Color();
              c.a = a;
              sprite->SetColor(c);
            },
            0.0f, animTime)
        .SetEase(fade)
        .OnComplete(done)
        .SetId(this);
  } else {
    // Without an icon the label goes when its time is up all the same.
    tweens.CreateSequence().AppendInterval(animTime).AppendCallback(done).SetId(this);
  }
  tweens.Scale(t, scale, animTime);
}

void ScoreText::ResetText() {
  // Stops the fades first; a running one would overwrite the alpha restored below.
  scene().Module<engine::Tweens>().Kill(this);
  transform().SetPosition(kParked);
  if (text) Utilities::ChangeAlpha(*text, 1);
  if (icon) Utilities::ChangeAlpha(*icon, 1);
  transform().SetLocalScale(engine::Vector3::one() * initialScale);
}

ScoreText* ScoreTextSpawner::Spawn(engine::Vector3 worldPosition, uint64_t amount, engine::Color color) {
  ScoreText* label = nullptr;
  // Destroyed labels are dropped first, because the search below dereferences each entry.
  std::erase_if(pool_, [](const engine::Ref<ScoreText>& t) { return !t; });
  for (const auto& t : pool_)
    if (!t->gameObject().ActiveSelf()) {
      label = t.Get();
      break;
    }
  if (!label) {
    // Returns null when there is no template, or when its instance has no ScoreText, so callers
    // must check the result.
    if (!scoreTextPrefab) return nullptr;
    label = scene().Instantiate(*scoreTextPrefab, &transform()).GetComponent<ScoreText>();
    if (!label) return nullptr;
    label->Initialize();
    pool_.emplace_back(label);
  }
  // A label that has played is left transparent and shrunk, so it is restored before it plays
  // again.
  label->ResetText();
  label->SetGoldAndPlay(worldPosition, color, amount);
  return label;
}

}  // namespace haulhold
