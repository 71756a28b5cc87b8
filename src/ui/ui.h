#pragma once
// The overlay's root: the stretched rectangle that holds the windows, the full-screen
// dimmer some windows fade in behind themselves, and a strip at the bottom that can be
// kept free for a banner.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace haulhold {

class UI : public engine::SceneSingleton<UI> {
 public:
  static constexpr float kDimmerFadeTime = 0.2f;

  UI() = default;
  UI(const UI&) = default;

  // Off: ShowDimmer and HideDimmer leave the dimmer as the scene has it.
  bool useDimmer = true;
  engine::Ref<engine::Image> backgroundDimmer;
  bool showBannerOnStart = false;
  // Canvas units kept free at the bottom for a banner.
  float bannerOffset = 0;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> banner;
  // The dimmer's alpha when shown: its colour's alpha when the root was created.
  float initialDimmerAlpha = 0;

  bool IsDimmed() const;
  // From alpha 0 to the initial alpha; the last of Show and Hide wins.
  void ShowDimmer();
  // To alpha 0, then the dimmer's object is switched off.
  void HideDimmer();
  void ShowBannerPlace();
  void HideBannerPlace();

  void Awake() override;
};

// The game's advertising façade: banners reserve the overlay's strip; there are no
// interstitial or rewarded advertisements, so they are never ready.
class AdsController : public engine::Component {
 public:
  bool IsIntersitialReady() const { return false; }
  void ShowInterstitial() {}
  bool IsRewardedVideoReady() const { return false; }
  // Never calls `onFinished`.
  template <class F>
  void ShowRewardedVideo(F&&) {}
  void ShowBanner();
  void HideBanner();
};

}  // namespace haulhold
