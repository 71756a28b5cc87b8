/*
 * Turns a Price into a row or stack of currency lines and fits the background and level label
 * around the ones still showing. Initialize builds the lines, UpdatePrice then refreshes their
 * amounts, and both finish in UpdateBg, which reads which lines and label are active at that
 * moment. Two mechanisms drive the tag's scale: a routine held in doScaleCor for zooming and
 * popping, and tweens keyed to the transform for showing and hiding. They write the same scale, so
 * the animated calls stop the routine before starting something new.
 */
#include "game/buildings/price_tag.h"

#include <vector>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/price.h"
#include "game/buildings/price_tag_item.h"
#include "ui/currency_view_controller.h"
#include "util/utilities.h"

namespace haulhold {

using engine::Vector3;

// initialScale is left out as well: Awake records it from the copy's own transform.
PriceTag::PriceTag(const PriceTag& other)
    : engine::Component(other),
      priceTagItemPrefab(other.priceTagItemPrefab),
      priceTagItemsContainer(other.priceTagItemsContainer),
      bg(other.bg),
      levelText(other.levelText),
      currentType(other.currentType),
      hideLevelText(other.hideLevelText),
      maxZoomScale(other.maxZoomScale),
      maxPopupScale(other.maxPopupScale),
      bgHeight(other.bgHeight),
      bgHeightLabelOffset(other.bgHeightLabelOffset),
      labelPosition(other.labelPosition),
      isShowingAllowed(other.isShowingAllowed) {}

// The resting size that the zooms multiply and that ScaleDown and ShowAnimated return to, so it
// has to be read before an animation changes the scale.
void PriceTag::Awake() { initialScale = transform().LocalScale(); }

// The tweens sit under two keys: the transform for show and hide, `this` for the popup sequence.
// Both kinds hold callbacks that capture the tag, so neither may outlive it.
void PriceTag::OnDestroy() {
  StopScaleRoutine();
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(transform());
  tweens.Kill(this);
}

engine::GameObject* PriceTag::Label() const {
  if (!levelText) return nullptr;
  engine::Transform* parent = levelText->transform().Parent();
  return parent ? &parent->gameObject() : nullptr;
}

// The handle is reset after stopping, so a second call finds nothing to stop.
void PriceTag::StopScaleRoutine() {
  if (doScaleCor) StopRoutine(doScaleCor);
  doScaleCor = {};
}

// Rebuilds the lines from scratch. UpdateBg comes last because the height depends on how many
// lines ended up active and on whether the label is shown.
void PriceTag::Initialize(const Price& price, int level) {
  // Copied: destroying re-parents nothing now, but the list is ours to walk safely.
  std::vector<engine::Transform*> old = priceTagItemsContainer->transform().Children();
  for (engine::Transform* child : old) scene().Destroy(child->gameObject());
  priceTagItems.clear();

  CurrencyViewController* icons = CurrencyViewController::Instance();
  for (const auto& currency : price.Currencies()) {
    // Checked inside the loop, so a price without currencies logs nothing. A missing template
    // would fail for each further currency too, hence the break.
    if (!priceTagItemPrefab) {
      engine::Log::Warning(engine::Format("PriceTag '{0}' has no line template", gameObject().Name()));
      break;
    }
    engine::GameObject& line = scene().Instantiate(*priceTagItemPrefab, &priceTagItemsContainer->transform());
    PriceTagItem* item = line.GetComponent<PriceTagItem>();
    if (!item) {
      engine::Log::Warning(engine::Format("PriceTag '{0}': its line template has no PriceTagItem", gameObject().Name()));
      break;
    }
    if (icons) item->SetSprite(icons->GetSprite(currency->CurrentType()));
    // An amount of 0 hides the line but it still takes its place in priceTagItems, which keeps
    // line i paired with currency i for UpdatePrice.
    item->UpdateText(currency->CurrentPrice());
    priceTagItems.emplace_back(item);
  }
  SetLevel(level);
  // Level 0 has no number worth showing, so the label is hidden although its text was just set.
  if (level == 0 || hideLevelText) {
    HideLevelText();
  } else {
    ShowLevelText();
  }
  UpdateBg();
}

// Pairs lines with currencies by index and changes the amounts alone. Icons and level text are
// touched just when the counts differ, for instance 2 lines against 3 currencies, which leads to a
// full rebuild.
void PriceTag::UpdatePrice(const Price& price, int level) {
  const auto& currencies = price.Currencies();
  if (priceTagItems.size() != currencies.size()) return Initialize(price, level);
  for (size_t i = 0; i < currencies.size(); ++i)
    if (PriceTagItem* item = priceTagItems[i]) item->UpdateText(currencies[i]->CurrentPrice());
  UpdateBg();
}

// Leaves the label's active state as it is and moves it only in y. A later UpdateBg turns the
// background on again and, in the vertical layout, puts the label back above the lines.
void PriceTag::SetMaxLevel() {
  if (bg) bg->gameObject().SetActive(false);
  HidePrice();
  if (engine::GameObject* label = Label()) {
    Vector3 p = label->transform().LocalPosition();
    label->transform().SetLocalPosition({p.x, 0, p.z});
  }
}

void PriceTag::SetLevel(int levelNumber) { SetLevel(engine::Format("LEVEL {0}", levelNumber)); }

void PriceTag::SetLevel(const std::string& text) {
  if (levelText) levelText->text = text;
}

void PriceTag::ShowLevelText() {
  if (hideLevelText) return;
  if (engine::GameObject* label = Label()) label->SetActive(true);
}

void PriceTag::HideLevelText() {
  if (engine::GameObject* label = Label()) label->SetActive(false);
}

int PriceTag::VisibleLines() const {
  int n = 0;
  for (const auto& item : priceTagItems)
    if (item && item->IsEnabled()) ++n;
  return n;
}

void PriceTag::UpdateBg() {
  if (!bg) return;
  bg->gameObject().SetActive(true);
  const int n = VisibleLines();
  const float lines = static_cast<float>(n);
  if (currentType == Type::Vertical) {
    engine::Vector2 h = bgHeight;
    engine::GameObject* label = Label();
    // Without a label the panel is shorter: with the default fields the heights for 1 and 4 lines
    // drop from 2.8 and 7.4 to 1.7 and 5.9.
    if (!label || !label->ActiveSelf()) h = h - bgHeightLabelOffset;
    bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, Utilities::Remap(lines, 1, 4, h.x, h.y));
    if (label) {
      Vector3 p = label->transform().LocalPosition();
      label->transform().SetLocalPosition({p.x, Utilities::Remap(lines, 1, 4, labelPosition.x, labelPosition.y), p.z});
    }
  } else {
    // Every line is a copy of the one template, so any line tells its width.
    float width = n > 0 ? priceTagItems.front()->Width() : 0;
    // Each visible line gets its width plus 1 unit of room: two lines of width 3 make (3 + 1) * 2
    // = 8. With no visible line the result is 0.
    bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, (width + 1) * lines);
  }
}

void PriceTag::HidePrice() {
  for (const auto& item : priceTagItems)
    if (item) item->Hide();
}

void PriceTag::ScaleUp() { ScaleUp(maxZoomScale, 0.2f); }

// `scale` multiplies the resting size, not the current one, so repeated calls don't add up: a
// resting x of 2 and a scale of 1.5 aim at 3 each time.
void PriceTag::ScaleUp(float scale, float time) {
  if (!gameObject().ActiveInHierarchy()) return;
  StopScaleRoutine();
  doScaleCor = StartRoutine(DoScaleCor(initialScale.x * scale, time));
}

void PriceTag::ScaleDown(float time) {
  if (!gameObject().ActiveInHierarchy()) return;
  StopScaleRoutine();
  doScaleCor = StartRoutine(DoScaleCor(initialScale.x, time));
}

// The sequence only keeps time; the scaling itself is done by the routines its callbacks start.
// One loop lasts delay + 2 * time, the last interval giving the way down room to finish: a delay
// of 1 and a time of 0.5 take 2 seconds per pulse. Killing `this` first makes a new popup replace
// the running one.
void PriceTag::Popup(float time, float delay, int count) {
  StopScaleRoutine();
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(this);
  tweens.CreateSequence()
      .AppendInterval(delay)
      .AppendCallback([this, time] { ScaleUp(maxPopupScale, time); })
      .AppendInterval(time)
      .AppendCallback([this, time] { ScaleDown(time); })
      .AppendInterval(time)
      .SetLoops(count)
      .SetId(this);
}

// Grows from zero to the resting size. Tweens on the transform are killed first, so a hide still
// under way doesn't pull the scale the other way.
void PriceTag::ShowAnimated(float time) {
  if (!isShowingAllowed) return;
  gameObject().SetActive(true);
  transform().SetLocalScale(Vector3::zero());
  StopScaleRoutine();
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(transform());
  tweens.Scale(transform(), initialScale, time);
}

// Shrinks from the current scale and deactivates the object only on completion, since it has to
// stay active to be seen shrinking.
void PriceTag::HideAnimated(float time) {
  gameObject().SetActive(true);
  StopScaleRoutine();
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(transform());
  tweens.Scale(transform(), Vector3::zero(), time).OnComplete([this] { gameObject().SetActive(false); });
}

void PriceTag::ShowNow() {
  if (isShowingAllowed) gameObject().SetActive(true);
}

void PriceTag::HideNow() { gameObject().SetActive(false); }

// Starts from the current x scale, so an interrupted zoom continues without a jump, and writes one
// value to all three axes. The clamp makes the last step land on `to`: with a time of 0.5 and
// frames of 0.25, t runs 0.5, 1 and 1 again before elapsed passes the time.
engine::Routine PriceTag::DoScaleCor(float to, float time) {
  const float from = transform().LocalScale().x;
  float elapsed = 0;
  while (!(elapsed > time)) {
    elapsed += static_cast<float>(this->time().deltaTime);
    const float t = engine::Mathf::Clamp01(elapsed / time);
    const float s = from + (to - from) * t;
    transform().SetLocalScale({s, s, s});
    co_await engine::NextFrame();
  }
}

}  // namespace haulhold
