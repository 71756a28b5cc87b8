/*
 * Draws a signed value as a bar growing from the centre to either side. UpdateFillNow is the main
 * path: the sign picks the direction, Initialize lays out the matching half, ApplyColor tints the
 * fill, and then the size is written as a fill amount or as an anchor. Awake has to find the
 * fill's rectangles first, since without them only the colour and the half change.
 */
#include "ui/progress_bar_double.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/progress_bar.h"

namespace haulhold {

void ProgressBarDouble::Awake() {
  if (!fill) return;
  fillRect = &fill->rectTransform();
  fillArea = fillRect->ParentRect();
}

int ProgressBarDouble::FillId() const { return fill ? fill->GetInstanceID() : 0; }

void ProgressBarDouble::SetType(Type value) {
  type = value;
  Initialize();
}

void ProgressBarDouble::Initialize() {
  const bool leftToRight = currentDirection_ == Direction::LeftToRight;
  if (fill && fillRect) SetUpBarFill(*fill, *fillRect, type == Type::Sliced, leftToRight);
  if (!fillContainer) return;
  engine::RectTransform& half = *fillContainer;
  if (leftToRight) {
    half.SetAnchorMin({0.5f, 0});
    half.SetAnchorMax({1, 1});
    half.SetOffsetMin({0, half.OffsetMin().y});
    // The right offset counts outwards from the anchor, so the inset is negated: 5 puts the edge 5
    // units inside the bar.
    half.SetOffsetMax({-horizontalOffset.y, half.OffsetMax().y});
  } else {
    half.SetAnchorMin({0, 0});
    half.SetAnchorMax({0.5f, 1});
    half.SetOffsetMin({horizontalOffset.x, half.OffsetMin().y});
    half.SetOffsetMax({0, half.OffsetMax().y});
  }
}

void ProgressBarDouble::ApplyColor(float value) {
  // Maps -1..1 onto the gradient's 0..1, so -0.5 reads the colour at 0.25.
  if (fill) fill->color = gradient.Evaluate((value + 1) * 0.5f);
}

float ProgressBarDouble::Swap(float v) {
  // Only records the side; the layout follows when Initialize next runs.
  currentDirection_ = v > 0 ? Direction::LeftToRight : Direction::RightToLeft;
  return v > 0 ? v : -v;
}

void ProgressBarDouble::UpdateFillNow(float v) {
  currentDirection_ = v > 0 ? Direction::LeftToRight : Direction::RightToLeft;
  Initialize();
  ApplyColor(v);
  if (!fill || !fillRect) return;
  if (type == Type::Filled) {
    fill->SetFillAmount(v > 0 ? v : -v);
    return;
  }
  engine::RectTransform& rect = *fillRect;
  if (v > 0) {
    rect.SetAnchorMax({v, rect.AnchorMax().y});
  } else {
    // Negative values grow leftwards from the centre: -0.25 puts the left anchor at 0.75 of the
    // half, and 0 puts it at 1.
    rect.SetAnchorMin({v + 1, rect.AnchorMin().y});
  }
}

void ProgressBarDouble::PopAnimation() {
  if (!fillArea) return;
  auto& tweens = scene().Module<engine::Tweens>();
  const int id = fillArea->GetInstanceID();
  // Stops a pop still running, so two never scale the area at once; the new one ends at scale 1
  // again.
  tweens.Kill(id);
  engine::Transform& area = fillArea->transform();
  tweens.CreateSequence().Append(tweens.Scale(area, 1.01f, 0.1f)).Append(tweens.Scale(area, 1.0f, 0.2f)).SetId(id);
}

void ProgressBarDouble::ShowProgressBarNow() {
  scene().Module<engine::Tweens>().Kill(FillId());
  gameObject().SetActive(true);
}

void ProgressBarDouble::HideProgressBarNow() {
  scene().Module<engine::Tweens>().Kill(FillId());
  gameObject().SetActive(false);
}

}  // namespace haulhold
