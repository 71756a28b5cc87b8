/*
 * Plays a grow, hold and shrink sequence on its own object with a randomly chosen sprite. The
 * object rests at zero scale between pops, so Awake has to save the real size before it hides the
 * object.
 */
#include "ui/emoji.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace haulhold {

void Emoji::Awake() {
  image = gameObject().GetComponent<engine::Image>();
  initialScale = transform().LocalScale();
  transform().SetLocalScale(engine::Vector3::zero());
}

void Emoji::Update() {
  if (auto* input = scene().FindModule<engine::Input>(); input && input->GetKeyDown(engine::KeyCode::P)) PlayRandom();
}

void Emoji::PlayRandom() {
  auto& tweens = scene().Module<engine::Tweens>();
  const int id = gameObject().GetInstanceID();
  // A pop still running is dropped and the new one starts from nothing.
  tweens.Kill(id);
  transform().SetLocalScale(engine::Vector3::zero());
  if (image && !sprites.empty())
    image->sprite = sprites[static_cast<size_t>(scene().cosmeticRandom().Range(0, static_cast<int>(sprites.size())))];
  // With the default fields this takes 1 + 1 + 1 = 3 seconds.
  tweens.CreateSequence()
      .Append(tweens.Scale(transform(), initialScale * scale, speed).SetEase(engine::Ease::InSine))
      .AppendInterval(duration)
      .Append(tweens.Scale(transform(), 0.0f, speed))
      .SetId(id);
}

}  // namespace haulhold
