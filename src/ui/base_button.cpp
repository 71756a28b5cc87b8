/*
 * Judges each press by flags: a press resets them, an exit or a drag changes them, and the release
 * reads them to choose Up with a click or FailedUp. Update separately compares the wanted
 * interactive state with the last one drawn.
 */
#include "ui/base_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"

namespace haulhold {

void BaseButton::SetScrollRect(engine::ScrollRect* scrollRect) { parentScrollRect = scrollRect; }

void BaseButton::Update() {
  // Both flags start true, so a button that stays interactive calls neither hook; one set to false
  // gets ToNonInteractive once.
  if (isInteractive == isInteractiveChanged) return;
  isInteractiveChanged = isInteractive;
  if (isInteractive) {
    ToInteractive();
  } else {
    ToNonInteractive();
  }
}

void BaseButton::OnPointerDown(engine::PointerEventData&) {
  if (!isInteractive) return;
  isClicked_ = false;
  isHovered = true;
  isDragged = false;
  Down();
  onClickDown_.Invoke();
}

void BaseButton::OnPointerExit(engine::PointerEventData&) {
  // Only a new press sets the flag again, so sliding off and back before release still fails.
  if (isInteractive) isHovered = false;
}

void BaseButton::OnPointerUp(engine::PointerEventData&) {
  if (!isInteractive) return;
  if (!isHovered || isDragged) {
    FailedUp();
    return;
  }
  Up();
  isClicked_ = true;
  onClicked_.Invoke();
}

engine::ScrollRect* BaseButton::ActiveScrollRect() const {
  engine::ScrollRect* scroll = parentScrollRect.Get();
  return scroll && scroll->gameObject().ActiveInHierarchy() ? scroll : nullptr;
}

void BaseButton::OnBeginDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = ActiveScrollRect()) scroll->OnBeginDrag(eventData);
}

void BaseButton::OnDrag(engine::PointerEventData& eventData) {
  if (dragCheck) isDragged = true;
  if (engine::ScrollRect* scroll = ActiveScrollRect()) scroll->OnDrag(eventData);
}

void BaseButton::OnEndDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = ActiveScrollRect()) scroll->OnEndDrag(eventData);
}

}  // namespace haulhold
