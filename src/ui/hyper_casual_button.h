#pragma once
// The game's button: it shrinks while pressed, pops on release, tints its images and
// texts while pressed or inactive, and can shake its icon every 1.5 s to draw the eye.
// The button's own tweens are keyed to the button, the icon's to the icon.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "ui/base_button.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace haulhold {

class HyperCasualButton : public BaseButton {
 public:
  static constexpr float kPressTime = 0.2f;
  static constexpr float kPopTime = 0.1f;

  HyperCasualButton() = default;
  HyperCasualButton(const HyperCasualButton&) = default;

  // May be none: then only the colours change.
  engine::Ref<engine::RectTransform> baseRect;
  // x: scale while pressed; y: scale of the release pop.
  engine::Vector2 scale{0.8f, 1.2f};
  std::vector<engine::Ref<engine::Image>> images;
  std::vector<engine::Ref<engine::Text>> texts;
  engine::Color pressedColor{1, 0, 0, 1};
  engine::Color inactiveColor{0.5f, 0.5f, 0.5f, 1};
  bool shakeIcon = false;
  engine::Ref<engine::RectTransform> iconRect;
  // Degrees about z.
  float shakePower = 10;
  engine::Ref<engine::RectTransform> indicator;
  // Taken when the button is created.
  engine::Vector3 initialScale = engine::Vector3::one();
  engine::Quaternion initialIconRotation = engine::Quaternion::identity();
  std::vector<engine::Color> initialColorsImages;
  std::vector<engine::Color> initialColorsTexts;

  // The sprite of the first image.
  std::shared_ptr<const engine::Sprite> FirstSprite() const;
  void SetFirstSprite(std::shared_ptr<const engine::Sprite> sprite);
  // The first image's colour when created.
  engine::Color Color() const;

  void Activate();
  void Deactivate();
  void PlayIconShake();
  void StopIconShake();
  void StopIconShakeNow();
  void ShowIndicator();
  void HideIndicator();
  void InitializeColors();

  void ToInteractive() override;
  void ToNonInteractive() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Down() override;
  void Up() override;
  void FailedUp() override;

 private:
  void TintAll(engine::Color color, float duration);
  void RestoreColors(float duration);
};

// An on/off switch on the same base: a click flips IsOn and raises the events without
// redrawing; the listener shows the new state with SetToggle.
class UIToggle : public BaseButton {
 public:
  UIToggle() = default;
  UIToggle(const UIToggle& other)
      : BaseButton(other),
        activeBgColor(other.activeBgColor),
        activeBgPressedColor(other.activeBgPressedColor),
        activeHandleColor(other.activeHandleColor),
        activeHandlePressedColor(other.activeHandlePressedColor),
        disabledBgColor(other.disabledBgColor),
        disabledBgPressedColor(other.disabledBgPressedColor),
        disabledHandleColor(other.disabledHandleColor),
        disabledHandlePressedColor(other.disabledHandlePressedColor),
        unactiveColor(other.unactiveColor),
        unactiveHandleColor(other.unactiveHandleColor),
        handle(other.handle),
        bg(other.bg),
        posMin(other.posMin),
        posMax(other.posMax),
        isOn_(other.isOn_) {}

  engine::Color activeBgColor = engine::Color::white();
  engine::Color activeBgPressedColor = engine::Color::white();
  engine::Color activeHandleColor = engine::Color::white();
  engine::Color activeHandlePressedColor = engine::Color::white();
  engine::Color disabledBgColor = engine::Color::grey();
  engine::Color disabledBgPressedColor = engine::Color::grey();
  engine::Color disabledHandleColor = engine::Color::white();
  engine::Color disabledHandlePressedColor = engine::Color::white();
  engine::Color unactiveColor = engine::Color::grey();
  engine::Color unactiveHandleColor = engine::Color::grey();
  engine::Ref<engine::Image> handle;
  engine::Ref<engine::Image> bg;
  // The handle's anchored x when off and when on.
  float posMin = 0;
  float posMax = 0;

  bool IsOn() const { return isOn_; }
  engine::Event<bool> OnToggleThis;
  // Raised by every toggle.
  static engine::Event<>& OnToggle();

  void SetToggle(bool value);

  void ToInteractive() override {}
  void ToNonInteractive() override {}

 protected:
  void Down() override {}
  void Up() override;
  void FailedUp() override {}

 private:
  bool isOn_ = true;
};

}  // namespace haulhold
