#pragma once
// A building's price tag: a small world-space panel with one line per currency of the
// building's live price (icon and amount still to pay), a "LEVEL {0}" label, and a
// background sized to the visible lines. Paid items fly to the tag's position.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

class Price;
class PriceTagItem;

class PriceTag : public engine::Component {
 public:
  enum class Type { Horizontal = 0, Vertical = 1 };

  PriceTag() = default;
  // A copy has the original's settings and no lines or animations of its own.
  PriceTag(const PriceTag& other);

  // A template whose root carries the PriceTagItem of one currency line.
  engine::PrefabRef priceTagItemPrefab;
  engine::Ref<engine::RectTransform> priceTagItemsContainer;
  engine::Ref<engine::RectTransform> bg;
  // Its parent object is shown and hidden as the label.
  engine::Ref<engine::Text> levelText;
  Type currentType = Type::Vertical;
  bool hideLevelText = false;
  float maxZoomScale = 1.35f;
  float maxPopupScale = 1.5f;
  // Background height for 1 and for 4 visible lines (vertical layout, label shown).
  engine::Vector2 bgHeight{2.8f, 7.4f};
  engine::Vector2 bgHeightLabelOffset{1.1f, 1.5f};
  // Local y of the label's parent for 1 and for 4 visible lines (vertical layout).
  engine::Vector2 labelPosition{1.55f, 6.25f};
  engine::Vector3 initialScale;  // recorded when created
  engine::RoutineHandle doScaleCor;
  std::vector<engine::Ref<PriceTagItem>> priceTagItems;
  bool isShowingAllowed = true;

  void Initialize(const Price& price, int level);
  void UpdatePrice(const Price& price, int level);
  // Only the label, at the tag's centre line.
  void SetMaxLevel();
  void SetLevel(int levelNumber);
  void SetLevel(const std::string& text);
  void ShowLevelText();
  void HideLevelText();
  void UpdateBg();
  void HidePrice();

  void ScaleUp();
  // Only while the tag is active in the scene.
  void ScaleUp(float scale, float time);
  void ScaleDown(float time);
  // `count` pulses up to maxPopupScale and back, each after `delay`.
  void Popup(float time, float delay, int count);
  void ShowAnimated(float time);
  void HideAnimated(float time);
  void ShowNow();
  void HideNow();
  void ForbidShowing() { isShowingAllowed = false; }
  void AllowShowing() { isShowingAllowed = true; }

  engine::Routine DoScaleCor(float to, float time);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Label() const;
  void StopScaleRoutine();
  int VisibleLines() const;
};

}  // namespace haulhold
