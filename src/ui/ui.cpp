/*
 * Fades the overlay's dimmer and insets the content to make room for a banner. Both dimmer fades
 * carry the image as their id, which lets a new fade cancel the one still running. The ad calls
 * are passed on to the UI instance and do nothing without one.
 */
#include "ui/ui.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace haulhold {

void UI::Awake() {
  // Must be read before HideDimmer starts fading it, as ShowDimmer fades back to this value.
  initialDimmerAlpha = backgroundDimmer ? backgroundDimmer->color.a : 0;
  HideDimmer();
  if (showBannerOnStart) {
    ShowBannerPlace();
  } else {
    HideBannerPlace();
  }
}

bool UI::IsDimmed() const { return backgroundDimmer && backgroundDimmer->color.a > 0; }

void UI::ShowDimmer() {
  if (!useDimmer || !backgroundDimmer) return;
  engine::Image& dimmer = *backgroundDimmer;
  auto& tweens = scene().Module<engine::Tweens>();
  // A hide still running would otherwise switch the object off after it was shown again.
  tweens.Kill(&dimmer);
  dimmer.gameObject().SetActive(true);
  dimmer.color.a = 0;
  engine::Fade(tweens, dimmer, initialDimmerAlpha, kDimmerFadeTime).SetId(&dimmer).SetRecyclable();
}

void UI::HideDimmer() {
  if (!useDimmer || !backgroundDimmer) return;
  engine::Image& dimmer = *backgroundDimmer;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(&dimmer);
  // The image may be gone when the fade ends, so the callback holds a reference it can test.
  engine::Ref<engine::Image> ref = &dimmer;
  engine::Fade(tweens, dimmer, 0, kDimmerFadeTime).SetId(&dimmer).SetRecyclable().OnComplete([ref] {
    if (ref) ref->gameObject().SetActive(false);
  });
}

void UI::ShowBannerPlace() {
  if (content) {
    // Only the bottom edge moves; the horizontal offsets are kept.
    content->SetOffsetMin({content->OffsetMin().x, bannerOffset});
    content->SetOffsetMax({content->OffsetMax().x, 0});
  }
  if (banner) banner->gameObject().SetActive(true);
}

void UI::HideBannerPlace() {
  if (content) {
    content->SetOffsetMin({content->OffsetMin().x, 0});
    content->SetOffsetMax({content->OffsetMax().x, 0});
  }
  if (banner) banner->gameObject().SetActive(false);
}

void AdsController::ShowBanner() {
  if (UI* ui = UI::Instance()) ui->ShowBannerPlace();
}

void AdsController::HideBanner() {
  if (UI* ui = UI::Instance()) ui->HideBannerPlace();
}

}  // namespace haulhold
