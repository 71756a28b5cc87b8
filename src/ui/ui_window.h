#pragma once
// The base of every full-screen panel of the overlay. A window is open or closed, opens
// and closes at once or with a short fade-and-scale animation on real time, and gives
// the derived window four hooks. At most one window is open: opening any window closes
// every other open one with the animation (the class-wide OnOpen event).
//
// The window's object carries the window, a canvas group (its alpha fades everything
// in the window) and a rectangle transform (its local scale is animated).
//
// One difference from a plain re-run of the open steps: a window opened while it is
// already open takes its button listeners off before signing them again, so a handler
// is never registered twice (one tap would act twice).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace haulhold {

class UIWindow : public engine::Component {
 public:
  static constexpr float kClosedScale = 0.9f;

  UIWindow() = default;
  UIWindow(const UIWindow& other) : engine::Component(other), animTime(other.animTime), closeOnStart(other.closeOnStart) {}

  // Seconds of the open and close animation.
  float animTime = 0.3f;
  // Closed (rather than opened) before its first frame.
  bool closeOnStart = true;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> baseRect;

  bool IsOpen() const { return isOpen_; }
  // Raised by every open of every window, with the window that opened.
  static engine::Event<engine::Component*>& OnOpen();

  virtual void OpenNow();
  virtual void OpenAnimated();
  virtual void CloseNow();
  virtual void CloseAnimated();

  void StartMenuAnimation(float endAlpha, engine::Vector3 endScale);
  void StopMenuAnimation();

  // The creation step: finds the canvas group and the rectangle, listens to OnOpen.
  void Awake() override;
  // The first-frame step: closed or opened by closeOnStart.
  void Start() override;
  void OnDestroy() override;

 protected:
  virtual void Open() {}
  virtual void Close() {}
  virtual void SignEvents() {}
  virtual void RemoveEvents() {}

  engine::Routine MenuAnimation(float endAlpha, engine::Vector3 endScale);

 private:
  void OnWindowOpened(engine::Component* opened);
  void MarkOpen();

  bool isOpen_ = false;
  engine::RoutineHandle menuAnimation_;
};

// Penner's back-out curve with the usual overshoot: above 1 from x ≈ 0.370 on.
float EaseOutBack(float x);

}  // namespace haulhold
