/*
 * Builds rows of segments or level bars from templates, then restyles them in place as progress
 * changes. Creating a row first clears the old one, and the new components are kept in a list
 * whose order is the index that the update methods compare with. Those updates only swap sprites,
 * or colours and scales, so they can run as often as needed once a row exists. List entries whose
 * object is gone are skipped.
 */
#include "ui/progress_bar_elements.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace haulhold {

namespace {
// Destroyed at the end of the frame; switched off now, so that a row rebuilt in the
// same frame is laid out without them.
void DestroyChildren(engine::Transform& parent) {
  // Runs from the last child to the first, so the indices still to come hold even if a child
  // leaves the list; with no children the body never runs.
  for (int i = parent.ChildCount(); i-- > 0;) {
    engine::GameObject& child = parent.GetChild(i)->gameObject();
    child.SetActive(false);
    parent.gameObject().scene().Destroy(child);
  }
}
}  // namespace

// ---- ProgressBarElements

void ProgressBarElement::SetComleted() {
  if (baseImage) baseImage->sprite = fiiled;
}

void ProgressBarElement::SetNotComleted() {
  if (baseImage) baseImage->sprite = stroke;
}

void ProgressBarNumber::SetNumber(int value) {
  if (text) text->text = std::to_string(value);
}

ProgressBarNumber* ProgressBarElements::AddNumber(int value) {
  // Dereferences the template without a check, so CreateBars tests both templates before it calls
  // this.
  ProgressBarNumber* number = scene().Instantiate(*progressBarNumberPrefab, &transform()).GetComponent<ProgressBarNumber>();
  if (number) number->SetNumber(value);
  return number;
}

void ProgressBarElements::CreateBars(int count, int firstsNumber, int lastNumber) {
  // Clearing comes before the template check, so a bar with a missing template ends up empty
  // rather than showing an old row.
  RemoveBars();
  if (!progressBarNumberPrefab || !progressBarElementPrefab) {
    engine::Log::Warning("ProgressBarElements on '" + gameObject().Name() + "' has no templates to build from.");
    return;
  }
  AddNumber(firstsNumber);
  for (int i = 0; i < count; ++i) {
    auto* element = scene().Instantiate(*progressBarElementPrefab, &transform()).GetComponent<ProgressBarElement>();
    // An instance without the component stays in the row as a child but gets no index here, so
    // updates pass it by.
    if (element) progressBarElements.emplace_back(element);
  }
  AddNumber(lastNumber);
}

void ProgressBarElements::RemoveBars() {
  // Takes every child of this object, the two end numbers included, though only the segments are
  // in the list.
  DestroyChildren(transform());
  progressBarElements.clear();
}

void ProgressBarElements::UpdateBarElements(int last) {
  for (size_t i = 0; i < progressBarElements.size(); ++i) {
    ProgressBarElement* element = progressBarElements[i].Get();
    if (!element) continue;
    // Compared as int so that -1 works and leaves every segment open; an unsigned comparison would
    // turn it into a huge index. With 4 segments, 1 fills the first two.
    if (static_cast<int>(i) <= last) {
      element->SetComleted();
    } else {
      element->SetNotComleted();
    }
  }
}

// ---- ProgressBarLevel

void ProgressBarLevelBar::Show(engine::Color color, float scale) {
  if (baseImage) baseImage->color = color;
  // Set for every state, so a bar that was enlarged as the current one goes back to 1 when it is
  // completed or locked.
  transform().SetLocalScale(engine::Vector3::one() * scale);
}

void ProgressBarLevelBar::SetComleted() { Show(colorCompleted, 1); }
void ProgressBarLevelBar::SetCurrent() { Show(colorCurrent, ProgressBarLevel::kCurrentScale); }
void ProgressBarLevelBar::SetLocked() { Show(colorLocked, 1); }

void ProgressBarLevel::CreateBars(int count) {
  RemoveBars();
  // Only -1 stands for the default; 0 or another negative count leaves the row empty, as the loop
  // below doesn't run.
  if (count == -1) count = barsCount;
  if (!barPrefab || !barsContainer) {
    engine::Log::Warning("ProgressBarLevel on '" + gameObject().Name() + "' has no bar template or container.");
    return;
  }
  for (int i = 0; i < count; ++i) {
    auto* bar = scene().Instantiate(*barPrefab, &barsContainer->transform()).GetComponent<ProgressBarLevelBar>();
    if (bar) bars.emplace_back(bar);
  }
}

void ProgressBarLevel::RemoveBars() {
  // Everything under the container goes, so it should hold nothing but bars.
  if (barsContainer) DestroyChildren(barsContainer->transform());
  bars.clear();
}

void ProgressBarLevel::UpdateBars(int current) {
  for (size_t i = 0; i < bars.size(); ++i) {
    ProgressBarLevelBar* bar = bars[i].Get();
    if (!bar) continue;
    const int index = static_cast<int>(i);
    // With 5 bars, 2 gives two completed, one current and two locked. A negative index locks them
    // all, and 5 or more completes them all.
    if (index < current) {
      bar->SetComleted();
    } else if (index == current) {
      bar->SetCurrent();
    } else {
      bar->SetLocked();
    }
  }
}

void ProgressBarLevel::SetLeftImage(std::shared_ptr<const engine::Sprite> sprite) {
  if (leftImage) leftImage->sprite = std::move(sprite);
}

void ProgressBarLevel::SetRightImage(std::shared_ptr<const engine::Sprite> sprite) {
  if (rightImage) rightImage->sprite = std::move(sprite);
}

}  // namespace haulhold
