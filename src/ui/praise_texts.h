#pragma once
// Pops up a praise word in a random colour: the words come in random order, none again
// until all have been shown. One word at a time; a call while one shows does nothing.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

class PraiseTexts : public engine::Component {
 public:
  static constexpr float kGrowTime = 0.6f;
  static constexpr float kHoldTime = 1.5f;
  static constexpr float kShrinkTime = 0.2f;

  PraiseTexts() = default;
  PraiseTexts(const PraiseTexts& other)
      : engine::Component(other),
        isPraiseTextsEnabled(other.isPraiseTextsEnabled),
        praiseGroup(other.praiseGroup),
        decorationImage(other.decorationImage),
        praiseText(other.praiseText),
        finalScale(other.finalScale),
        praiseTexts(other.praiseTexts),
        colors(other.colors) {}

  bool isPraiseTextsEnabled = true;
  // Scaled in and out.
  engine::Ref<engine::RectTransform> praiseGroup;
  // Tinted with the word.
  engine::Ref<engine::Image> decorationImage;
  engine::Ref<engine::Text> praiseText;
  float finalScale = 1;
  std::vector<std::string> praiseTexts;
  std::vector<engine::Color> colors;
  bool isPraiseTextAnimationPlaying = false;
  // The words not yet shown in this round.
  std::vector<std::string> textsQueue;

  void Initialize();
  void ShowPraiseText();
  void HidePraiseText();
  void RefillTextsQueue();
  // Empty when there are no words at all.
  std::string GetRandomText();

  void Start() override;
  // Stops a word half shown and puts it away; the next call shows a word again.
  void OnDisable() override;
};

}  // namespace haulhold
