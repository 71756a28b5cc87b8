/*
 * Shows a value from 0 to 1 by moving one anchor of a sliced fill or by setting a filled image's
 * amount. Awake finds the rectangles and the resting colour, and the drawing methods do nothing
 * until it has. Two tween ids are in use, the fill's for the moving anchor and the parent area's
 * for the pop, so either can be stopped alone.
 */
#include "ui/progress_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace haulhold {

void ProgressBar::Awake() {
  if (!fill) return;
  fillRect = &fill->rectTransform();
  fillArea = fillRect->ParentRect();
  initialColor = fill->color;
}

int ProgressBar::FillId() const { return fill ? fill->GetInstanceID() : 0; }

void ProgressBar::SetType(Type value) {
  type = value;
  Initialize();
}

void ProgressBar::SetDirection(Direction value) {
  direction = value;
  Initialize();
}

// A sliced fill gets just its fixed edge pinned here; the opposite anchor carries the value and is
// set by the update methods. A filled image spans the whole parent, since its fill amount does the
// cropping.
void SetUpBarFill(engine::Image& fill, engine::RectTransform& rect, bool sliced, bool leftToRight) {
  if (sliced) {
    fill.type = engine::Image::Type::Sliced;
    if (leftToRight) {
      rect.SetAnchorMin({0, rect.AnchorMin().y});
    } else {
      rect.SetAnchorMax({1, rect.AnchorMax().y});
    }
  } else {
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    fill.fillOrigin = static_cast<int>(leftToRight ? engine::Image::OriginHorizontal::Left
                                                   : engine::Image::OriginHorizontal::Right);
  }
}

void ProgressBar::Initialize() {
  if (!fill || !fillRect) return;
  SetUpBarFill(*fill, *fillRect, type == Type::Sliced, direction == Direction::LeftToRight);
}

void ProgressBar::UpdateFillNow(float v) {
  if (!fill || !fillRect) return;
  if (type == Type::Filled) {
    fill->SetFillAmount(v);
    return;
  }
  engine::RectTransform& rect = *fillRect;
  if (direction == Direction::LeftToRight) {
    rect.SetAnchorMax({v, rect.AnchorMax().y});
  } else {
    // Growing from the right moves the left anchor: a value of 0.3 puts it at 0.7.
    rect.SetAnchorMin({1 - v, rect.AnchorMin().y});
  }
  FixScale(v);
}

void ProgressBar::UpdateFillAnimated(float v) {
  if (!fill || !fillRect) return;
  PopAnimation();
  auto& tweens = scene().Module<engine::Tweens>();
  // Stops the previous fill animation, so that two tweens never pull the same anchor towards
  // different values.
  tweens.Kill(FillId());
  if (type == Type::Filled) {
    fill->SetFillAmount(v);
    return;
  }
  // The callbacks hold this reference and test it at each step, because the rectangle may be gone
  // before the tween ends.
  engine::Ref<engine::RectTransform> rect = fillRect;
  if (direction == Direction::LeftToRight) {
    tweens
        .To<float>(
            rect.Get(), [rect] { return rect ? rect->AnchorMax().x : 0.0f; },
            [rect](float x) {
              if (rect) rect->SetAnchorMax({x, rect->AnchorMax().y});
            },
            v, fillDuration)
        .SetId(FillId());
  } else {
    tweens
        .To<float>(
            rect.Get(), [rect] { return rect ? rect->AnchorMin().x : 1.0f; },
            [rect](float x) {
              if (rect) rect->SetAnchorMin({x, rect->AnchorMin().y});
            },
            1 - v, fillDuration)
        .SetId(FillId());
  }
  FixScale(v);
}

// Both scale and colour return to fixed values, 1 and initialColor, not to whatever they were at
// the call. A pop that interrupts another therefore still ends at rest.
void ProgressBar::PopAnimation() {
  if (!fill || !fillArea) return;
  auto& tweens = scene().Module<engine::Tweens>();
  const int id = fillArea->GetInstanceID();
  tweens.Kill(id);
  engine::Transform& area = fillArea->transform();
  tweens.CreateSequence()
      .Append(tweens.Scale(area, 1.01f, 0.1f))
      .Join(engine::Tint(tweens, *fill, highlightColor, 0.1f))
      .Append(tweens.Scale(area, 1.0f, 0.2f))
      .Join(engine::Tint(tweens, *fill, initialColor, 0.3f))
      .SetId(id);
}

void ProgressBar::FixScale(float v) {
  if (!fillRect) return;
  engine::Transform& t = fillRect->transform();
  engine::Vector3 scale = t.LocalScale();
  if (v <= kSquashBelow) {
    // Height runs from half at 0 to full at the threshold: 0.035 gives 0.75, and 0.07 gives 1, so
    // there is no jump where the squash ends.
    scale.y = v / kSquashBelow * 0.5f + 0.5f;
    t.SetLocalScale(scale);
  } else if (scale.y != 1) {
    scale.y = 1;
    t.SetLocalScale(scale);
  }
}

void ProgressBar::ShowProgressBarNow() {
  // Stops a running fill animation but not the pop, which has its own id.
  scene().Module<engine::Tweens>().Kill(FillId());
  gameObject().SetActive(true);
}

void ProgressBar::HideProgressBarNow() {
  scene().Module<engine::Tweens>().Kill(FillId());
  gameObject().SetActive(false);
}

}  // namespace haulhold
