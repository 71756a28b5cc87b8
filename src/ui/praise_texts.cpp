/*
 * Draws a word and a colour at random, then plays one sequence on the praise group: grow, hold,
 * shrink, about 2.3 seconds in all. A flag turns further calls away until the sequence completes
 * or the component is disabled.
 */
#include "ui/praise_texts.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace haulhold {

void PraiseTexts::Start() { Initialize(); }

void PraiseTexts::Initialize() {
  HidePraiseText();
  RefillTextsQueue();
}

void PraiseTexts::HidePraiseText() {
  if (praiseGroup) praiseGroup->transform().SetLocalScale(engine::Vector3::zero());
}

void PraiseTexts::RefillTextsQueue() { textsQueue = praiseTexts; }

// The drawn word leaves the queue, and an empty queue starts a new round, so the last word of one
// round can be the first of the next.
std::string PraiseTexts::GetRandomText() {
  if (textsQueue.empty()) RefillTextsQueue();
  // Still empty after the refill means praiseTexts itself has no words to draw from.
  if (textsQueue.empty()) return {};
  // A cosmetic draw: praise never moves the game's own random draws.
  const int index = scene().cosmeticRandom().Range(0, static_cast<int>(textsQueue.size()));
  std::string word = textsQueue[static_cast<size_t>(index)];
  textsQueue.erase(textsQueue.begin() + index);
  return word;
}

void PraiseTexts::ShowPraiseText() {
  if (!isPraiseTextsEnabled || isPraiseTextAnimationPlaying) return;
  if (!colors.empty()) {
    const engine::Color color =
        colors[static_cast<size_t>(scene().cosmeticRandom().Range(0, static_cast<int>(colors.size())))];
    if (praiseText) praiseText->color = color;
    if (decorationImage) decorationImage->color = color;
  }
  const std::string word = GetRandomText();
  if (praiseText) praiseText->text = word;
  isPraiseTextAnimationPlaying = true;
  // Without a group no sequence will clear the flag, and left set it would block later calls.
  if (!praiseGroup) {
    isPraiseTextAnimationPlaying = false;
    return;
  }
  auto& tweens = scene().Module<engine::Tweens>();
  engine::Transform& group = praiseGroup->transform();
  tweens.CreateSequence()
      .Append(tweens.Scale(group, finalScale, kGrowTime).SetEase(engine::Ease::OutBack))
      .AppendInterval(kHoldTime)
      .Append(tweens.Scale(group, 0.0f, kShrinkTime))
      .OnComplete([this] { isPraiseTextAnimationPlaying = false; })
      .SetId(praiseGroup.Get());
}

void PraiseTexts::OnDisable() {
  if (praiseGroup) scene().Module<engine::Tweens>().Kill(praiseGroup.Get());
  HidePraiseText();
  // Reset here rather than left to the killed sequence's OnComplete.
  isPraiseTextAnimationPlaying = false;
}

}  // namespace haulhold
