#pragma once
// The press-and-release state machine under every button: a press event when the
// pointer goes down and a click event when it is released over the button without
// having left it or (with dragCheck) dragged. Drags go on to the scroll view the
// button sits in. Derived buttons draw the states through five visual hooks.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class ScrollRect;
}

namespace haulhold {

class BaseButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  BaseButton() = default;
  BaseButton(const BaseButton& other)
      : engine::Component(other),
        parentScrollRect(other.parentScrollRect),
        isInteractive(other.isInteractive),
        dragCheck(other.dragCheck),
        isInteractiveChanged(other.isInteractiveChanged) {}

  engine::Ref<engine::ScrollRect> parentScrollRect;
  // Write it to switch the button: the visuals follow in the next frame.
  bool isInteractive = true;
  bool dragCheck = true;

  // The click: released over the button.
  engine::ActionEvent<>& OnClickUp() { return onClicked_; }
  // The press.
  engine::ActionEvent<>& OnClickDown() { return onClickDown_; }
  bool IsClicked() const { return isClicked_; }
  void SetScrollRect(engine::ScrollRect* scrollRect);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  virtual void ToInteractive() = 0;
  virtual void ToNonInteractive() = 0;

  void Update() override;

 protected:
  virtual void Down() = 0;
  virtual void Up() = 0;
  virtual void FailedUp() = 0;

  bool isInteractiveChanged = true;
  bool isHovered = false;
  bool isDragged = false;

 private:
  engine::ScrollRect* ActiveScrollRect() const;

  engine::ActionEvent<> onClicked_;
  engine::ActionEvent<> onClickDown_;
  bool isClicked_ = false;
};

}  // namespace haulhold
