#pragma once
// Keeps every label that shows the gold or the gems in step with the wallet, counting
// gold changes from the shown number to the new one; the result and chest windows run
// their reward figures down with the same count. It also hands out the icon of each
// building currency to the price tags, and pops a coin icon.
//
// A count ends on the exact target (also past what single precision holds), runs
// down as well as up without wrapping, and writes plain digits; a label that starts
// with "+" (a reward figure) keeps its "+". A label whose text is no whole number
// counts from 0.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/buildings/price.h"

namespace engine {
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace haulhold {

class CurrencyViewController : public engine::SceneSingleton<CurrencyViewController> {
 public:
  CurrencyViewController() = default;
  CurrencyViewController(const CurrencyViewController& other)
      : SceneSingleton(other),
        goldAmountTexts(other.goldAmountTexts),
        gemsAmountTexts(other.gemsAmountTexts),
        currencySprites(other.currencySprites),
        textAnimationTime(other.textAnimationTime) {}

  std::vector<engine::Ref<engine::Text>> goldAmountTexts;
  std::vector<engine::Ref<engine::Text>> gemsAmountTexts;
  // Indexed by the currency's number (Wood 0, Stone 1, Brick 2).
  std::vector<std::shared_ptr<const engine::Sprite>> currencySprites;
  // Seconds of a count by default.
  float textAnimationTime = 1;

  float TextAnimationTime() const { return textAnimationTime; }

  // Every label at once.
  void UpdateCurrencyAmount(uint64_t value);
  void UpdateGemsAmount(uint64_t value);
  // Every label that is shown counts to `value`; the others take it at once.
  void UpdateCurrencyAmountAnimated(uint64_t value);
  void UpdateCurrencyAmountAnimated(uint64_t value, float duration);
  void UpdateGemsAmountAnimated(uint64_t value);
  void UpdateGemsAmountAnimated(uint64_t value, float duration);

  // Counts one label from the number it shows to `value` over `duration` seconds of
  // game time; a count already running on it stops.
  void StartTextAnimation(engine::Text& text, uint64_t value, float duration);
  void StopTextAnimation(int id);
  bool IsCounting(int id) const;

  // None for a currency the scene gives no sprite.
  std::shared_ptr<const engine::Sprite> GetSprite(Price::Currency::Type curencyType) const;
  // Pops the icon, unless the last pop is still playing.
  void AnimateCoinIcon(engine::RectTransform& icon);

  // The number a label shows: its digits after an optional "+", else 0.
  static uint64_t ParseAmount(const std::string& text);

 private:
  static void SetAll(const std::vector<engine::Ref<engine::Text>>& texts, uint64_t value);
  void AnimateAll(const std::vector<engine::Ref<engine::Text>>& texts, uint64_t value, float duration);
  engine::Routine TextAnimation(engine::Ref<engine::Text> text, uint64_t value, float duration);

  engine::TweenHandle continueMenuCoinIcon_;
  std::map<int, engine::RoutineHandle> textAnimations_;
};

// A count's value after t (0..1) of its way from `start` to `target`, rounded half to
// even; exactly `target` at t = 1.
uint64_t CountValue(uint64_t start, uint64_t target, double t);

}  // namespace haulhold
