/*
 * Animates a button's size and colours through press, release and cancel, shakes its icon, and
 * adds a toggle with its own events. Awake records the original scale, icon rotation and colours,
 * and the later animations return to these. Press and colour tweens carry the button as their id
 * and the shake carries the icon's rectangle, so a press can cancel the former without stopping
 * the latter. The toggle keeps its state apart from its drawing: Up flips and announces it,
 * SetToggle stores and draws it.
 */
#include "ui/hyper_casual_button.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_static.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace haulhold {

namespace {
constexpr float kShakePause = 1;
constexpr float kShakeTime = 0.5f;
constexpr int kShakeVibrato = 7;
constexpr float kRestTime = 0.2f;
constexpr float kReturnTime = 0.2f;

// Shared by the toggles of a scene, unlike OnToggleThis, which belongs to one.
engine::SceneStatic<engine::Event<>> onToggle;
}  // namespace

void HyperCasualButton::Awake() {
  if (baseRect) initialScale = baseRect->transform().LocalScale();
  if (iconRect) initialIconRotation = iconRect->transform().LocalRotation();
  InitializeColors();
}

void HyperCasualButton::OnEnable() { PlayIconShake(); }
void HyperCasualButton::OnDisable() { StopIconShakeNow(); }

// Has to run while the images and texts still have their untinted colours, because whatever they
// show now becomes what RestoreColors goes back to.
void HyperCasualButton::InitializeColors() {
  initialColorsImages.clear();
  initialColorsTexts.clear();
  // A missing image still takes a place, filled with white, so that both lists keep the same
  // indexes.
  for (const auto& image : images) initialColorsImages.push_back(image ? image->color : engine::Color::white());
  for (const auto& text : texts) initialColorsTexts.push_back(text ? text->color : engine::Color::white());
}

std::shared_ptr<const engine::Sprite> HyperCasualButton::FirstSprite() const {
  return !images.empty() && images[0] ? images[0]->sprite : nullptr;
}

void HyperCasualButton::SetFirstSprite(std::shared_ptr<const engine::Sprite> sprite) {
  if (!images.empty() && images[0]) images[0]->sprite = std::move(sprite);
}

// The remembered colour of the first image, not the tint it may be showing at the moment.
engine::Color HyperCasualButton::Color() const {
  return initialColorsImages.empty() ? engine::Color::white() : initialColorsImages[0];
}

void HyperCasualButton::TintAll(engine::Color color, float duration) {
  auto& tweens = scene().Module<engine::Tweens>();
  for (const auto& image : images)
    if (image) engine::Tint(tweens, *image, color, duration).SetId(this).SetRecyclable();
  for (const auto& text : texts)
    if (text) engine::Tint(tweens, *text, color, duration).SetId(this).SetRecyclable();
}

void HyperCasualButton::RestoreColors(float duration) {
  auto& tweens = scene().Module<engine::Tweens>();
  // Bounded by both lists, as images may have been added since the colours were recorded.
  for (size_t i = 0; i < images.size() && i < initialColorsImages.size(); ++i)
    if (images[i]) engine::Tint(tweens, *images[i], initialColorsImages[i], duration).SetId(this).SetRecyclable();
  for (size_t i = 0; i < texts.size() && i < initialColorsTexts.size(); ++i)
    if (texts[i]) engine::Tint(tweens, *texts[i], initialColorsTexts[i], duration).SetId(this).SetRecyclable();
}

void HyperCasualButton::Down() {
  auto& tweens = scene().Module<engine::Tweens>();
  // Ends a pop or tint still running from an earlier press, which would otherwise pull against the
  // new tweens.
  tweens.Kill(this);
  // The two parts of scale are two sizes, not two axes: x is the pressed size and y the overshoot
  // on release.
  if (baseRect) tweens.Scale(baseRect->transform(), scale.x, kPressTime).SetId(this).SetRecyclable();
  TintAll(pressedColor, kPressTime);
}

void HyperCasualButton::Up() {
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(this);
  engine::Sequence pop = tweens.CreateSequence();
  pop.SetId(this).SetRecyclable();
  // The first tween opens the step and the others join it, so growth and colours run side by side.
  // A flag is needed because baseRect or any image may be missing, and then a later tween has to
  // open it.
  bool first = true;
  auto add = [&](const engine::Tween& tween) {
    if (first) {
      pop.Append(tween);
    } else {
      pop.Join(tween);
    }
    first = false;
  };
  if (baseRect) add(tweens.Scale(baseRect->transform(), scale.y, kPopTime));
  for (size_t i = 0; i < images.size() && i < initialColorsImages.size(); ++i)
    if (images[i]) add(engine::Tint(tweens, *images[i], initialColorsImages[i], kPopTime));
  for (size_t i = 0; i < texts.size() && i < initialColorsTexts.size(); ++i)
    if (texts[i]) add(engine::Tint(tweens, *texts[i], initialColorsTexts[i], kPopTime));
  // Appended, not joined: the button settles to its original scale only after the pop has
  // finished.
  if (baseRect) pop.Append(tweens.Scale(baseRect->transform(), initialScale, kReturnTime));
}

// A release that does not count goes straight back to the original scale and colours, without the
// overshoot of Up.
void HyperCasualButton::FailedUp() {
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(this);
  if (baseRect) tweens.Scale(baseRect->transform(), initialScale, kPressTime).SetId(this).SetRecyclable();
  RestoreColors(kPressTime);
}

void HyperCasualButton::ToInteractive() {
  isInteractive = true;
  RestoreColors(kPressTime);
}

void HyperCasualButton::ToNonInteractive() {
  isInteractive = false;
  TintAll(inactiveColor, kPressTime);
}

void HyperCasualButton::Activate() {
  PlayIconShake();
  ToInteractive();
}

void HyperCasualButton::Deactivate() {
  StopIconShake();
  ToNonInteractive();
}

void HyperCasualButton::PlayIconShake() {
  if (!shakeIcon || !iconRect) return;
  engine::Transform& icon = iconRect->transform();
  auto& tweens = scene().Module<engine::Tweens>();
  // A shake cut off halfway leaves the icon tilted, and the punch would then swing round that
  // tilt, so the icon is first set upright as recorded.
  icon.SetLocalRotation(initialIconRotation);
  tweens.Kill(iconRect.Get());
  // One round lasts 1 second of rest plus 0.5 of shaking, and repeats until the icon's id is
  // killed.
  tweens.CreateSequence()
      .AppendInterval(kShakePause)
      .Append(tweens.PunchRotation(icon, {0, 0, shakePower}, kShakeTime, kShakeVibrato, 1))
      .SetLoops(-1)
      .SetId(iconRect.Get())
      .SetRecyclable();
}

// Leaves the icon at the angle it has reached; the next PlayIconShake resets it.
void HyperCasualButton::StopIconShakeNow() {
  if (!shakeIcon || !iconRect) return;
  scene().Module<engine::Tweens>().Kill(iconRect.Get());
}

void HyperCasualButton::StopIconShake() {
  if (!shakeIcon || !iconRect) return;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(iconRect.Get());
  // Carries the icon's id too, so a new shake started during this turn cancels it.
  tweens.LocalRotate(iconRect->transform(), engine::Quaternion::identity(), kRestTime)
      .SetId(iconRect.Get())
      .SetRecyclable();
}

void HyperCasualButton::ShowIndicator() {
  if (indicator && !indicator->gameObject().ActiveSelf()) indicator->gameObject().SetActive(true);
}

void HyperCasualButton::HideIndicator() {
  if (indicator && indicator->gameObject().ActiveSelf()) indicator->gameObject().SetActive(false);
}

engine::Event<>& UIToggle::OnToggle() { return *onToggle; }

void UIToggle::Up() {
  isOn_ = !isOn_;
  // Listeners see the new state, as the flag is flipped first. The toggle's own event passes it
  // along; the shared one carries no value.
  if (OnToggleThis.HasListeners()) OnToggleThis.Raise(isOn_);
  if (OnToggle().HasListeners()) OnToggle().Raise();
}

// Raises no event, so a listener may call it without setting off another round.
void UIToggle::SetToggle(bool value) {
  isOn_ = value;
  // The state is stored even here, but only the inactive tint is applied; the handle keeps its
  // place.
  if (!isInteractive) {
    ToNonInteractive();
    return;
  }
  if (bg) bg->color = isOn_ ? activeBgColor : disabledBgColor;
  if (handle) {
    handle->color = activeHandleColor;
    engine::RectTransform& rect = handle->rectTransform();
    // Only x moves between posMin and posMax; the handle's height is kept.
    rect.SetAnchoredPosition({isOn_ ? posMax : posMin, rect.AnchoredPosition().y});
  }
}

}  // namespace haulhold
